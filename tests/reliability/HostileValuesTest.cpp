// Every table the exports read filled with values that other programs may leave in a database:
// text that is not UTF-8, NUL characters, numbers with junk after them, 64-bit extremes, NaN and
// infinities, tabs in dates, line breaks and quotes, a 100,000-character name and a 10 MB note.
// Every file written must stay well-formed CSV with its own number of columns on every record.

#include "reliability/Reliability.h"

#include "export/MatchExportTest.h"
#include "support/FixtureDb.h"

#include "core/TextRules.h"
#include "platform/Database.h"
#include "platform/Runtime.h"

#include <QRegularExpression>

#include <cmath>
#include <map>

namespace {

using Reliability::AllExports;

// One value put into every column of a row, as an SQL expression.
struct Kind {
    const char* name;
    const char* value;
};

const Kind kKinds[] = {
    {"plain", "'Plain1'"},
    {"csvSpecials", "'a,b \"q\" ' || char(13, 10) || 'next' || char(13) || 'cr' || char(10) || 'lf'"},
    {"nul", "'a' || char(0) || 'b,' || char(0)"},
    // A broken sequence, a lone byte, an encoded surrogate and a sequence cut short.
    {"invalidUtf8", "CAST(X'41C328FF42EDA080E282' AS TEXT)"},
    {"junkNumber", "'12.5abc'"},
    {"blankThenNumber", "' 7 segments'"},
    {"hexText", "'0x1F'"},
    {"int64Max", "9223372036854775807"},
    {"int64Min", "(-9223372036854775807 - 1)"},
    {"realMax", "1.7976931348623157e308"},
    {"realLowest", "-1.7976931348623157e308"},
    {"denormal", "4.9e-324"},
    {"infinity", "9e999"},
    {"minusInfinity", "-9e999"},
    {"tabs", "'12' || char(9) || 'Mar' || char(9) || '1850'"},
    {"unicode", "'Zoë 😀' || char(8232, 65279, 769) || ' Łódź'"},
    {"longName", "replace(hex(zeroblob(20000)), '00', 'Ab\"c,')"},
};

const char* const kTables[] = {
    "MeAnd23W_Relatives",
    "FTDNA_Matches2",
    "GM_Kit",
    "GM_Match",
    "MH_Match",
    "Ancestry_matchGroups",
    "Ancestry_MatchProfile",
    "MeAnd23W_ICW",
    "FTDNA_ICW2",
    "GM_ICW",
    "MH_ICW",
    "Ancestry_ICW",
    "MeAnd23W_FIANew",
    "FTDNA_Chromo2",
    "GM_Segment",
    "MH_Chromo",
    "VantrelTree",
    "VantrelIndividual",
    "MH_Ancestors",
    "Ancestry_matchTrees",
};

const QString kTenMegabytes = QStringLiteral("replace(hex(zeroblob(2000000)), '00', 'ab, ' || char(10))");

class HostileValuesTest : public MatchExportTest {
protected:
    QStringList ColumnsOf(const QString& table) {
        QStringList columns;
        auto rows = app().db->Query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        for (; !rows->AfterLastRow(); rows->MoveToNextRow())
            if (rows->Text(QStringLiteral("name")) != QLatin1String("Id"))
                columns << rows->Text(QStringLiteral("name"));
        return columns;
    }

    // Each kind in every column of one row of every table; NaN handed to SQLite as a double;
    // the ten megabytes in the two note columns; and a small pedigree whose ids hold quotes,
    // commas and NUL characters.
    void FillEveryTable() {
        FixtureDb db(DbPath(), false);
        for (const char* table : kTables) {
            const QStringList columns = ColumnsOf(QLatin1String(table));
            for (const Kind& kind : kKinds) {
                QStringList values;
                for (int i = 0; i < columns.size(); ++i)
                    values << QStringLiteral("v");
                db.Exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM (SELECT %4 AS v)")
                            .arg(QLatin1String(table), columns.join(','), values.join(','),
                                 QLatin1String(kind.value)));
            }
            db.Insert(QLatin1String(table), columns,
                      {std::vector<QVariant>(static_cast<size_t>(columns.size()), QVariant(std::nan("")))});
        }
        // The pedigree exports find the rows they look for; no person is anyone's parent here.
        db.Exec("UPDATE VantrelTree SET source = 'FTDNA'");
        db.Exec("UPDATE VantrelIndividual SET fatherId = '', motherId = ''");
        db.Exec("UPDATE MH_Ancestors SET fatherId = '', motherId = '', personId = substr(personId, 1, 17)");

