/*
 * Drives the FTDNA, MyHeritage and Other tree exports through the program's menu and checks the
 * notes each run appends and the exact bytes of the CSV file it writes. The TreesTest fixture
 * builds a fresh Vantrel.db in SetUp. A test seeds rows through db() and then calls Start, which
 * closes that connection and starts the program on the file; only after that does Run choose a
 * menu item. Line, FileOf and PedigreeNotes build the expected text from the same heading, end of
 * line and messages. The parameterized FtdnaRootTest asks SQLite itself which row the per-match
 * query returns first for each key, and expects the export to pick that row as the root across
 * declared types, collations, row-id columns and indexes.
 */
#include "TreeFixture.h"

#include "platform/Runtime.h"
#include "support/AppTest.h"
#include "ui/Main.h"
#include "ui/StatementTrace.h"

#include <QDir>

#include <tuple>

using TreeFixture::Person;

namespace {

// Every expected note and file line ends with the platform's end of line, so the same expectations
// hold on each platform.
QString eol() {
    return platform::EndOfLine();
}

// The nine columns every tree export writes first; Line and the raw lines of the Other test follow
// this order.
const QString kHeading =
    "RelativeKey,Seq,Name,GivenName,Surname,Birth Year,Birth Place,Death Year,Death Place";
// Printed only by the two pedigree exports, FTDNA and MyHeritage; the Other export never shows it,
// as NothingFound and OtherWritesEveryStoredRowInQueryOrder check.
const QString kMayTakeAWhile = "May take a while to process as the ahnentafels need to be constructed";

// A data line of a person without death data.
QString Line(const QString& key, int seq, const QString& given, const QString& surname, int birthYear = 0,
             const QString& birthPlace = QString()) {
    // The name is the given name, one blank, then the surname. Places are always quoted, and the
    // line ends with death year 0 and an empty quoted death place. No other field is quoted, so
    // callers pass no commas or quotes. For example, Line("M1", 2, "Bob", "Pa") gives M1,2,Bob
    // Pa,Bob,Pa,0,"",0,"".
    return key + "," + QString::number(seq) + "," + given + " " + surname + "," + given + "," + surname +
           "," + QString::number(birthYear) + ",\"" + birthPlace + "\",0,\"\"";
}

// Each line ends with an end of line, the last one included, and the result is compared with the
// file as UTF-8 bytes.
QByteArray FileOf(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + eol();
    return text.toUtf8();
}

// The announcement keeps a blank before its end of line. The dots line and the count line stay as
// empty lines when there is nothing to show, so a count of 0 leaves an empty line before the
// dashes instead of a "No ... found" message.
QString PedigreeNotes(const QString& file, const QString& dots, int count) {
    return "Writing to " + file + " " + eol() + kMayTakeAWhile + eol() + dots + eol() +
           (count > 0 ? QString::number(count) + " written" : QString()) + eol() + "----------" + eol();
}

// Each test gets a fresh home holding Vantrel.db with both match tables and both tree tables, plus
// the out directory the program is pointed at.
class TreesTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        dbPath_ = Home() + "/Vantrel.db";
        db_ = std::make_unique<FixtureDb>(dbPath_);
        db_->Exec("CREATE TABLE VantrelTree (Id integer primary key, name varchar, matchID varchar, source "
                  "varchar)");
        db_->Exec("CREATE TABLE MH_Match (Id integer primary key, name varchar, person_url varchar, matchID "
                  "varchar)");
        TreeFixture::CreateTreeTables(*db_);
        QDir().mkpath(Out());
    }

    QString Out() const { return Home() + "/out"; }
    QString OutFile(const QString& name) const { return Out() + "/" + name; }
    FixtureDb& db() { return *db_; }

    // Stores one nameless VantrelTree row per id, in the order given, so row ids follow that
    // order. A source other than FTDNA keeps the rows out of the FTDNA export.
    void FtdnaMatches(const QStringList& ids, const QString& source = "FTDNA") {
        std::vector<std::vector<QVariant>> rows;
        for (const QString& id : ids)
            rows.push_back({id, source});
        db().Insert("VantrelTree", {"matchID", "source"}, rows);
    }

    void Start() {
        // The fixture's connection is closed before the program opens the same file, so every row
        // a test needs must be inserted before this call.
        db_->Close();
        StartWithDatabase(dbPath_, QDir::toNativeSeparators(Out()));
    }

    // Runs a menu item and returns the notes it appended.
    QString Run(const QString& item) {
        // Comparing only the appended part lets one test run several items in turn. The prefix
        // check fails the test if a run changes notes written before it.
        const QString before = NotesAfterHelp();
        EXPECT_TRUE(Main::Instance().Choose(item));
        const QString after = NotesAfterHelp();
        EXPECT_TRUE(after.startsWith(before));
        return after.mid(before.size());
    }

