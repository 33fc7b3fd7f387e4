// How the match-data exports behave around the rows: nothing found, failed queries, errors part-way,
// progress dots, the decimal point under another locale, and the records' own lines.

#include "MatchExportTest.h"

#include "export/Exports.h"
#include "export/matches/ICW.h"
#include "export/matches/Match.h"
#include "export/matches/Relative.h"
#include "platform/Runtime.h"
#include "ui/Main.h"

#include <QDir>
#include <QLocale>

#include <clocale>
#include <functional>
#include <string>
#include <vector>

namespace {

// The start of the unexpected-error dialog. RunFailureTest expects it followed by two line ends
// and then the error text.
const QString kUnexpected =
    QStringLiteral("An unexpected error has been encountered and the app needs to shut down.  "
                   "Insure that one of the files is not open in another app.");

// Every export but the trees: they announce more and treat an empty result their own way (TreesTest).
std::vector<Exports::Export> MatchExports() {
    std::vector<Exports::Export> exports;
    for (const Exports::Export& e : Exports::kAll)
        if (!QByteArray(e.item).endsWith("Trees"))
            exports.push_back(e);
    return exports;
}

QStringList FilesIn(const QString& folder) {
    // Only files are listed, sorted by name, so two listings are equal exactly when the folder
    // holds the same files.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

class MatchExportRunTest : public MatchExportTest {};

TEST_F(MatchExportRunTest, NothingFoundLeavesEarlierFilesAsTheyWere) {
    Open();
    for (const Exports::Export& e : MatchExports())
        WriteBytes(OutFile(e.file), QByteArray("earlier ") + e.file + "\r\n");
    const QStringList before = FilesIn(OutFolder());
    for (const Exports::Export& e : MatchExports()) {
        SCOPED_TRACE(e.item);
        QStringList notes;
        // The 23andMe segments export writes its notice before the "Writing to" line.
        if (QLatin1String(e.item) == QLatin1String("andMeSegments"))
            notes << QStringLiteral(
                "Any segment data extracted is from prior to 2024.  Current segments are not "
                "available due to 23andMe decision to discontinue providing segment data.  "
                "You are urged to register a complaint with 23andMe.");
        // The "Writing to" line ends in a blank. The last, empty entry makes the expected text end
        // with a line end after the dashes, as EndofExtract writes.
        notes << QStringLiteral("Writing to %1 ").arg(QLatin1String(e.file)) << QLatin1String(e.nothingFound)
              << QStringLiteral("----------") << QString();
        EXPECT_EQ(Choose(QLatin1String(e.item)).toStdString(), NotesText(notes).toStdString());
        EXPECT_EQ(ReadBytes(OutFile(e.file)), QByteArray("earlier ") + e.file + "\r\n");
    }
    EXPECT_EQ(FilesIn(OutFolder()), before);
    EXPECT_TRUE(dialogs->Shown().empty());
}

// A query that fails is reported by the query itself; the export then ends as if nothing was found.
struct FailedQuery {
    std::string name;
    // Statements given to Open as its first argument. The QueriedColumnMissing case creates its
    // own FTDNA_ICW2 here, without the eKitMatch2 column that the export queries.
    QStringList fixture;
    // Statements given to Open as its second argument, such as an insert followed by dropping the
    // table it filled.
    QStringList rows;
    QString item;
    QString file;
    // The one dialog message the failing query must show, beginning "App.GetData Database Error:".
    QString message;
    QString nothingFound;
};

// This lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const FailedQuery& c, std::ostream* os) {
    *os << c.name;
}

class FailedQueryTest : public MatchExportTest, public ::testing::WithParamInterface<FailedQuery> {};

TEST_P(FailedQueryTest, ShowsTheDatabaseErrorThenNothingFound) {
    const FailedQuery& c = GetParam();
    Open(c.fixture, c.rows);
    WriteBytes(OutFile(c.file), "earlier");
    // The Okay press is set up before Choose, ahead of the error dialog the query shows.
    dialogs->PressOkay();
    EXPECT_EQ(Choose(c.item).toStdString(),
              NotesText({"Writing to " + c.file + " ", c.nothingFound, "----------", ""}).toStdString());
    EXPECT_EQ(dialogs->Messages(), QStringList{c.message});
    EXPECT_EQ(ReadBytes(OutFile(c.file)), "earlier");
    // A failed query is not the unexpected-error path: the program keeps running and the pointer
    // cursor is back.
    EXPECT_FALSE(platform::QuitWasCalled());
    EXPECT_EQ(platform::CurrentMouseCursor(), platform::Cursor::FingerPointer);
}

// The last argument names each instance after its case, so a failure shows as, for example,
// TableDropped.
INSTANTIATE_TEST_SUITE_P(
    MatchExports, FailedQueryTest,
    ::testing::Values(
        FailedQuery{"TableDropped",
                    {},
                    {"INSERT INTO GM_ICW (kita, kitb) VALUES ('a', 'b')", "DROP TABLE GM_ICW"},
                    "GedMatchICWs",
                    "GedMatch_ICWs.csv",
                    "App.GetData Database Error: no such table: GM_ICW",
                    "No GedMatch ICWs found"},
        FailedQuery{"QueriedColumnMissing",
                    {"CREATE TABLE FTDNA_ICW2 (Id integer primary key, eKitKit varchar, eKitMatch1 varchar)",
                     "INSERT INTO FTDNA_ICW2 (eKitMatch1) VALUES ('A')"},
                    {},
                    "FTDNAICWs",
                    "FTDNA_ICWs.csv",
                    "App.GetData Database Error: no such column: eKitMatch2",
                    "No FTDNA ICWs found"},
        FailedQuery{"JoinedTableDropped",
                    {},
                    {"INSERT INTO Ancestry_matchGroups (testGuid, matchGuid) VALUES ('T', 'G')",
                     "DROP TABLE Ancestry_MatchProfile"},
                    "OtherRelatives",
                    "Other_Relatives.csv",
                    "App.GetData Database Error: no such table: Ancestry_MatchProfile",
                    "No Other Relatives found"}),
    [](const ::testing::TestParamInfo<FailedQuery>& info) { return info.param.name; });

// An error inside the run ends the program through the unexpected-error path; the earlier file
// stays whole and no half-written file is left behind.
struct RunFailure {
    std::string name;
    QStringList fixture;
    QStringList rows;
    QString item;
    QString file;
    QString error;
    // The whole notes text up to where the run stopped. There are no dashes, and the MyHeritage
    // case already shows one progress dot.
    QString notes;
};

void PrintTo(const RunFailure& c, std::ostream* os) {
    *os << c.name;
}

class RunFailureTest : public MatchExportTest, public ::testing::WithParamInterface<RunFailure> {};

TEST_P(RunFailureTest, EndsTheProgramAndKeepsTheEarlierFile) {
    const RunFailure& c = GetParam();
    Open(c.fixture, c.rows);
    WriteBytes(OutFile(c.file), "earlier");
    dialogs->PressOkay();
    EXPECT_EQ(Choose(c.item).toStdString(), c.notes.toStdString());
    // Unlike FailedQueryTest, the program quits here, and the dialog carries the unexpected-error
    // text.
    EXPECT_TRUE(platform::QuitWasCalled());
    const QString eol = platform::EndOfLine();
    EXPECT_EQ(dialogs->Messages(), QStringList{kUnexpected + eol + eol + c.error});
    EXPECT_EQ(ReadOptionsLines(), QStringList{"<missing>"});
    EXPECT_EQ(ReadBytes(OutFile(c.file)), "earlier");
    // The folder holds only the earlier file, so no partly written output is left beside it.
    EXPECT_EQ(FilesIn(OutFolder()), QStringList{c.file});
}

// In the third case's view, rows 1 and 2 have chromosome 1. For row 3, -9223372036854775807 - 1 is
// the smallest int64, and abs of it overflows, so reading that row fails after two lines were
// written.
INSTANTIATE_TEST_SUITE_P(
    MatchExports, RunFailureTest,
    ::testing::Values(
        RunFailure{"ColumnMissingFromRows",
                   {"CREATE TABLE MH_ICW (Id integer primary key, id1 varchar, id2 varchar, totalCM float)",
                    "INSERT INTO MH_ICW (id1, id2, totalCM) VALUES ('a', 'b', 1)"},
                   {},
                   "MyHeritageICWs",
                   "MyHeritage_ICWs.csv",
                   "Column \"triSegments\" not found",
                   "Writing to MyHeritage_ICWs.csv " + platform::EndOfLine() + "."},
        RunFailure{"RelativesColumnMissing",
                   {"CREATE TABLE MeAnd23W_Relatives (Id integer primary key, psid varchar)",
                    "INSERT INTO MeAnd23W_Relatives (psid) VALUES ('p')"},
                   {},
                   "andMeRelatives",
                   "23andMe_Relatives.csv",
                   "Column \"ehid\" not found",
                   "Writing to 23andMe_Relatives.csv " + platform::EndOfLine()},
        // The third row fails while it is read, after two lines were written.
        RunFailure{
            "ReadingFailsPartWay",
            {"CREATE TABLE seq (i INTEGER)", "INSERT INTO seq VALUES (1), (2), (3), (4)",
             "CREATE VIEW GM_Segment AS SELECT 'G1' AS kita, 'G2' AS kitb, CASE WHEN i < 3 THEN 1 ELSE"
             " abs(-9223372036854775807 - (i - 2)) END AS chromosome, 1.0 AS cm, 1 AS p1, 2 AS p2, 3 AS snps"
             " FROM seq"},
            {},
            "GedMatchSegments",
            "GedMatch_Segments.csv",
            "integer overflow",
            "Writing to GedMatch_Segments.csv " + platform::EndOfLine()}),
    [](const ::testing::TestParamInfo<RunFailure>& info) { return info.param.name; });

// Dots by lines written (GedMatch), by rows read with repeats (FTDNA), and none (23andMe).
struct DotCase {
    std::string name;
    QString item;
    QString insert; // %1 is the number of rows
    int rows;
    QString file;
    // The number of dots expected before the count.
    int dots;
    // Builds the expected file lines, heading first, from the number of rows inserted.
    std::function<QStringList(int rows)> lines;
};

void PrintTo(const DotCase& c, std::ostream* os) {
    *os << c.name;
}

// The recursive CTE goes into the template's %1 and brings its own %1, the row limit. QString::arg
// does not substitute again inside inserted text, so the limit is filled later by
// c.insert.arg(c.rows).
QString Numbered(const QString& insertSelect) {
    return insertSelect.arg(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "));
}

QStringList GedMatchLines(int rows) {
    QStringList lines{"Relative Key 1,Relative Key 2,Total cMs,Segments,Largest Segment"};
    // One line per row: row 3 gives "A3,B3,3.0,0,0.0".
    for (int i = 1; i <= rows; ++i)
        lines << QStringLiteral("A%1,B%1,%1.0,0,0.0").arg(i);
    return lines;
}

QStringList FtdnaLines(int rows) {
    QStringList lines{"Relative Key 1,Relative Key 2,Total cMs,Segments,Largest Segment"};
    // The inserted rows repeat only ten pairs, k with K0 to K9 and M, so at most ten lines are
    // written however many rows are read.
    for (int k = 0; k < 10 && k < rows; ++k)
        lines << QStringLiteral("K%1,M,0.0,0,0.0").arg(k);
    return lines;
}

std::vector<DotCase> DotCases() {
    const QString gedMatch =
        Numbered("INSERT INTO GM_ICW (kita, kitb, totalCM) %1SELECT 'A' || i, 'B' || i, i FROM n");
    const QString ftdna = Numbered(
        "INSERT INTO FTDNA_ICW2 (eKitKit, eKitMatch1, eKitMatch2) %1SELECT 'k', 'K' || (i % 10), 'M' FROM n");
    const QString andMe =
        Numbered("INSERT INTO MeAnd23W_ICW (id1, id2, totalCM) %1SELECT 'A' || i, 'B' || i, i FROM n");
    // 23andMe writes one line per row, like GedMatch, but no dots even at 1001 rows.
    const auto andMeLines = [](int rows) {
        QStringList lines{"Relative Key 1,Relative Key 2,Total cMs,Segments,Largest Segment"};
        for (int i = 1; i <= rows; ++i)
            lines << QStringLiteral("A%1,B%1,%1.0,0,0.0").arg(i);
        return lines;
    };
    // GedMatch dots follow lines written: 999 and 1000 give one, 1001 gives two, and 2500 gives
    // three. FTDNA dots follow rows read, one per full thousand: 999 gives none, 1000 and 1001
    // give one, and 2000 gives two, although only ten lines are written.
    return {
        {"GedMatch999", "GedMatchICWs", gedMatch, 999, "GedMatch_ICWs.csv", 1, GedMatchLines},
        {"GedMatch1000", "GedMatchICWs", gedMatch, 1000, "GedMatch_ICWs.csv", 1, GedMatchLines},
        {"GedMatch1001", "GedMatchICWs", gedMatch, 1001, "GedMatch_ICWs.csv", 2, GedMatchLines},
        {"GedMatch2500", "GedMatchICWs", gedMatch, 2500, "GedMatch_ICWs.csv", 3, GedMatchLines},
        {"FTDNA999", "FTDNAICWs", ftdna, 999, "FTDNA_ICWs.csv", 0, FtdnaLines},
        {"FTDNA1000", "FTDNAICWs", ftdna, 1000, "FTDNA_ICWs.csv", 1, FtdnaLines},
        {"FTDNA1001", "FTDNAICWs", ftdna, 1001, "FTDNA_ICWs.csv", 1, FtdnaLines},
        {"FTDNA2000", "FTDNAICWs", ftdna, 2000, "FTDNA_ICWs.csv", 2, FtdnaLines},
        {"andMe1001", "andMeICWs", andMe, 1001, "23andMe_ICWs.csv", 0, andMeLines},
    };
}

class DotTest : public MatchExportTest, public ::testing::WithParamInterface<DotCase> {};

TEST_P(DotTest, DotsStandBeforeTheCount) {
    const DotCase& c = GetParam();
    Open({}, {c.insert.arg(c.rows)});
    const QStringList lines = c.lines(c.rows);
    // The count in the notes is the number of lines written, not counting the heading.
    const QString count = QString::number(lines.size() - 1);
    EXPECT_EQ(Choose(c.item).toStdString(),
              NotesText({"Writing to " + c.file + " ", QString(c.dots, QLatin1Char('.')) + count + " written",
                         "----------", ""})
                  .toStdString());
    EXPECT_EQ(ReadBytes(OutFile(c.file)), Lines(lines));
}

INSTANTIATE_TEST_SUITE_P(MatchExports, DotTest, ::testing::ValuesIn(DotCases()),
                         [](const ::testing::TestParamInfo<DotCase>& info) { return info.param.name; });

// A decimal comma in the user's settings must not split a number into two fields.
TEST_F(MatchExportRunTest, DecimalCommaLocaleStillWritesPoints) {
    // One kit, one match, one ICW and one segment, whose decimals would show a comma under the
    // German locale.
    Open({}, {"INSERT INTO GM_Kit (kit_num, name) VALUES ('A1', 'Ann')",
              "INSERT INTO GM_Match (kita, kitb, largest, shared) VALUES ('A1', 'M1', 12.34, 1234.56)",
              "INSERT INTO GM_ICW (kita, kitb, totalCM) VALUES ('A1', 'M1', 1234.56)",
              "INSERT INTO GM_Segment (kita, kitb, chromosome, cm, p1, p2, snps)"
              " VALUES ('A1', 'M1', 1, 2.56, 1000000, 2000000, 1500)"});
    const QLocale savedLocale;
    // The name is copied because setlocale's returned buffer may be overwritten by the next call.
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // may be missing on the machine; Qt's own default is set above
    Choose("GedMatchRelatives");
    Choose("GedMatchICWs");
    Choose("GedMatchSegments");
    // Both locales are set back before the checks, so a failed expectation cannot leave German
    // settings for later tests.
    QLocale::setDefault(savedLocale);
    std::setlocale(LC_ALL, savedC.c_str());

    EXPECT_EQ(ReadBytes(OutFile("GedMatch_Relatives.csv")).split('\n').value(1).trimmed(),
              "A1,M1,Ann,,,,,,,1234.6,0,12.3,,,,,,");
    EXPECT_EQ(ReadBytes(OutFile("GedMatch_ICWs.csv")).split('\n').value(1).trimmed(), "A1,M1,1234.6,0,0.0");
    EXPECT_EQ(ReadBytes(OutFile("GedMatch_Segments.csv")).split('\n').value(1).trimmed(),
              "A1,M1,1,1000000,2000000,2.6,1500");
}

// ------------------------------------------------------------------ the records' lines

TEST(MatchRecords, UnfilledRecordsWriteEmptyTextsAndZeros) {
    // Text fields write nothing, decimals write "0.0" and whole numbers write "0".
    EXPECT_EQ(Relative().toCSV(), ",,,,,,,,,0.0,0,0.0,,,,,,");
    EXPECT_EQ(ICW().toCSV(), ",,0.0,0,0.0");
    EXPECT_EQ(Match().toCSV(), ",,0,0,0,0.0,0");
}

// Only a text holding a comma, a double quote, a CR or a LF is quoted, so ordinary lines keep
// their bytes; the importer would otherwise split or join lines.
TEST(MatchRecords, TextFieldsAreQuotedOnlyWhenTheyMustBe) {
    const struct {
        QString value;
        QString written;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {" blanks kept ", " blanks kept "},
        {"O'Neil", "O'Neil"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"cr\rend", "\"cr\rend\""},
        {"lf\nend", "\"lf\nend\""},
        {"\"", "\"\"\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        // The same value goes into one text field of each of three record types. Each expected
        // line shows where that field sits among the zeros.
        ICW icw;
        icw.RelativeId2 = c.value;
        EXPECT_EQ(icw.toCSV(), "," + c.written + ",0.0,0,0.0");
        Match m;
        m.RelativeId1 = c.value;
        // A chromosome of 1 is set, and it appears as the third field of the line.
        m.Chr = 1;
        EXPECT_EQ(m.toCSV(), c.written + ",,1,0,0,0.0,0");
        Relative r;
        r.Notes = c.value;
        EXPECT_EQ(r.toCSV(), ",,,,,,,,,0.0,0,0.0,,," + c.written + ",,,");
    }
}

// Centimorgans get one decimal (0.96 gives 1.0). Segment counts are written whole, negative ones
// included.
TEST(MatchRecords, NumbersUseOneDecimalOrNone) {
    const struct {
        double cms;
        std::int64_t segments;
        QString written;
    } cases[] = {
        {12.34, 12, ",,12.3,12,0.0"},
        {7, 0, ",,7.0,0,0.0"},
        {1234.56, 1234567, ",,1234.6,1234567,0.0"},
        {0.96, -3, ",,1.0,-3,0.0"},
    };
    for (const auto& c : cases) {
        ICW icw;
        icw.TotalCMS = c.cms;
        icw.TotalSegments = c.segments;
        EXPECT_EQ(icw.toCSV(), c.written);
    }
}

} // namespace
