// The Relatives, ICWs and Segments exports of the five sources: each is its query, its file and
// how a row becomes a line; the run itself is ExportRun.

#include "core/StringFunctions.h"
#include "core/TextRules.h"
#include "export/ExportRun.h"
#include "export/Exports.h"
#include "export/matches/ICW.h"
#include "export/matches/Match.h"
#include "export/matches/Relative.h"
#include "platform/Database.h"

#include <optional>

using ExportRun::RowToLine;
using platform::RowSet;

namespace {

// Looked up by name only in the bind steps below, once per run; every row then reads by the
// returned index.
int column(const RowSet& rows, const char* name) {
    return rows.ColumnIndex(QLatin1String(name));
}

// Quotes come off first, then toAlphanumeric with "." as its extra argument, then title case.
QString nameCleaning(const QString& text) {
    return TextRules::TitleCase(
        StringFunctions::toAlphanumeric(StringFunctions::NoQuote(text), QStringLiteral(".")));
}

// After toAlphanumeric, spaces are removed and each comma becomes ';', then line ends go. Example:
// text that reads "Ohio, Texas" at that point becomes "Ohio;Texas".
QString listCleaning(const QString& text) {
    QString list = StringFunctions::toAlphanumeric(text, QStringLiteral(","));
    list.remove(QLatin1Char(' '));
    list.replace(QLatin1Char(','), QLatin1Char(';'));
    return StringFunctions::NoEOL(list);
}

// Upper-cases before taking the first character, so the source's letter case does not change the
// result.
QString firstLetter(const QString& text) {
    return TextRules::FirstCharacter(TextRules::Upper(text));
}

// Takes the file name and nothing-found note from the shared export list by id, so only the query,
// heading and bind step are given here. Progress, notice and cursor order stay at their defaults
// for the caller to change.
ExportRun::Descriptor describe(Exports::Id id, const char* query, QString header,
                               ExportRun::BindColumns bind) {
    const Exports::Export& facts = Exports::Of(id);
    ExportRun::Descriptor run;
    run.fileName = QString::fromLatin1(facts.file);
    run.query = QString::fromLatin1(query);
    run.nothingFound = QString::fromLatin1(facts.nothingFound);
    run.header = std::move(header);
    run.bind = std::move(bind);
    return run;
}

// ------------------------------------------------------------------ Relatives

ExportRun::Descriptor relatives(Exports::Id id, const char* query, ExportRun::BindColumns bind) {
    // The heading comes from a default Relative, so it matches the columns toCSV writes.
    return describe(id, query, Relative().toHeader(), std::move(bind));
}

RowToLine andMeRelativeLine(const RowSet& rows) {
    // All columns are looked up once here; [=] copies the indexes into the per-row step.
    const int psid = column(rows, "psid"), ehid = column(rows, "ehid"), name = column(rows, "Name"),
              sex = column(rows, "Sex"), maternal = column(rows, "MaternalHaplogroup"),
              paternal = column(rows, "PaternalHaplogroup"), shared = column(rows, "DNAShared"),
              segments = column(rows, "SegmentsShared"), notes = column(rows, "Notes"),
              locations = column(rows, "FamilyLocations"), surnames = column(rows, "FamilySurnames");
    return [=](const RowSet& row) -> std::optional<QString> {
        Relative r;
        r.ProfileKey = row.Text(psid);
        r.PrimaryKey = row.Text(ehid);
        r.RelativeName = nameCleaning(row.Text(name));
        r.Sex = firstLetter(row.Text(sex));
        r.Maternal_Halogroup = StringFunctions::NoQuote(row.Text(maternal));
        r.Paternal_Halogroup = StringFunctions::NoQuote(row.Text(paternal));
        // The stored share is a fraction of the genome; the two factors, in this order, make it centimorgans.
        r.TotalCMS = row.Real(shared) * 3720 * 2;
        r.TotalSegments = row.Integer(segments);
        // The profile URL column repeats the profile key for this source.
        r.ProfileURL = r.ProfileKey;
        r.Notes =
            StringFunctions::NoEOL(StringFunctions::toAlphanumeric(row.Text(notes), QStringLiteral(",")));
        // Locations and surnames both go through listCleaning, so both come out ';'-separated.
        r.Locations = listCleaning(row.Text(locations));
        r.SurnameList = listCleaning(row.Text(surnames));
        return r.toCSV();
    };
}

RowToLine ftdnaRelativeLine(const RowSet& rows) {
    const int kit1 = column(rows, "ekit1"), kit2 = column(rows, "ekit2"), name = column(rows, "Name"),
              female = column(rows, "Female"), email = column(rows, "Email"), mt = column(rows, "mtHaplo"),
              y = column(rows, "yHaplo"), total = column(rows, "totalCM"),
              longest = column(rows, "longestCentimorgans"), tree = column(rows, "familyTreeUrl");
    return [=](const RowSet& row) -> std::optional<QString> {
        Relative r;
        r.ProfileKey = row.Text(kit1);
        r.PrimaryKey = row.Text(kit2);
        // The name is written as stored, without nameCleaning, unlike andMeRelativeLine,
        // myHeritageRelativeLine and otherRelativeLine.
        r.RelativeName = row.Text(name);
        // Any row not read as female is written "M"; there is no unknown value here.
        r.Sex = row.Boolean(female) ? QStringLiteral("F") : QStringLiteral("M");
        r.Email = row.Text(email);
        r.Maternal_Halogroup = StringFunctions::NoQuote(row.Text(mt));
        r.Paternal_Halogroup = StringFunctions::NoQuote(row.Text(y));
        // No segment count column is read for this source, so TotalSegments stays at its default
        // 0.
        r.TotalCMS = row.Real(total);
        r.LargestSegment = row.Real(longest);
        r.Family_Tree = row.Text(tree);
        return r.toCSV();
    };
}

RowToLine gedMatchRelativeLine(const RowSet& rows) {
    const int kita = column(rows, "kita"), kitb = column(rows, "kitb"), name = column(rows, "name"),
              sex = column(rows, "sex"), email = column(rows, "email"), mt = column(rows, "mtHaplo"),
              y = column(rows, "yHaplo"), shared = column(rows, "shared"), largest = column(rows, "largest");
    return [=](const RowSet& row) -> std::optional<QString> {
        Relative r;
        r.ProfileKey = row.Text(kita);
        r.PrimaryKey = row.Text(kitb);
        r.RelativeName = row.Text(name);
        // Sex is copied as stored, with no first-letter step.
        r.Sex = row.Text(sex);
        r.Email = row.Text(email);
        r.Maternal_Halogroup = StringFunctions::NoQuote(row.Text(mt));
        r.Paternal_Halogroup = StringFunctions::NoQuote(row.Text(y));
        // As in ftdnaRelativeLine, no segment count is read, so TotalSegments stays 0.
        r.TotalCMS = row.Real(shared);
        r.LargestSegment = row.Real(largest);
        return r.toCSV();
    };
}

RowToLine myHeritageRelativeLine(const RowSet& rows) {
    const int test = column(rows, "testid"), match = column(rows, "matchid"), name = column(rows, "name"),
              manager = column(rows, "manager"), gender = column(rows, "gender"),
              total = column(rows, "totalCM"), segments = column(rows, "num_segments"),
              largest = column(rows, "largestCM"), tree = column(rows, "tree_url");
    return [=](const RowSet& row) -> std::optional<QString> {
        Relative r;
        r.ProfileKey = row.Text(test);
        r.PrimaryKey = row.Text(match);
        r.RelativeName = nameCleaning(row.Text(name));
        // The contact name gets the same cleaning as the relative's name.
        r.ContactName = nameCleaning(row.Text(manager));
        r.Sex = firstLetter(row.Text(gender));
        r.TotalCMS = row.Real(total);
        r.TotalSegments = row.Integer(segments);
        r.LargestSegment = row.Real(largest);
        r.Family_Tree = row.Text(tree);
        return r.toCSV();
    };
}

RowToLine otherRelativeLine(const RowSet& rows) {
    const int test = column(rows, "testGuid"), match = column(rows, "matchGuid"),
              name = column(rows, "resolvedName"), admin = column(rows, "resolvedAdmin"),
              gender = column(rows, "resolvedGender"), paternal = column(rows, "paternal"),
              maternal = column(rows, "maternal"), shared = column(rows, "sharedCentimorgans"),
              segments = column(rows, "sharedSegment"), longest = column(rows, "longestSegmentCentimorgans"),
              note = column(rows, "note");
    return [=](const RowSet& row) -> std::optional<QString> {
        Relative r;
        r.ProfileKey = row.Text(test);
        r.PrimaryKey = row.Text(match);
        r.RelativeName = nameCleaning(row.Text(name));
        r.ContactName = nameCleaning(row.Text(admin));
        r.Sex = firstLetter(row.Text(gender));
        // Both flags set means maternal wins.
        r.Side = QStringLiteral("?");
        if (row.Boolean(paternal))
            r.Side = QStringLiteral("P");
        if (row.Boolean(maternal))
            r.Side = QStringLiteral("M");
        r.TotalCMS = row.Real(shared);
        r.TotalSegments = row.Integer(segments);
        r.LargestSegment = row.Real(longest);
        // Notes only lose line ends here; toAlphanumeric is not applied as it is in
        // andMeRelativeLine.
        r.Notes = StringFunctions::NoEOL(row.Text(note));
        return r.toCSV();
    };
}

// ------------------------------------------------------------------ ICWs

ExportRun::Descriptor icws(Exports::Id id, const char* query, ExportRun::Progress progress,
                           ExportRun::BindColumns bind) {
    // Progress is set after describe, which leaves it at None.
    ExportRun::Descriptor run = describe(id, query, ICW().toHeader(), std::move(bind));
    run.progress = progress;
    return run;
}

// The first key as stored, the second without quotes, the shared centimorgans and, when the source
// has them, the shared segments.
ExportRun::BindColumns icwColumns(const char* id1, const char* id2, const char* totalCM,
                                  const char* segments) {
    // The column names are captured as pointers; every call below passes string literals, so they
    // outlive the run.
    return [=](const RowSet& rows) -> RowToLine {
        const int first = column(rows, id1), second = column(rows, id2), total = column(rows, totalCM);
        // A null segments name gives -1, and the line then writes the default 0 segments.
        const int count = segments ? column(rows, segments) : -1;
        return [=](const RowSet& row) -> std::optional<QString> {
            ICW icw;
            icw.RelativeId1 = row.Text(first);
            // Only the second key has its quotes removed.
            icw.RelativeId2 = StringFunctions::NoQuote(row.Text(second));
            // LargestSegment is never set here, so every line from this step writes its default 0.
            icw.TotalCMS = row.Real(total);
            if (count >= 0)
                icw.TotalSegments = row.Integer(count);
            return icw.toCSV();
        };
    };
}

// Rows come sorted by the pair, so a repeated pair stands next to its first row and one pair of
// memory is enough to write each pair once.
RowToLine ftdnaIcwLine(const RowSet& rows) {
    const int kit1 = column(rows, "eKitMatch1"), kit2 = column(rows, "eKitMatch2");
    // last1 and last2 start empty and live in this one step, which ExportRun keeps for one run, so
    // each run starts with fresh ones.
    return [=, last1 = QString(), last2 = QString()](const RowSet& row) mutable -> std::optional<QString> {
        QString first = row.Text(kit1);
        QString second;
        // kit2 is read in both branches; the split only spares the second comparison when the
        // first key has changed. Example: rows (A,B), (A,B), (A,C) give lines for (A,B) and (A,C).
        if (first == last1) {
            second = row.Text(kit2);
            if (second == last2)
                return std::nullopt;
        } else {
            second = row.Text(kit2);
        }
        // Only the two keys are set; the totals and segments stay at their defaults.
        ICW icw;
        icw.RelativeId1 = first;
        icw.RelativeId2 = second;
        last1 = std::move(first);
        last2 = std::move(second);
        return icw.toCSV();
    };
}

// ------------------------------------------------------------------ Segments

struct SegmentColumns {
    const char* id1;
    const char* id2;
    const char* chr;
    const char* start;
    const char* end;
    const char* cms;
    const char* snps;
};

// names is captured by value, so the struct given at each call lives on in the bind step.
ExportRun::Descriptor segments(Exports::Id id, const char* query, SegmentColumns names) {
    return describe(id, query, Match().toHeader(), [names](const RowSet& rows) -> RowToLine {
        const int id1 = column(rows, names.id1), id2 = column(rows, names.id2), chr = column(rows, names.chr),
                  start = column(rows, names.start), end = column(rows, names.end),
                  cms = column(rows, names.cms), snps = column(rows, names.snps);
        return [=](const RowSet& row) -> std::optional<QString> {
            Match m;
            m.RelativeId1 = row.Text(id1);
            m.RelativeId2 = row.Text(id2);
            // Read as an integer; the test below drops any chromosome not above 0.
            m.Chr = row.Integer(chr);
            m.StartPoint = row.Integer(start);
            m.EndPoint = row.Integer(end);
            m.cMs = row.Real(cms);
            m.SNPs = row.Integer(snps);
            // "X", "Y", "MT", empty and unknown chromosomes all read as 0 and are left out.
            if (m.Chr <= 0)
                return std::nullopt;
            return m.toCSV();
        };
    });
}

} // namespace