private:
    QString dbPath_;
    std::unique_ptr<FixtureDb> db_;
};

} // namespace

// Trees follow VantrelTree order, and the repeated key M1 is written twice. Only FTDNA keys equal
// to a stored matchid count: M2 is Ancestry, nomatch and matchid find nobody, and m1 differs in
// case. M4's only person has no names and is left out, so the count is 4.
TEST_F(TreesTest, FtdnaWritesEachMatchsTreeByNumber) {
    FtdnaMatches({"M1"});
    FtdnaMatches({"M2"}, "Ancestry");
    FtdnaMatches({"M3", "M1", "nomatch", "M4", "M\"5", "matchid", "m1"});
    // Person 6 has an empty personId; the empty parent ids in M1 and M3 must not link to it.
    TreeFixture::InsertPersons(db(), "VantrelIndividual", "other",
                               {{5, "o1", "Otto", "Other", "", ""}, {6, "", "Blank", "Id", "", ""}});
    // The root is the match's person with the lowest row id, whatever the order of storing.
    TreeFixture::InsertPersons(db(), "VantrelIndividual", "M1",
                               {{30, "p9", "Zoe", "Late", "", ""},
                                {20, "p1", "Ann", "Root", "p2", "p3", "1 Jan 1900", "Leeds, Yorkshire"},
                                {21, "p2", "Bob", "Pa", "p4", ""},
                                {22, "p3", "Cat", "Ma", "", ""},
                                {23, "p4", "Dan", "Gramps", "", ""}});
    // Stored out of order, but the lines come out by ahnentafel number: Rob, the father of 1, is
    // 2; Rae, the mother, is 3; Rob's mother is 2*2+1=5; and Rae's mother is 3*2+1=7.
    TreeFixture::InsertPersons(db(), "VantrelIndividual", "M3",
                               {{40, "r1", "Ray", "Root", "r2", "r3"},
                                {41, "r3", "Rae", "Ma", "", "r7"},
                                {42, "r7", "Old", "Gran", "", ""},
                                {43, "r2", "Rob", "Pa", "", "r5"},
                                {44, "r5", "Ria", "Nan", "", ""}});
    TreeFixture::InsertPersons(db(), "VantrelIndividual", "M4", {{50, "u1", "", "", "", ""}});
    // A key holding a quote is written inside quotes with the quote doubled, as the last expected
    // line shows.
    TreeFixture::InsertPersons(db(), "VantrelIndividual", "M\"5", {{60, "x1", "Xia", "Quote", "", ""}});
    Start();

    EXPECT_EQ(Run("FTDNATrees"), PedigreeNotes("FTDNA_Trees.csv", "", 4));
    // Dan, the father of 2, becomes 4. Zoe is stored under M1 but is nobody's parent, so she is
    // not written. Ann's date "1 Jan 1900" gives 1900, and her place keeps its comma inside
    // quotes.
    const QStringList m1 = {Line("M1", 1, "Ann", "Root", 1900, "Leeds, Yorkshire"),
                            Line("M1", 2, "Bob", "Pa"), Line("M1", 3, "Cat", "Ma"),
                            Line("M1", 4, "Dan", "Gramps")};
    const QStringList m3 = {Line("M3", 1, "Ray", "Root"), Line("M3", 2, "Rob", "Pa"),
                            Line("M3", 3, "Rae", "Ma"), Line("M3", 5, "Ria", "Nan"),
                            Line("M3", 7, "Old", "Gran")};
    EXPECT_EQ(ReadBytes(OutFile("FTDNA_Trees.csv")),
              FileOf(QStringList{kHeading} + m1 + m3 + m1 +
                     QStringList{R"("M""5",1,Xia Quote,Xia,Quote,0,"",0,"")"}));
    // A run that finds trees shows no dialog.
    EXPECT_TRUE(dialogs->Shown().empty());
}

TEST_F(TreesTest, FtdnaCountsMatchesAndDotsEveryHundred) {
    QStringList ids{"first"};
    std::vector<Person> roots{
        {{}, "u", "", "", "", ""}}; // unnamed, no parents: left out, yet tested for a dot
    QStringList lines{kHeading};
    // Each key from 1 to 250 has one named root without parents, so each tree is a single line
    // with seq 1.
    for (int i = 1; i <= 250; ++i) {
        const QString id = QString::number(i);
        ids << id;
        roots.push_back({{}, "p" + id, "G" + id, "S", "", ""});
        lines << Line(id, 1, "G" + id, "S");
    }
    FtdnaMatches(ids);
    TreeFixture::InsertPersons(db(), "VantrelIndividual", "first", {roots[0]});
    for (int i = 1; i <= 250; ++i)
        TreeFixture::InsertPersons(db(), "VantrelIndividual", QString::number(i),
                                   {roots[static_cast<size_t>(i)]});
    Start();

    // The unnamed root comes first, while nothing has been written, and still brings a dot. The
    // named roots add dots at 100 and 200 written, so there are three dots while the count stays
    // 250.
    EXPECT_EQ(Run("FTDNATrees"), PedigreeNotes("FTDNA_Trees.csv", "...", 250));
    EXPECT_EQ(ReadBytes(OutFile("FTDNA_Trees.csv")), FileOf(lines));
}