        db.Exec("INSERT INTO MeAnd23W_Relatives (psid, Notes) VALUES ('note10mb', " + kTenMegabytes + ")");
        db.Exec("INSERT INTO Ancestry_matchGroups (testGuid, matchGuid, note) VALUES ('T', 'note10mb', " +
                kTenMegabytes + ")");

        db.Exec("INSERT INTO VantrelTree (matchID, source) VALUES ('W1', 'FTDNA')");
        db.Exec("INSERT INTO VantrelIndividual (matchid, personId, given, fatherId, motherId) VALUES"
                " ('W1', 'r1', 'Root', 'x\" OR 1=1 --', 'm' || char(0) || ',x'),"
                " ('W1', 'x\" OR 1=1 --', 'Dad', 'nobody', ''),"
                " ('W1', 'm' || char(0) || ',x', 'Mum', '', '')");
    }

    std::map<QString, Reliability::CsvFile> RunEveryExport() {
        std::map<QString, Reliability::CsvFile> files;
        for (const auto& e : AllExports()) {
            const QString notes = Choose(QLatin1String(e.item));
            const QString file = QLatin1String(e.file);
            const bool trees = file.endsWith(QLatin1String("_Trees.csv"));
            // Only the tree files have columns that always stand in quotes: the two places.
            files[file] = Reliability::ReadCsv(OutFile(file), e.columns,
                                               trees ? std::vector<int>{6, 8} : std::vector<int>{});
            const auto& read = files[file];
            EXPECT_TRUE(read.problem.isEmpty()) << e.file << ": " << read.problem.toStdString();
            if (!trees && read.problem.isEmpty()) {
                EXPECT_TRUE(notes.contains(QStringLiteral("%1 written").arg(read.records.size() - 1)))
                    << e.file << " notes: " << notes.left(300).toStdString();
            }
        }
        return files;
    }
};

const QStringList kRelativeHeading = QString("Profile Key,Relative Key,Relative Name,Contact "
                                             "Name,Gender,Side,Email,Maternal Halogroup,Paternal_Halogroup,"
                                             "Shared cMs,Segments,Longest Segment,Family Tree URL,Profile "
                                             "URL,Notes,Hertiage,Family Locations,Surnames")
                                         .split(',');
const QStringList kIcwHeading =
    QString("Relative Key 1,Relative Key 2,Total cMs,Segments,Largest Segment").split(',');
const QStringList kSegmentHeading =
    QString("Relative Key 1,Relative Key 2,Chr,Start Point,End Point,cMs,SNPs").split(',');
const QStringList kTreeHeading =
    QString("RelativeKey,Seq,Name,GivenName,Surname,Birth Year,Birth Place,Death Year,Death Place")
        .split(',');

const Reliability::CsvFile* recordsOf(const std::map<QString, Reliability::CsvFile>& files,
                                      const char* file) {
    auto found = files.find(QLatin1String(file));
    return found == files.end() ? nullptr : &found->second;
}

bool hasRecord(const Reliability::CsvFile& file, const QStringList& record) {
    return std::find(file.records.begin(), file.records.end(), record) != file.records.end();
}

TEST_F(HostileValuesTest, EveryFileStaysWellFormedWithItsColumnsOnEveryRecord) {
    Open();
    FillEveryTable();
    const auto files = RunEveryExport();
    ASSERT_EQ(files.size(), AllExports().size());
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(file.problem.isEmpty());
        ASSERT_GE(file.records.size(), 2u) << "a heading and at least one line";
        const QStringList& heading = file.records.front();
        if (heading.size() == 18)
            EXPECT_EQ(heading, kRelativeHeading);
        else if (name.endsWith("_ICWs.csv"))
            EXPECT_EQ(heading, kIcwHeading);
        else if (heading.size() == 7)
            EXPECT_EQ(heading, kSegmentHeading);
        else
            EXPECT_EQ(heading, kTreeHeading);
        // The plain row's key is written as it stands (a segment of chromosome "Plain1" is left out).
        if (!name.endsWith("_Segments.csv")) {
            EXPECT_TRUE(ReadBytes(OutFile(name)).contains("\nPlain1,")) << "the plain row is missing";
        }
    }
}

