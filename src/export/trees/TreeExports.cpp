/*
 * Writes the tree exports as CSV files of ancestor lines. In the two pedigree exports, a Roots
 * finder turns each match row into a root person. ParentWalk then appends that root's ancestors to
 * a list, and WriteBlock writes the list in ahnentafel order before it is cleared for the next
 * match. The third export hands a query and a per-row line maker to ExportRun, with no walk.
 */
#include "export/ExportRun.h"
#include "export/ExportSteps.h"
#include "export/Exports.h"
#include "export/trees/Ancestor.h"
#include "export/trees/ParentWalk.h"
#include "export/trees/PersonQuery.h"
#include "export/trees/Roots.h"

#include "core/App.h"
#include "platform/Database.h"
#include "platform/Runtime.h"

#include <algorithm>
#include <vector>

namespace {

// The match's records by ahnentafel number, the root first.
void WriteBlock(platform::TextWriter& out, const std::vector<Ancestor>& records) {
    // The walk appends depth first, for example 1, 2, 4, 5, 3, 6, 7. Sorting positions by Seq
    // gives 1 to 7, and the stable sort keeps equal numbers in the order they were found.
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

    // The header goes out only when there are matches; a run with none leaves the file empty or
    // untouched.
    out->WriteLine(Ancestor().toHeader());
    std::int64_t count = 0;
    // One finder and one set of parent lookups serve every match, so their prepared statements are
    // kept across the loop.
    Roots roots;
    ParentLookups parents(treeTable);
    // The records of the match in hand.
    std::vector<Ancestor> list;
    platform::RowSet& rows = *matches.rows;
    for (; !rows.AfterLastRow(); rows.MoveToNextRow(), platform::YieldPoint()) {
        // A match without a root person adds no lines, since list is still empty here.
        Person root = roots.Root(rows);
        if (!root)
            continue;
        Ancestor person;
        person.AssignData(*root.rows, *root.columns, 1, rows.Text(QStringLiteral("matchID")));
        // A root named Private with no recorded parents drops the whole match, and count tallies
        // only the roots that are kept.
        if (!(person.Name == QLatin1String("Private") &&
              ParentWalk::NoParentsRecorded(*root.rows, *root.columns))) {
            const QString key = person.RelativeKey;
            list.push_back(std::move(person));
            ++count;
            ParentWalk::ProcessParents(list, parents, root.rows.get(), *root.columns, 1, key);
        }
        // Closed before the next match's lookup, since a query may have only one row set open at a
        // time.
        root.rows->Close();
        WriteBlock(*out, list);
        list.clear();
        // A progress dot appears whenever the kept-root count is a multiple of 100 after this
        // match, 0 included; other matches only repaint.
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

// Roots come from each match's key, and parents are looked up in the same individual table.
bool FTDNATrees() {
    return PedigreeTrees<FtdnaRoots>(Id::FTDNATrees,
                                     QStringLiteral("Select * from VantrelTree where source='FTDNA'"),
                                     QStringLiteral("VantrelIndividual"));
}

// Roots come from the person address in each match row, and parents from the ancestors table.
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
    // Column positions are found once per result set; the returned function turns each row into
    // one line.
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
            // Joined with one blank even when a part is empty: given Ann with no surname gives
            // "Ann ".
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