// Keys exist but no person carries them, so the file holds just the heading. The notes show a
// count of 0 rather than the "No FTDNA Trees found" message that NothingFound gets when there are
// no keys at all.
TEST_F(TreesTest, FtdnaMatchesWithoutRootsWriteTheHeadingOnly) {
    FtdnaMatches({"M1", "M2"});
    Start();
    EXPECT_EQ(Run("FTDNATrees"), PedigreeNotes("FTDNA_Trees.csv", "", 0));
    EXPECT_EQ(ReadBytes(OutFile("FTDNA_Trees.csv")), FileOf({kHeading}));
}

// The person id is the text after a case-sensitive prefix, cut to seventeen characters with a face
// counting as one. A drops "/Ann-Root"; D has no prefix and still reads its first seventeen
// characters; F's upper-case prefix is kept and finds nobody; G's eighteen faces reach the person
// with seventeen; and B's blanks and C's NULL find no one.
TEST_F(TreesTest, MyHeritageTakesThePersonIdFromTheAddress) {
    const QString prefix = "https://www.myheritage.com/pedigree-tree-";
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    db().Insert("MH_Match", {"name", "person_url", "matchID"},
                {{"A", prefix + "123456789-1000001/Ann-Root", "MA"},
                 {"B", "   ", "MB"},
                 {"C", QVariant(), "MC"},
                 {"D", "123456789-2000002/no-prefix", "MD"},
                 {"E", prefix + "short", "ME"},
                 {"F", "HTTPS://WWW.MYHERITAGE.COM/pedigree-tree-123456789-1000001", "MF"},
                 {"G", prefix + face.repeated(18), "MG"},
                 {"H", prefix + "q\"1", "MH"}});
    // MyHeritage persons are stored with an empty matchid here, so roots are reached through the
    // person id taken from the address.
    TreeFixture::InsertPersons(db(), "MH_Ancestors", "",
                               {{{}, "123456789-1000001", "Ann", "Root", "a2", "a3"},
                                {{}, "a2", "Al", "Pa", "", ""},
                                {{}, "a3", "Amy", "Ma", "", ""},
                                {{}, "123456789-2000002", "Dee", "Root", "", ""},
                                {{}, "short", "Sho", "Rt", "", ""},
                                {{}, face.repeated(17), "Gus", "Face", "", ""},
                                {{}, "q\"1", "Quinn", "Quote", "", ""}});
    Start();

    // Five of the eight addresses find a root: A, D, E, G and H.
    EXPECT_EQ(Run("MyHeritageTrees"), PedigreeNotes("MyHeritage_Trees.csv", "", 5));
    EXPECT_EQ(ReadBytes(OutFile("MyHeritage_Trees.csv")),
              FileOf({kHeading, Line("MA", 1, "Ann", "Root"), Line("MA", 3, "Amy", "Ma"),
                      Line("MD", 1, "Dee", "Root"), Line("ME", 1, "Sho", "Rt"), Line("MG", 1, "Gus", "Face"),
                      Line("MH", 1, "Quinn", "Quote")}));
}

TEST_F(TreesTest, NothingFound) {
    Start();
    const struct {
        QString item, file, message;
        bool emptied; // the pedigree exports replace their file even when nothing is found
    } cases[] = {
        {"FTDNATrees", "FTDNA_Trees.csv", "No FTDNA Trees found", true},
        {"MyHeritageTrees", "MyHeritage_Trees.csv", "No MyHeritage Trees found", true},
        {"OtherTrees", "Other_Trees.csv", "No Other Trees found", false},
    };
    for (const auto& c : cases) {
        // Each case first leaves "earlier" in its file so that replacing it and keeping it can be
        // told apart. The database holds no keys and no rows.
        WriteBytes(OutFile(c.file), "earlier\n");
        const QString notes = Run(c.item);
        const QString announce =
            "Writing to " + c.file + " " + eol() + (c.emptied ? kMayTakeAWhile + eol() : QString());
        EXPECT_EQ(notes, announce + c.message + eol() + "----------" + eol()) << c.item.toStdString();
        EXPECT_EQ(ReadBytes(OutFile(c.file)), c.emptied ? QByteArray() : QByteArray("earlier\n"))
            << c.item.toStdString();
    }
}

