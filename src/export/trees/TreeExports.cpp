#include "export/ExportRun.h"
#include "export/ExportSteps.h"
#include "export/Exports.h"
#include "export/trees/Ancestor.h"
#include "export/trees/ParentWalk.h"
#include "export/trees/PersonQuery.h"

#include "core/App.h"
#include "core/TextRules.h"
#include "platform/Database.h"
#include "platform/Runtime.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

const QByteArray kMyHeritagePrefix = QByteArrayLiteral("https://www.myheritage.com/pedigree-tree-");
constexpr qsizetype kPersonIdLength = 17;

// The length of the UTF-8 sequence that starts at `at`, or 1 for a byte that starts none, which
// decoding turns into one replacement character.
qsizetype SequenceLength(QByteArrayView text, qsizetype at) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The range of the second byte, which rules out overlong forms and surrogates.
    qsizetype length = 1;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    if (length == 1 || at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 1;
    for (qsizetype i = at + 2; i < at + length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 1;
    return length;
}

// The bytes of the first `count` characters of UTF-8 text.
QByteArray LeftCharacters(const QByteArray& text, qsizetype count) {
    qsizetype at = 0;
    for (qsizetype taken = 0; taken < count && at < text.size(); ++taken)
        at += SequenceLength(text, at);
    return text.left(at);
}

const QString kRootStatement = QStringLiteral("Select * from VantrelIndividual where matchId = ?");

// The FTDNA root of a match is the first person that "Select * from VantrelIndividual where
// matchId = ?" returns for the match's key, bound as SQLite's bytes so that keys which are not
// valid UTF-8 stay apart. Without an index on matchId that statement scans the table for every
// match; one pass finds the roots of all keys instead, comparing each key with the grouped
// matchIds as the statement would (the declared type and collation of the columns decide). The
// pass stands in for the statement only where the statement walks the table itself from its first
// row id up, so that its first row for a key is the key's lowest row id, and only for the keys it
// finds: a key it misses may still have rows (SQLite's automatic index can miss keys that a
// collation makes equal), so it is looked up with the statement itself.
class FtdnaRoots {
public:
    explicit FtdnaRoots(const QString& matchQuery) : byMatchId_(kRootStatement) {
        App& app = App::Instance();
        if (!app.isConnected || app.isClosing || !app.db)
            return;
        platform::Connection& db = *app.db;
        if (!walksTableByRowId(db, kRootStatement))
            return;
        const QString rowId = rowIdName(db);
        if (rowId.isEmpty())
            return;
        std::unique_ptr<platform::RowSet> rows = db.Query(
            QStringLiteral("Select k.key, g.first from (Select distinct coalesce(cast(matchID as text), '') "
                           "as key from (") +
            matchQuery + QStringLiteral(")) as k join (Select matchId, min(") + rowId +
            QStringLiteral(") as first from VantrelIndividual group by matchId) as g on g.matchId = k.key"));
        for (; !rows->AfterLastRow(); rows->MoveToNextRow())
            firstRow_.insert(rows->Utf8(0), rows->Integer(1));
        rows->Close();
        byRowId_ = std::make_unique<PersonQuery>(QStringLiteral("Select * from VantrelIndividual where ") +
                                                 rowId + QStringLiteral(" = ?"));
    }

    Person Root(const platform::RowSet& match) {
        const QByteArray matchId = match.Utf8(match.ColumnIndex(QStringLiteral("matchID")));
        if (byRowId_) {
            const auto found = firstRow_.constFind(matchId);
            if (found != firstRow_.constEnd())
                return byRowId_->Find({QString::number(found.value())});
        }
        return byMatchId_.FindUtf8({matchId});
    }

private:
    // Whether the statement reads no b-tree but the table's own, forwards: an index on matchId, or
    // any other way SQLite may choose, orders its rows otherwise. Its program tells; whatever
    // cannot be read from it counts as no.
    static bool walksTableByRowId(platform::Connection& db, const QString& sql) {
        try {
            std::unique_ptr<platform::RowSet> table = db.Query(QStringLiteral(
                "Select rootpage from sqlite_master where type = 'table' and name = 'VantrelIndividual' "
                "collate nocase"));
            if (table->AfterLastRow())
                return false;
            const std::int64_t rootPage = table->Integer(0);
            table->Close();
            std::unique_ptr<platform::RowSet> program = db.Query(QStringLiteral("Explain ") + sql);
            const int opcode = program->ColumnIndex(QStringLiteral("opcode"));
            const int p2 = program->ColumnIndex(QStringLiteral("p2"));
            int opened = 0;
            bool forwards = false;
            for (; !program->AfterLastRow(); program->MoveToNextRow()) {
                const QString op = program->Text(opcode);
                if (op.contains(QLatin1String("open"), Qt::CaseInsensitive)) {
                    if (op != QLatin1String("OpenRead") || program->Integer(p2) != rootPage || ++opened > 1)
                        return false;
                } else if (op == QLatin1String("Last") || op == QLatin1String("Prev")) {
                    return false;
                } else if (op == QLatin1String("Rewind")) {
                    forwards = true;
                }
            }
            return opened == 1 && forwards;
        } catch (const platform::DatabaseError&) {
            return false;
        } catch (const platform::ColumnNotFound&) {
            return false;
        }
    }

    // A name that reaches the row id: one that no column of the table takes. None for a table
    // without row ids.
    static QString rowIdName(platform::Connection& db) {
        std::unique_ptr<platform::RowSet> columns =
            db.Query(QStringLiteral("Select * from VantrelIndividual where 0"));
        for (const char* name : {"rowid", "_rowid_", "oid"}) {
            const QString candidate = QString::fromLatin1(name);
            try {
                columns->ColumnIndex(candidate);
                continue;
            } catch (const platform::ColumnNotFound&) {
            }
            try {
                db.Prepare(QStringLiteral("Select ") + candidate + QStringLiteral(" from VantrelIndividual"));
                return candidate;
            } catch (const platform::DatabaseError&) {
                return QString();
            }
        }
        return QString();
    }

    PersonQuery byMatchId_;
    std::unique_ptr<PersonQuery> byRowId_;
    QHash<QByteArray, std::int64_t> firstRow_;
};

// The MyHeritage root is the person whose id stands in the match's address. The id is cut from
// the address's bytes as SQLite holds them, so that an address which is not valid UTF-8 finds no
// person whose id only reads the same once decoded.
class MyHeritageRoots {
public:
    explicit MyHeritageRoots(const QString&)
        : byPersonId_(QStringLiteral("Select * from MH_Ancestors where personId=?")) {}

    Person Root(const platform::RowSet& match) {
        QByteArray address = match.Utf8(match.ColumnIndex(QStringLiteral("person_url")));
        if (TextRules::IsBlank(address))
            return {};
        const qsizetype at = address.indexOf(kMyHeritagePrefix);
        if (at >= 0)
            address.remove(at, kMyHeritagePrefix.size());
        return byPersonId_.FindUtf8({LeftCharacters(address, kPersonIdLength)});
    }

private:
    PersonQuery byPersonId_;
};

// The match's records by ahnentafel number, the root first.
void WriteBlock(platform::TextWriter& out, const std::vector<Ancestor>& records) {
    std::vector<std::size_t> positions(records.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions[i] = i;
    std::stable_sort(positions.begin(), positions.end(),
                     [&records](std::size_t a, std::size_t b) { return records[a].Seq < records[b].Seq; });
    for (std::size_t position : positions) {
        out.WriteLine(records[position].toCSV());
        platform::YieldPoint();
    }
}

// The FTDNA and MyHeritage runs: each match's root, its pedigree, and its block of lines.
template <typename Roots>
bool PedigreeTrees(Exports::Id id, const QString& matchQuery, const QString& treeTable) {
    const QString fileName = QString::fromLatin1(Exports::Of(id).file);
    const QString nothingFound = QString::fromLatin1(Exports::Of(id).nothingFound);
    AppWindow& window = App::Instance().Window();
    ExportSteps::Announce(fileName);
    window.AppendNotes(
        QStringLiteral("May take a while to process as the ahnentafels need to be constructed") +
        platform::EndOfLine());
    platform::SetMouseCursor(platform::Cursor::Wait);
    window.RepaintNow();

    // Made before the query so that a run that finds nothing still leaves an empty file.
    std::unique_ptr<platform::TextWriter> out = ExportSteps::CreateOutput(fileName);
    QueryAnswer matches = App::Instance().Query(matchQuery);
    if (!matches.rows) {
        window.AppendNotes(nothingFound);
        // A query that failed (a locked or damaged database) or no open database found nothing to
        // replace the earlier file with: it stays. Only a query that ran and found nothing empties it.
        if (matches.outcome == QueryAnswer::NoRows)
            out->Close();
        ExportSteps::Finish(0);
        return true;
    }

    out->WriteLine(Ancestor().toHeader());
    std::int64_t count = 0;
    Roots roots(matchQuery);
    ParentLookups parents(treeTable);
    // The records of the match in hand.
    std::vector<Ancestor> list;
    platform::RowSet& rows = *matches.rows;
    for (; !rows.AfterLastRow(); rows.MoveToNextRow(), platform::YieldPoint()) {
        Person root = roots.Root(rows);
        if (!root)
            continue;
        Ancestor person;
        person.AssignData(*root.rows, *root.columns, 1, rows.Text(QStringLiteral("matchID")));
        if (!(person.Name == QLatin1String("Private") &&
              ParentWalk::NoParentsRecorded(*root.rows, *root.columns))) {
            const QString key = person.RelativeKey;
            list.push_back(std::move(person));
            ++count;
            ParentWalk::ProcessParents(list, parents, root.rows.get(), *root.columns, 1, key);
        }
        root.rows->Close();
        WriteBlock(*out, list);
        list.clear();
        if (count % 100 == 0)
            ExportSteps::ProgressDot();
        else
            window.RepaintNow();
    }
    rows.Close();
    out->Close();
    window.AppendNotes(platform::EndOfLine());
    ExportSteps::Finish(count);
    return true;
}

} // namespace

namespace Exports {

bool FTDNATrees() {
    return PedigreeTrees<FtdnaRoots>(Id::FTDNATrees,
                                     QStringLiteral("Select * from VantrelTree where source='FTDNA'"),
                                     QStringLiteral("VantrelIndividual"));
}

bool MyHeritageTrees() {
    return PedigreeTrees<MyHeritageRoots>(Id::MyHeritageTrees,
                                          QStringLiteral("Select name, person_url,matchID from MH_Match"),
                                          QStringLiteral("MH_Ancestors"));
}

bool OtherTrees() {
    ExportRun::Descriptor run;
    run.fileName = QString::fromLatin1(Of(Id::OtherTrees).file);
    run.query = QStringLiteral("Select * from Ancestry_matchTrees");
    run.nothingFound = QString::fromLatin1(Of(Id::OtherTrees).nothingFound);
    run.header = Ancestor().toHeader();
    run.bind = [](const platform::RowSet& rows) -> ExportRun::RowToLine {
        const int matchId = rows.ColumnIndex(QStringLiteral("matchid"));
        const int relId = rows.ColumnIndex(QStringLiteral("relid"));
        const int given = rows.ColumnIndex(QStringLiteral("given"));
        const int surname = rows.ColumnIndex(QStringLiteral("surname"));
        const int birthDate = rows.ColumnIndex(QStringLiteral("birthdate"));
        const int deathDate = rows.ColumnIndex(QStringLiteral("deathdate"));
        const int birthPlace = rows.ColumnIndex(QStringLiteral("birthplace"));
        const int deathPlace = rows.ColumnIndex(QStringLiteral("deathplace"));
        return [=](const platform::RowSet& row) -> std::optional<QString> {
            // Stored as gathered: no marker removal and no "Private" name here.
            Ancestor person;
            person.RelativeKey = row.Text(matchId);
            person.Seq = row.Integer(relId);
            person.GivenName = row.Text(given);
            person.Surname = row.Text(surname);
            person.Name = person.GivenName + QStringLiteral(" ") + person.Surname;
            person.BirthYear = Ancestor::YearOf(row.Text(birthDate));
            person.DeathYear = Ancestor::YearOf(row.Text(deathDate));
            person.BirthPlace = row.Text(birthPlace);
            person.DeathPlace = row.Text(deathPlace);
            return person.toCSV();
        };
    };
    return ExportRun::Run(run);
}

} // namespace Exports