// What the importer reads from the values that are not what they seem.
TEST_F(HostileValuesTest, ValuesReadAsTheDatabaseConvertsThem) {
    Open();
    FillEveryTable();
    const auto files = RunEveryExport();
    const Reliability::CsvFile* icws = recordsOf(files, "MyHeritage_ICWs.csv");
    ASSERT_NE(icws, nullptr);
    const QStringList expected[] = {
        // The number at the start of a text, and nothing of a hexadecimal one.
        {"12.5abc", "12.5abc", "12.5", "12", "0.0"},
        {" 7 segments", " 7 segments", "7.0", "7", "0.0"},
        {"0x1F", "0x1F", "0.0", "0", "0.0"},
        // 64-bit extremes: the count goes through a double, as the format asks.
        {"9223372036854775807", "9223372036854775807", "9223372036854775808.0", "9223372036854775808", "0.0"},
        {"-9223372036854775808", "-9223372036854775808", "-9223372036854775808.0", "-9223372036854775808",
         "0.0"},
        // SQLite stores a NaN as NULL.
        {"", "", "0.0", "0", "0.0"},
        // NUL characters never reach the file; the rest of the text does.
        {"ab,", "ab,", "0.0", "0", "0.0"},
    };
    for (const QStringList& record : expected)
        EXPECT_TRUE(hasRecord(*icws, record)) << record.join('|').toStdString();
    // Bytes that are not UTF-8 arrive as replacement characters, the valid ones between them kept.
    const QString replacement(QChar(0xFFFD));
    bool replaced = false;
    for (const QStringList& r : icws->records)
        replaced |=
            r.value(0).startsWith("A" + replacement + "(" + replacement + "B") && r.value(1) == r.value(0);
    EXPECT_TRUE(replaced);
}

TEST_F(HostileValuesTest, LongTextsArriveWhole) {
    Open();
    FillEveryTable();
    const auto files = RunEveryExport();

    // The Other note keeps every character but its line ends; the 23andMe note is cleaned first.
    const QString note = QStringLiteral("ab, ;").repeated(2000000);
    const QString cleanedNote = QStringLiteral("ab, ").repeated(2000000).chopped(1);
    bool otherNote = false, andMeNote = false;
    for (const QStringList& r : recordsOf(files, "Other_Relatives.csv")->records)
        otherNote |= r.value(1) == QLatin1String("note10mb") && r.value(14) == note;
    for (const QStringList& r : recordsOf(files, "23andMe_Relatives.csv")->records)
        andMeNote |= r.value(0) == QLatin1String("note10mb") && r.value(14) == cleanedNote;
    EXPECT_TRUE(otherNote);
    EXPECT_TRUE(andMeNote);

    // The stored tree names are written as they stand, given name, blank and surname.
    const QString longName = QStringLiteral("Ab\"c,").repeated(20000);
    bool treeName = false;
    for (const QStringList& r : recordsOf(files, "Other_Trees.csv")->records)
        treeName |= r.value(2) == longName + " " + longName && r.value(3) == longName;
    EXPECT_TRUE(treeName);
}

// Person ids with quotes, commas and NUL characters are looked up as values, never as SQL.
TEST_F(HostileValuesTest, PedigreeIdsWithQuotesAndNulsAreLookedUpAsValues) {
    Open();
    FillEveryTable();
    const auto files = RunEveryExport();
    std::vector<QStringList> block;
    for (const QStringList& r : recordsOf(files, "FTDNA_Trees.csv")->records)
        if (r.value(0) == QLatin1String("W1"))
            block.push_back(r);
    EXPECT_EQ(block, (std::vector<QStringList>{{"W1", "1", "Root ", "Root", "", "0", "", "0", ""},
                                               {"W1", "2", "Dad ", "Dad", "", "0", "", "0", ""},
                                               {"W1", "3", "Mum ", "Mum", "", "0", "", "0", ""}}));
    // Every number column of every tree file holds a plain whole number, whatever the dates held.
    const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
    for (const char* file : {"FTDNA_Trees.csv", "MyHeritage_Trees.csv", "Other_Trees.csv"}) {
        const auto& records = recordsOf(files, file)->records;
        for (size_t i = 1; i < records.size(); ++i)
            for (int column : {1, 5, 7})
                EXPECT_TRUE(whole.match(records[i].value(column)).hasMatch())
                    << file << " record " << i << ": " << records[i].value(column).left(40).toStdString();
    }
}

TEST(CsvFields, NulCharactersAreLeftOutQuotedOrNot) {
    const QChar nul(0);
    const struct {
        QString value, field, quoted;
    } cases[] = {
        {QString("a") + nul + "b", "ab", "\"ab\""},
        {nul + QString(",") + nul, "\",\"", "\",\""},
        {QString("\"") + nul, "\"\"\"\"", "\"\"\"\""},
        {QString(nul), "", "\"\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextRules::CsvField(c.value), c.field);
        EXPECT_EQ(TextRules::CsvQuoted(c.value), c.quoted);
    }
}

} // namespace