// File > Open Database of a file that is not a database leaves the program without a database.
TEST_F(TreesTest, WithoutAnOpenDatabaseTheEarlierFilesStay) {
    Start();
    const QString notADatabase = Home() + "/notes.db";
    WriteBytes(notADatabase, QByteArray(4096, 'x'));
    // The file dialog's answer and the press that closes the error box are queued before the menu
    // item runs, because both dialogs appear during it.
    dialogs->Choose(QDir::toNativeSeparators(notADatabase));
    dialogs->PressOkay();
    EXPECT_TRUE(Main::Instance().Choose("FileOpenDatabase"));
    ASSERT_EQ(dialogs->Messages(), QStringList{"file is not a database"});
    ASSERT_FALSE(app().isConnected);

    for (const auto& [item, file, message] :
         {std::tuple{"FTDNATrees", "FTDNA_Trees.csv", "No FTDNA Trees found"},
          std::tuple{"MyHeritageTrees", "MyHeritage_Trees.csv", "No MyHeritage Trees found"}}) {
        WriteBytes(OutFile(file), "earlier\n");
        // Without a connection, the pedigree exports still announce the file and report nothing
        // found, but leave it untouched, unlike the empty-database run in NothingFound.
        EXPECT_EQ(Run(item), "Writing to " + QString(file) + " " + eol() + kMayTakeAWhile + eol() + message +
                                 eol() + "----------" + eol());
        EXPECT_EQ(ReadBytes(OutFile(file)), "earlier\n") << item;
    }
    // Only the two files written by this test sit in the out directory; the runs leave no other
    // file behind.
    EXPECT_EQ(QDir(Out()).entryList(QDir::Files), QStringList({"FTDNA_Trees.csv", "MyHeritage_Trees.csv"}));
}

// An id whose bytes are not valid UTF-8 finds the person stored with those bytes, not one whose id
// is the text it reads as once decoded ("\xFF" reads as U+FFFD); a blank beyond ASCII still
// records no parent.
TEST_F(TreesTest, IdsAreLookedUpAsTheirStoredBytes) {
    const struct {
        const char* item;
        const char* file;
        const char* table;
    } cases[] = {
        {"FTDNATrees", "FTDNA_Trees.csv", "VantrelIndividual"},
        {"MyHeritageTrees", "MyHeritage_Trees.csv", "MH_Ancestors"},
    };
    // The same ten rows go into both tree tables. The 'other' rows have ids that equal M1's once
    // decoded, while the M1 rows hold the raw bytes. MyHeritage ignores matchid and reaches both
    // roots through the MH_Match addresses below.
    for (const auto& c : cases)
        db().Exec(QString("INSERT INTO %1 (Id, matchid, personId, given, surname, fatherId, motherId) VALUES "
                          "(1, 'other', 'F' || char(65533), 'Wrong', 'Father', 'G' || char(65533), ''), "
                          "(2, 'other', 'M' || char(65533), 'Wrong', 'Mother', '', ''), "
                          "(3, 'other', 'G' || char(65533), 'Wrong', 'Grandpa', '', ''), "
                          "(4, 'M2', 'P' || char(65533), 'Wrong', 'Root', 'F' || char(65533), ''), "
                          "(5, 'M1', CAST(x'50ff' AS TEXT), 'True', 'Root', CAST(x'46ff' AS TEXT), "
                          "CAST(x'4dff' AS TEXT)), "
                          "(6, 'M1', CAST(x'46ff' AS TEXT), 'True', 'Father', CAST(x'47ff' AS TEXT), ''), "
                          "(7, 'M1', CAST(x'4dff' AS TEXT), 'True', 'Mother', char(160), ''), "
                          "(8, 'M1', CAST(x'47ff' AS TEXT), 'True', 'Grandpa', '', ''), "
                          "(9, 'other', char(160), 'Blank', 'Id', '', '')")
                      .arg(c.table));
    FtdnaMatches({"M1", "M2"});
    db().Exec("INSERT INTO MH_Match (name, person_url, matchID) VALUES "
              "('A', 'https://www.myheritage.com/pedigree-tree-' || CAST(x'50ff' AS TEXT), 'M1'), "
              "('B', 'https://www.myheritage.com/pedigree-tree-P' || char(65533), 'M2')");
    Start();

    // M1 follows its raw bytes to its own father, mother and grandfather. Its mother's father id
    // is a no-break space, the id of row 9, yet no seq 6 appears. M2's ids hold the replacement
    // character itself and link only rows stored with it; its empty mother id gives no seq 3.
    const QStringList expected{kHeading,
                               Line("M1", 1, "True", "Root"),
                               Line("M1", 2, "True", "Father"),
                               Line("M1", 3, "True", "Mother"),
                               Line("M1", 4, "True", "Grandpa"),
                               Line("M2", 1, "Wrong", "Root"),
                               Line("M2", 2, "Wrong", "Father"),
                               Line("M2", 4, "Wrong", "Grandpa")};
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.item), PedigreeNotes(c.file, "", 2)) << c.item;
        EXPECT_EQ(ReadBytes(OutFile(c.file)), FileOf(expected)) << c.item;
    }
    EXPECT_TRUE(dialogs->Shown().empty());
}

