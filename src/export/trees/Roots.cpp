#include "export/trees/Roots.h"

#include "core/App.h"
#include "core/TextRules.h"
#include "platform/Database.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace {

const QString kRootStatement = QStringLiteral("Select * from VantrelIndividual where matchId = ?");
// Lives in the connection's TEMP schema, never in the user's file.
const QString kCopy = QStringLiteral("vuzazir_ftdna_first_rows");

const QByteArray kMyHeritagePrefix = QByteArrayLiteral("https://www.myheritage.com/pedigree-tree-");
constexpr qsizetype kPersonIdLength = 17;

// Whether the statement reads no b-tree but the table's own, forwards, with a plan that no bound
// value can change: an index on matchId, or any other way SQLite may choose, orders its rows
// otherwise. Its program tells; whatever cannot be read from it counts as no.
bool WalksTableByRowId(platform::Connection& db, const QString& sql) {
    try {
        std::unique_ptr<platform::RowSet> table = db.Query(QStringLiteral(
            "Select rootpage from sqlite_master where type = 'table' and name = 'VantrelIndividual' "
            "collate nocase"));
        if (table->AfterLastRow())
            return false;
        const std::int64_t rootPage = table->Integer(0);
        table->Close();
        // With a value bound, SQLite plans again when the value can matter (a partial index whose
        // condition names one): the program of the unbound statement would not be the one that runs.
        std::unique_ptr<platform::RowSet> program = db.Query(QStringLiteral("Explain ") + sql, {QString()});
        if (program->PreparedAgain())
            return false;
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

// A name that reaches the row id: one that no column of the table takes. None for a table without
// row ids.
QString RowIdName(platform::Connection& db) {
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

QString QuotedName(QString name) {
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

void DropCopy(platform::Connection& db) {
    try {
        db.Execute(QStringLiteral("Drop table if exists temp.") + kCopy);
    } catch (const platform::DatabaseError&) {
        // Gone with the connection at the latest; the next run drops it before its own copy.
    }
}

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

} // namespace

// The key is bound as SQLite's bytes, so that keys which are not valid UTF-8 stay apart.
//
// Where the root statement walks the table by row id, forwards, with a plan no bound value
// changes, its first row for a key is the lowest row id among the rows whose matchId equals the
// key: the key converted by the column's affinity, compared with the column's collation. Without
// an index on matchId the statement finds it with a scan of the table, for every match. Instead,
// one pass copies each group of "group by matchId" with its lowest row id into a TEMP table, and
// every key, found or not, costs one probe of that copy's index. The probe's answer is the
// statement's own:
// - GROUP BY compares with the column's collation, as the statement's "=" does. The built-in
//   collations, and numbers against numbers, order values totally, so the rows equal to a key are
//   one whole group or none: a key that no group equals has no row in the statement either.
// - CREATE TABLE AS gives the copy's column matchId's affinity, so the probe converts the key as
//   the statement does, and it names the same collation. Stored values already carry that
//   affinity, so the copy holds them unchanged.
// - The copy's unique index, with that collation, holds one row per group; its making checks it.
// Where the copy cannot be had (another plan, a table without row ids, no room for temporary
// storage) the statement decides for every key.
FtdnaRoots::FtdnaRoots() : byMatchId_(kRootStatement) {
    App& app = App::Instance();
    if (!app.isConnected || app.isClosing || !app.db)
        return;
    platform::Connection& db = *app.db;
    if (!WalksTableByRowId(db, kRootStatement))
        return;
    const QString rowId = RowIdName(db);
    if (rowId.isEmpty())
        return;
    try {
        const QString collation =
            QuotedName(db.ColumnCollation(QStringLiteral("VantrelIndividual"), QStringLiteral("matchId")));
        DropCopy(db);
        db.Execute(QStringLiteral("Create table temp.") + kCopy +
                   QStringLiteral(" as Select matchId as matchId, min(") + rowId +
                   QStringLiteral(") as firstRow from VantrelIndividual group by matchId"));
        copiedOn_ = &db;
        db.Execute(QStringLiteral("Create unique index temp.") + kCopy + QStringLiteral("_matchId on ") +
                   kCopy + QStringLiteral(" (matchId collate ") + collation + QStringLiteral(")"));
        byFirstRow_ = std::make_unique<PersonQuery>(QStringLiteral("Select * from VantrelIndividual where ") +
                                                    rowId + QStringLiteral(" = (Select firstRow from temp.") +
                                                    kCopy + QStringLiteral(" where matchId = ? collate ") +
                                                    collation + QStringLiteral(")"));
    } catch (const platform::DatabaseError&) {
        if (copiedOn_)
            DropCopy(db);
        copiedOn_ = nullptr;
    }
}

FtdnaRoots::~FtdnaRoots() {
    byFirstRow_.reset();
    // A connection opened since took the old one's TEMP schema with it.
    App& app = App::Instance();
    if (copiedOn_ && app.db.get() == copiedOn_)
        DropCopy(*copiedOn_);
}

Person FtdnaRoots::Root(const platform::RowSet& match) {
    const QByteArray matchId = match.Utf8(match.ColumnIndex(QStringLiteral("matchID")));
    return (byFirstRow_ ? *byFirstRow_ : byMatchId_).FindUtf8({matchId});
}

// The id is cut from the address's bytes as SQLite holds them, so that an address which is not
// valid UTF-8 finds no person whose id only reads the same once decoded.
MyHeritageRoots::MyHeritageRoots()
    : byPersonId_(QStringLiteral("Select * from MH_Ancestors where personId=?")) {}

Person MyHeritageRoots::Root(const platform::RowSet& match) {
    QByteArray address = match.Utf8(match.ColumnIndex(QStringLiteral("person_url")));
    if (TextRules::IsBlank(address))
        return {};
    const qsizetype at = address.indexOf(kMyHeritagePrefix);
    if (at >= 0)
        address.remove(at, kMyHeritagePrefix.size());
    return byPersonId_.FindUtf8({LeftCharacters(address, kPersonIdLength)});
}