namespace Exports {

bool andMeRelatives() {
    return ExportRun::Run(
        relatives(Id::andMeRelatives, "Select * from MeAnd23W_Relatives", andMeRelativeLine));
}

bool FTDNARelatives() {
    return ExportRun::Run(relatives(Id::FTDNARelatives, "Select * from FTDNA_Matches2", ftdnaRelativeLine));
}

bool GedMatchRelatives() {
    // The left outer join keeps a kit with no match row, with its match columns empty.
    return ExportRun::Run(
        relatives(Id::GedMatchRelatives,
                  "Select * from GM_Kit Left Outer Join GM_Match on GM_Kit.kit_num=GM_Match.kita",
                  gedMatchRelativeLine));
}

bool MyHeritageRelatives() {
    return ExportRun::Run(
        relatives(Id::MyHeritageRelatives, "Select * from MH_Match", myHeritageRelativeLine));
}

bool OtherRelatives() {
    // Each coalesce prefers the profile table's value and falls back to the match group's; for
    // resolvedAdmin matchName is the second choice. The left join keeps groups that have no
    // profile row.
    return ExportRun::Run(
        relatives(Id::OtherRelatives,
                  "Select mg.*, coalesce(mp.matchName, mg.matchTestDisplayName) as resolvedName, "
                  "coalesce(mp.managedName, "
                  "mp.matchName, mg.matchTestAdminDisplayName) as resolvedAdmin, coalesce(mp.displayGender, "
                  "mg.subjectGender) as resolvedGender from Ancestry_matchGroups mg left join "
                  "Ancestry_MatchProfile mp on "
                  "mp.matchGuid = mg.matchGuid",
                  otherRelativeLine));
}

bool andMeICWs() {
    // This source has no segment column, so icwColumns gets nullptr.
    return ExportRun::Run(icws(Id::andMeICWs, "Select * from MeAnd23W_ICW", ExportRun::Progress::None,
                               icwColumns("id1", "id2", "totalCM", nullptr)));
}

bool FTDNAICWs() {
    // The Order By on both keys keeps each repeated pair beside its first row, which the one-pair
    // memory in ftdnaIcwLine needs; unsorted rows could repeat a pair in the file.
    ExportRun::Descriptor run =
        icws(Id::FTDNAICWs, "Select eKitMatch1,eKitMatch2 from FTDNA_ICW2 Order By eKitMatch1,eKitMatch2",
             ExportRun::Progress::EveryThousandRows, ftdnaIcwLine);
    // Among the exports shown, only this one sets the wait cursor before the "Writing to" line.
    run.waitCursorFirst = true;
    return ExportRun::Run(run);
}

bool GedMatchICWs() {
    return ExportRun::Run(icws(Id::GedMatchICWs, "Select * from GM_ICW",
                               ExportRun::Progress::EveryThousandLines,
                               icwColumns("kita", "kitb", "totalCM", nullptr)));
}

bool MyHeritageICWs() {
    return ExportRun::Run(icws(Id::MyHeritageICWs, "Select * from MH_ICW",
                               ExportRun::Progress::EveryThousandLines,
                               icwColumns("id1", "id2", "totalCM", "triSegments")));
}

bool OtherICWs() {
    return ExportRun::Run(icws(Id::OtherICWs, "Select * from Ancestry_ICW",
                               ExportRun::Progress::EveryThousandLines,
                               icwColumns("matchid", "icwid", "sharedCentimorgans", "numSharedSegments")));
}

bool andMeSegments() {
    ExportRun::Descriptor run =
        segments(Id::andMeSegments, "Select * from MeAnd23W_FIANew",
                 {"ShareID1", "ShareID", "Chromosome", "StartPoint", "EndPoint", "GeneticDistance", "SNPs"});
    // Written to the notes with a line end before the "Writing to" line.
    run.notice =
        QStringLiteral("Any segment data extracted is from prior to 2024.  Current segments are not "
                       "available due to 23andMe decision to discontinue providing segment data.  You are "
                       "urged to register a complaint with 23andMe.");
    return ExportRun::Run(run);
}

bool FTDNASegments() {
    // The segment exports differ only in table and column names, given in SegmentColumns order:
    // id1, id2, chr, start, end, cms, snps.
    return ExportRun::Run(segments(Id::FTDNASegments, "Select * from FTDNA_Chromo2",
                                   {"eKit1", "eKit2", "chromosome", "p1", "p2", "cmfloat", "snpsI"}));
}

bool GedMatchSegments() {
    return ExportRun::Run(segments(Id::GedMatchSegments, "Select * from GM_Segment",
                                   {"kita", "kitb", "chromosome", "p1", "p2", "cm", "snps"}));
}

bool MyHeritageSegments() {
    return ExportRun::Run(segments(Id::MyHeritageSegments, "Select * from MH_Chromo",
                                   {"guid1", "guid2", "chromosome", "start", "end", "cm", "snps"}));
}

} // namespace Exports