// The rebuilt table lacks the parent and date columns, so the run fails right after its
// announcement. The queued press closes the single error box, the program is told to quit, and the
// earlier file keeps its bytes.
TEST_F(TreesTest, AFailedRunLeavesTheEarlierFileWhole) {
    db().Exec("DROP TABLE VantrelIndividual");
    db().Exec("CREATE TABLE VantrelIndividual (Id integer primary key, matchid varchar, personId varchar, "
              "given varchar, surname varchar)");
    FtdnaMatches({"M1"});
    db().Insert("VantrelIndividual", {"matchid", "personId", "given", "surname"},
                {{"M1", "p1", "Ann", "Root"}});
    Start();
    WriteBytes(OutFile("FTDNA_Trees.csv"), "earlier\n");
    dialogs->PressOkay();

    EXPECT_EQ(Run("FTDNATrees"), "Writing to FTDNA_Trees.csv " + eol() + kMayTakeAWhile + eol());
    EXPECT_TRUE(platform::QuitWasCalled());
    ASSERT_EQ(dialogs->Messages().size(), 1);
    EXPECT_TRUE(dialogs->Messages()[0].startsWith("An unexpected error has been encountered"));
    EXPECT_EQ(ReadBytes(OutFile("FTDNA_Trees.csv")), "earlier\n");
}

// A WITHOUT ROWID table keeps rows in primary-key order, so p2 is met before p5 even though it was
// stored after it. Ann is the root, her mother p3 is seq 3, and Late Stored is not written.
TEST_F(TreesTest, FtdnaTableWithoutRowIdsStillFindsTheFirstPersonOfAMatch) {
    db().Exec("DROP TABLE VantrelIndividual");
    db().Exec("CREATE TABLE VantrelIndividual (" + TreeFixture::kPersonColumns +
              ", PRIMARY KEY (personId)) WITHOUT ROWID");
    FtdnaMatches({"M1"});
    db().Insert("VantrelIndividual", {"matchid", "personId", "given", "surname", "fatherId", "motherId"},
                {{"M1", "p5", "Late", "Stored", "", ""},
                 {"M1", "p2", "Ann", "Root", "", "p3"},
                 {"M1", "p3", "Cat", "Ma", "", ""}});
    Start();
    EXPECT_EQ(Run("FTDNATrees"), PedigreeNotes("FTDNA_Trees.csv", "", 1));
    EXPECT_EQ(ReadBytes(OutFile("FTDNA_Trees.csv")),
              FileOf({kHeading, Line("M1", 1, "Ann", "Root"), Line("M1", 3, "Cat", "Ma")}));
    EXPECT_TRUE(dialogs->Shown().empty());
}

// Without an index on matchId, a key that no person carries must not cost a scan of the persons:
// a database with thousands of such keys would take minutes.
TEST_F(TreesTest, FtdnaKeysWithoutPersonsCostNoScanEach) {
    // Each of the 200 keys with one person is followed in the tree table by a key no person
    // carries, 400 keys in all.
    QStringList keys;
    QStringList expected{kHeading};
    for (int i = 0; i < 200; ++i) {
        const QString key = "M" + QString::number(i);
        keys << key << "none" + QString::number(i);
        TreeFixture::InsertPersons(db(), "VantrelIndividual", key, {{{}, "p" + key, "G" + key, "S", "", ""}});
        expected << Line(key, 1, "G" + key, "S");
    }
    FtdnaMatches(keys);
    // The trace starts before Start and is cleared after it, so only the export's own statements
    // are counted.
    StatementTrace trace;
    Start();
    trace.Clear();

    // Dots come at 100 and 200 trees written, which gives two.
    EXPECT_EQ(Run("FTDNATrees"), PedigreeNotes("FTDNA_Trees.csv", "..", 200));
    EXPECT_EQ(ReadBytes(OutFile("FTDNA_Trees.csv")), FileOf(expected));
    // A few passes over the 400 tree rows and 200 persons, not one over the persons for each key.
    EXPECT_LT(trace.FullScanSteps(), 3 * (400 + 200)) << trace.FullScanSteps();
    // Nothing of the run stays behind in the connection.
    EXPECT_TRUE(app().db->Query("SELECT name FROM sqlite_temp_master")->AfterLastRow());
}

// Without room for a temporary copy of the keys, the per-match statement finds every root.
TEST_F(TreesTest, FtdnaRootsWithoutRoomForTemporaryTables) {
    // Under rtrim, 'k1  ' and 'k1' compare equal, while letter case still counts.
    db().Exec("DROP TABLE VantrelIndividual");
    db().Exec(
        "CREATE TABLE VantrelIndividual (Id integer primary key, " +
        QString(TreeFixture::kPersonColumns).replace("matchid varchar", "matchid varchar collate rtrim") +
        ")");
    TreeFixture::InsertPersons(db(), "VantrelIndividual", "k1  ", {{1, "a", "Ann", "Root", "", "b"}});
    TreeFixture::InsertPersons(db(), "VantrelIndividual", "k1",
                               {{2, "e", "Eve", "Root", "", ""}, {3, "b", "Bea", "Ma", "", ""}});
    TreeFixture::InsertPersons(db(), "VantrelIndividual", "K2", {{4, "k", "Kim", "Root", "", ""}});
    // 'none' finds nobody. k1 matches rows 1 and 2 and takes row 1, Ann, whose mother b is Bea at
    // seq 3. k2 misses K2 by case, and 'K2 ' reaches K2 through its trailing blank. Each key is
    // written as the tree table stores it.
    FtdnaMatches({"none", "k1", "k2", "K2 "});
    StatementTrace trace;
    trace.RefuseTemporaryTables();
    Start();

    EXPECT_EQ(Run("FTDNATrees"), PedigreeNotes("FTDNA_Trees.csv", "", 2));
    EXPECT_EQ(ReadBytes(OutFile("FTDNA_Trees.csv")),
              FileOf({kHeading, Line("k1", 1, "Ann", "Root"), Line("k1", 3, "Bea", "Ma"),
                      Line("K2 ", 1, "Kim", "Root")}));
    EXPECT_TRUE(dialogs->Shown().empty());
}

// The Other export copies rows without walking parents. Seq is relid, and years come from the
// digits that start a date's last blank-separated token.
TEST_F(TreesTest, OtherWritesEveryStoredRowInQueryOrder) {
    db().Exec("CREATE TABLE Ancestry_matchTrees (Id integer primary key, matchid varchar, surname varchar, "
              "given varchar, birthdate varchar, deathdate varchar, birthplace varchar, deathplace varchar, "
              "relid varchar)");
    db().Insert(
        "Ancestry_matchTrees",
        {"matchid", "given", "surname", "birthdate", "deathdate", "birthplace", "deathplace", "relid"},
        {{"B", "<Private>", "Lee", "abt 1850", "1901 ", "York, England", "the \"Old\" Farm", "15"},
         {"A", "", "", "", "", "", "", "1"},
         {"B", "Jo,Ann", "Ray", "1850?", "12 Mar 1920", "", "", "3"},
         {"A", "Ann", "Ray", QVariant(), QVariant(), QVariant(), QVariant(), "1"}});
    Start();
    WriteBytes(OutFile("Other_Trees.csv"), "earlier\n");
    // No wait message and no dots; every stored row is counted.
    EXPECT_EQ(Run("OtherTrees"),
              "Writing to Other_Trees.csv " + eol() + "4 written" + eol() + "----------" + eol());
    // "abt 1850" and "1850?" give 1850 and "12 Mar 1920" gives 1920. "1901 " gives 0 because its
    // last token is empty after the trailing blank, and NULL gives 0. Fields with a comma or quote
    // are quoted with inner quotes doubled, and empty names still leave the single blank.
    EXPECT_EQ(
        ReadBytes(OutFile("Other_Trees.csv")),
        FileOf({kHeading, R"(B,15,<Private> Lee,<Private>,Lee,1850,"York, England",0,"the ""Old"" Farm")",
                R"(A,1, ,,,0,"",0,"")", R"(B,3,"Jo,Ann Ray","Jo,Ann",Ray,1850,"",1920,"")",
                R"(A,1,Ann Ray,Ann,Ray,0,"",0,"")"}));
}

// ------------------------------------------------------------------ FTDNA roots as SQLite compares keys

namespace {

// matchId is a raw SQL literal so that integers, reals, blobs, NULL and undecodable text can be
// stored. The given name shows which row became the root.
struct RootPerson {
    int id;
    QString matchId;           // an SQL literal
    QString given = QString(); // empty: "G" and the id
};

// The declarations are pasted into CREATE TABLE as they stand, and afterSql runs once all rows are
// in.
struct RootCase {
    std::string name;
    QString individualMatchId; // declaration of VantrelIndividual.matchid
    QString treeMatchId;       // declaration of VantrelTree.matchID
    QString extraColumns;      // user columns that take the names of the row id
    // Empty for the common persons and keys.
    std::vector<RootPerson> persons = {};
    QString keys = QString(); // SQL values of (matchID, source)
    QString afterSql = QString();
};

// Lets GoogleTest show a case by its name rather than by the bytes of the struct.
void PrintTo(const RootCase& c, std::ostream* os) {
    *os << c.name;
}

// Row ids out of order; user row-id columns, when there are any, count the other way.
const std::vector<RootPerson> kCommonPersons = {
    {90, "1001"},
    {10, "'1001'"},
    {50, "7"},
    {20, "'007'"},
    {30, "1.0"},
    {40, "'1.0'"},
    {60, "'abc'"},
    {15, "'ABC'"},
    {70, "'abc  '"},
    {80, "CAST(x'ff61' AS TEXT)"},
    {85, "CAST(x'fe61' AS TEXT)"},
    {25, "''"},
    {35, "NULL"},
    {45, "x'6162'"},
    {95, "'late'"},
    {55, "'late'"},
};

// Keys as text and as numbers, in other letter cases, with trailing blanks, undecodable, NULL, a
// prefix of a stored blob, a key nobody carries, a repeated 'ABC', and one Ancestry row that the
// export skips.
const QString kCommonKeys =
    "('1001', 'FTDNA'), (1001, 'FTDNA'), ('007', 'FTDNA'), ('7', 'FTDNA'), ('1.0', 'FTDNA'), (1, 'FTDNA'), "
    "('abc', 'FTDNA'), ('ABC', 'FTDNA'), ('abc ', 'FTDNA'), (CAST(x'ff61' AS TEXT), 'FTDNA'), "
    "(CAST(x'fe61' AS TEXT), 'FTDNA'), (NULL, 'FTDNA'), ('ab', 'FTDNA'), ('late', 'FTDNA'), "
    "('none', 'FTDNA'), ('ABC', 'FTDNA'), ('abc', 'Ancestry')";

// Reuses the TreesTest home and database; each case replaces VantrelTree and VantrelIndividual
// with its own declarations.
class FtdnaRootTest : public TreesTest, public ::testing::WithParamInterface<RootCase> {};

} // namespace

// Whatever the declared types, collations and indexes, each match gets the root that the per-match
// query "Select * from VantrelIndividual where matchId = ?" returns first for its key read as text.
TEST_P(FtdnaRootTest, IsTheFirstRowOfThePerMatchQuery) {
    const RootCase& c = GetParam();
    db().Exec("DROP TABLE VantrelIndividual");
    db().Exec("DROP TABLE VantrelTree");
    db().Exec("CREATE TABLE VantrelTree (Id integer primary key, name varchar, matchID " + c.treeMatchId +
              ", source varchar)");
    db().Exec("CREATE TABLE VantrelIndividual (Id integer primary key, matchid " + c.individualMatchId +
              ", surname varchar, given varchar, birthdate varchar, deathdate varchar, birthplace varchar, "
              "deathplace varchar, personId varchar, fatherId varchar, motherId varchar" +
              c.extraColumns + ")");
    for (const RootPerson& person : c.persons.empty() ? kCommonPersons : c.persons) {
        const QString id = QString::number(person.id);
        const QString given = person.given.isEmpty() ? "G" + id : person.given;
        QString columns = "Id, matchid, given, surname, fatherId, motherId";
        QString values = QString("%1, %2, '%3', 'S', '', ''").arg(id, person.matchId, given);
        // A user column named rowid, _rowid_ or oid gets 1000 minus the row id, so ordering by
        // that column would choose a different root. The blanks around each name keep "rowid" from
        // matching inside "_rowid_".
        for (const char* name : {"rowid", "_rowid_", "oid"})
            if (c.extraColumns.contains(QString(" ") + name + " ")) {
                columns += QString(", ") + name;
                values += QString(", %1").arg(1000 - person.id);
            }
        db().Exec("INSERT INTO VantrelIndividual (" + columns + ") VALUES (" + values + ")");
    }
    db().Exec("INSERT INTO VantrelTree (matchID, source) VALUES " +
              (c.keys.isEmpty() ? kCommonKeys : c.keys));
    if (!c.afterSql.isEmpty())
        db().Exec(c.afterSql);

    // The expectation comes from SQLite itself. Each FTDNA key, read as text in the order the tree
    // query returns it, is bound to the per-match query, and the given name of the first row
    // returned is the root.
    QStringList expected{kHeading};
    int roots = 0;
    for (const QByteArray& key :
         db().TextColumn("SELECT matchID FROM (Select * from VantrelTree where source='FTDNA')")) {
        const std::optional<QByteArray> given =
            db().FirstText("Select * from VantrelIndividual where matchId = ?", key, "given");
        if (!given)
            continue;
        ++roots;
        expected << Line(QString::fromUtf8(key), 1, QString::fromUtf8(*given), "S");
    }
    // Keeps the case from passing on empty ground: the common data must give the reference more
    // than three roots, and any other data at least one.
    ASSERT_GT(roots, c.persons.empty() ? 3 : 0);
    Start();

    EXPECT_EQ(Run("FTDNATrees"), PedigreeNotes("FTDNA_Trees.csv", "", roots));
    EXPECT_EQ(ReadBytes(OutFile("FTDNA_Trees.csv")), FileOf(expected));
    EXPECT_TRUE(dialogs->Shown().empty());
}

// Eighteen cases cross six matchid declarations of the person table with three collations, and six
// more vary the key column instead. The rest set collations on both sides, add user row-id
// columns, store blanks, or add indexes that change the order the per-match query walks.
std::vector<RootCase> RootCases() {
    std::vector<RootCase> cases;
    const std::pair<const char*, const char*> types[] = {{"Varchar", "varchar"}, {"Integer", "integer"},
                                                         {"Numeric", "numeric"}, {"Real", "real"},
                                                         {"None", ""},           {"Blob", "blob"}};
    const std::pair<const char*, const char*> collations[] = {
        {"Binary", ""}, {"Nocase", " collate nocase"}, {"Rtrim", " collate rtrim"}};
    for (const auto& [typeName, type] : types)
        for (const auto& [collationName, collation] : collations)
            cases.push_back(
                {std::string(typeName) + collationName, QString(type) + collation, "varchar", ""});
    for (const auto& [typeName, type] : types)
        cases.push_back({std::string("KeysDeclared") + typeName, "varchar", type, ""});
    cases.push_back({"KeysNocase", "varchar", "varchar collate nocase", ""});
    cases.push_back({"KeysRtrimRootsNocase", "varchar collate nocase", "varchar collate rtrim", ""});
    cases.push_back({"ColumnNamedRowid", "varchar", "varchar", ", rowid integer "});
    cases.push_back(
        {"ColumnsNamedRowidAndRowidAlias", "varchar", "varchar", ", rowid integer , _rowid_ integer "});
    cases.push_back({"EveryRowIdNameTaken", "varchar collate nocase", "varchar",
                     ", rowid integer , _rowid_ integer , oid integer "});
    // The first row stored differs from the key only in trailing blanks.
    cases.push_back({"RtrimKeyStoredWithBlanksFirst",
                     "varchar collate rtrim",
                     "varchar",
                     "",
                     {{1, "'k1  '", "Ann"}, {2, "'k1'", "Eve"}},
                     "('k1', 'FTDNA')"});
    // The per-match query walks the index, not the row ids.
    for (const auto& [collationName, collation] : collations)
        cases.push_back({std::string("IndexLedByMatchId") + collationName,
                         QString("varchar") + collation,
                         "varchar",
                         "",
                         {{1, "'k1'", "Zed"}, {2, "'k1'", "Abe"}, {3, "'k2'", "Kim"}},
                         "('k1', 'FTDNA'), ('k2', 'FTDNA'), ('k3', 'FTDNA')",
                         "CREATE INDEX ByMatchAndName ON VantrelIndividual (matchId, given)"});
    // Once a key is bound, SQLite may plan the statement again around a partial index whose
    // condition names a value, and walk that index rather than the table.
    const std::pair<const char*, const char*> partialIndexes[] = {
        {"PartialIndexLedByMatchId",
         "CREATE INDEX p1 ON VantrelIndividual (matchId, given) WHERE matchId = 'k'"},
        {"PartialIndexOnAnotherColumn", "CREATE INDEX p1 ON VantrelIndividual (given) WHERE matchId = 'k'"},
        {"PartialIndexWithAnOr",
         "CREATE INDEX p1 ON VantrelIndividual (given) WHERE matchId = 'k' OR given = 'none'"},
        // Every key implies this condition: the statement walks the index whatever the key.
        {"PartialIndexForEveryKey",
         "CREATE INDEX p1 ON VantrelIndividual (matchId, given) WHERE matchId IS NOT NULL"},
    };
    // Zed and Abe share the key k, Jay alone has j, and 'none' finds nobody.
    for (const auto& [name, index] : partialIndexes)
        cases.push_back({name,
                         "varchar",
                         "varchar",
                         "",
                         {{1, "'k'", "Zed"}, {2, "'k'", "Abe"}, {3, "'j'", "Jay"}},
                         "('k', 'FTDNA'), ('j', 'FTDNA'), ('none', 'FTDNA')",
                         index});
    return cases;
}

// Each case is named by its name field, which must be unique and made only of letters and digits.
INSTANTIATE_TEST_SUITE_P(DeclaredTypes, FtdnaRootTest, ::testing::ValuesIn(RootCases()),
                         [](const ::testing::TestParamInfo<RootCase>& info) { return info.param.name; });
