// Databases that are not databases, damaged, locked, read-only or of another schema. Each ends in
// the program's own path (a message, the retry question, nothing found or the unexpected-error
// message), never in a crash, and no output file is changed or left half-written.

#include "reliability/Reliability.h"

#include "export/MatchExportTest.h"
#include "support/FixtureDb.h"

#include "platform/Database.h"
#include "platform/Runtime.h"
#include "ui/Main.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <memory>
#include <random>
#include <string>

namespace {

using platform::DialogButton;
using Reliability::AllExports;
using Reliability::Differences;
using Reliability::TakePicture;

const QString kQuestion = QStringLiteral("Unable to open database.  Do you want to try again?");
const QString kUnexpected =
    QStringLiteral("An unexpected error has been encountered and the app needs to shut down.  "
                   "Insure that one of the files is not open in another app.");
const QString kOptionsRemoved = QStringLiteral("removed Documents/Corvane/VantrelOptions.txt");

QString eol() {
    return platform::EndOfLine();
}

QString unexpected(const QString& error) {
    return kUnexpected + eol() + eol() + error;
}

// Another program's connection holding an exclusive transaction until it is dropped.
std::shared_ptr<platform::Connection> lockExclusively(const QString& path) {
    auto other = std::make_shared<platform::Connection>();
    if (!other->Open(path))
        throw std::runtime_error("cannot open the database a second time");
    other->Execute(QStringLiteral("BEGIN EXCLUSIVE"));
    return other;
}

qint64 pageSize(const QString& path) {
    platform::Connection db;
    db.Open(path);
    return db.Query(QStringLiteral("PRAGMA page_size"))->Integer(0);
}

// Pages of a table's tree of the given kind ("leaf" or "internal"), in file order.
std::vector<qint64> pagesOf(const QString& path, const QString& table, const QString& kind) {
    platform::Connection db;
    db.Open(path);
    std::vector<qint64> pages;
    auto rows =
        db.Query(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = ? ORDER BY pageno"),
                 {table, kind});
    for (; !rows->AfterLastRow(); rows->MoveToNextRow())
        pages.push_back(rows->Integer(0));
    return pages;
}

void overwritePage(const QString& path, qint64 page, char fill) {
    const qint64 size = pageSize(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek((page - 1) * size));
    // A header byte that names no kind of page, then noise.
    QByteArray bytes(size, fill);
    bytes[0] = '\x7f';
    file.write(bytes);
}

void truncateTo(const QString& path, qint64 bytes) {
    ASSERT_TRUE(QFile::resize(path, bytes));
}

QByteArray noise(int bytes) {
    std::mt19937 random(8);
    QByteArray out(bytes, '\0');
    for (char& c : out)
        c = static_cast<char>(random() & 0xff);
    return out;
}

// Twenty thousand shared-match rows fill a few hundred pages of GM_ICW.
const QString kManyIcws = QStringLiteral(
    "INSERT INTO GM_ICW (kita, kitb, totalCM) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
    " WHERE i < 20000) SELECT printf('A%08d-long-enough-key', i), printf('B%08d-long-enough-key', i), i FROM "
    "n");

// Three hundred matches of each pedigree source, each a root with both parents, fill a few dozen
// pages of the tree tables and of their personId indexes.
const QStringList kManyTrees = {
    QStringLiteral("INSERT INTO VantrelTree (matchID, source) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                   "SELECT i + 1 FROM n WHERE i < 300) SELECT printf('M%04d', i), 'FTDNA' FROM n"),
    QStringLiteral(
        "INSERT INTO MH_Match (name, person_url, matchID) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
        "SELECT i + 1 FROM n WHERE i < 300) SELECT 'N', "
        "printf('https://www.myheritage.com/pedigree-tree-1234567%04d-00001/x', i), "
        "printf('H%04d', i) FROM n"),
    QStringLiteral("INSERT INTO VantrelIndividual (matchid, personId, fatherId, motherId, given, surname, "
                   "birthdate, deathdate, birthplace, deathplace) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                   "SELECT i + 1 FROM n WHERE i < 300), k(k) AS (VALUES (1), (2), (3)) "
                   "SELECT printf('M%04d', i), printf('P%04d-%d-long-enough-person-id', i, k), "
                   "CASE k WHEN 1 THEN printf('P%04d-2-long-enough-person-id', i) ELSE '' END, "
                   "CASE k WHEN 1 THEN printf('P%04d-3-long-enough-person-id', i) ELSE '' END, "
                   "printf('Given%080d', i), 'Surname', '1 Jan 1900', '', 'York', '' FROM n, k"),
    QStringLiteral("INSERT INTO MH_Ancestors (matchid, personId, fatherId, motherId, given, surname, "
                   "birthdate, deathdate, birthplace, deathplace) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                   "SELECT i + 1 FROM n WHERE i < 300), k(k) AS (VALUES (1), (2), (3)) "
                   "SELECT printf('H%04d', i), printf('%d234567%04d-00001', k, i), "
                   "CASE k WHEN 1 THEN printf('2234567%04d-00001', i) ELSE '' END, "
                   "CASE k WHEN 1 THEN printf('3234567%04d-00001', i) ELSE '' END, "
                   "printf('Given%080d', i), 'Surname', '1 Jan 1900', '', 'York', '' FROM n, k"),
};

// Noise over the leaf page in the middle of a table's or an index's tree.
void damageMiddleLeaf(const QString& path, const QString& name) {
    const std::vector<qint64> leaves = pagesOf(path, name, "leaf");
    ASSERT_GT(leaves.size(), 4u) << name.toStdString();
    overwritePage(path, leaves[leaves.size() / 2], '\xff');
}

class BadDatabaseTest : public MatchExportTest {
public:
    QString Native(const QString& path) const { return QDir::toNativeSeparators(path); }

    // Earlier output of every export, as a run before the fault left it.
    void WriteEarlierFiles() {
        QDir().mkpath(OutFolder());
        for (const auto& e : AllExports())
            WriteBytes(OutFile(QLatin1String(e.file)), QByteArray("earlier ") + e.file + "\r\n");
    }

    // The database as a first opening leaves it (every table), with `rows` added; the program is
    // then disconnected, so that the file can be damaged before it is opened again.
    void Build(const QStringList& fixture, const QStringList& rows) {
        Open(fixture, rows);
        app().db.reset();
        app().isConnected = false;
    }

    // The open event on the stored database; true when the program quit.
    bool Reopen() {
        return RunEntry([this] { app().Event_Open(); });
    }
};

// ------------------------------------------------------------------ files that do not open

struct OpeningCase {
    std::string name;
    // Leaves the bad database at the path; what it returns is held while the program opens it.
    std::function<std::shared_ptr<void>(BadDatabaseTest& test, const QString& path)> make;
    QString error;
    bool permissionsApply = false;
};

void PrintTo(const OpeningCase& c, std::ostream* os) {
    *os << c.name;
}

class OpeningFailureTest : public BadDatabaseTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningFailureTest, ShowsTheErrorThenTheRetryQuestionAndQuitLeavesEveryFile) {
    const OpeningCase& c = GetParam();
    std::unique_ptr<Reliability::PermissionsApply> permissions;
    if (c.permissionsApply) {
        permissions = std::make_unique<Reliability::PermissionsApply>();
        if (!permissions->Enforced())
            GTEST_SKIP() << "file permissions cannot be enforced here: "
                         << permissions->WhyNot().toStdString();
    }
    std::shared_ptr<void> held = c.make(*this, DbPath());
    WriteEarlierFiles();
    WriteOptions({"Vantrel.db", Native(DbPath()), Native(OutFolder())});
    const QString notesBefore = Notes();
    const Reliability::Picture before = TakePicture(Home());

    dialogs->PressOkay();                    // the opening's error
    dialogs->Press(DialogButton::Alternate); // "Quit"
    EXPECT_TRUE(Reopen());

    EXPECT_EQ(dialogs->Messages(), (QStringList{c.error, kQuestion}));
    EXPECT_EQ(Differences(before, TakePicture(Home())), QStringList{kOptionsRemoved});
    EXPECT_EQ(Notes(), notesBefore);
    EXPECT_FALSE(app().isConnected);
}

std::shared_ptr<void> writeText(BadDatabaseTest&, const QString& path) {
    WriteBytes(
        path,
        QByteArray("Relative Key 1,Relative Key 2,Total cMs,Segments,Largest Segment\r\n").repeated(200));
    return nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    BadDatabases, OpeningFailureTest,
    ::testing::Values(OpeningCase{"TextFile", writeText, "file is not a database"},
                      OpeningCase{"RandomBytes",
                                  [](BadDatabaseTest&, const QString& path) {
                                      WriteBytes(path, noise(64 * 1024));
                                      return std::shared_ptr<void>();
                                  },
                                  "file is not a database"},
                      // A true header followed by noise: the schema cannot be read.
                      OpeningCase{"HeaderThenNoise",
                                  [](BadDatabaseTest& t, const QString& path) {
                                      t.Build({}, {});
                                      QByteArray bytes = ReadBytes(path).left(100);
                                      bytes += noise(static_cast<int>(QFileInfo(path).size()) - 100);
                                      WriteBytes(path, bytes);
                                      return std::shared_ptr<void>();
                                  },
                                  "database disk image is malformed"},
                      // Half of the pages cut away: the header names more pages than the file holds.
                      OpeningCase{"TruncatedToHalf",
                                  [](BadDatabaseTest& t, const QString& path) {
                                      t.Build({}, {kManyIcws});
                                      truncateTo(path, QFileInfo(path).size() / 2 / pageSize(path) *
                                                           pageSize(path));
                                      return std::shared_ptr<void>();
                                  },
                                  "database disk image is malformed"},
                      OpeningCase{"LockedByAnotherProgram",
                                  [](BadDatabaseTest&, const QString& path) -> std::shared_ptr<void> {
                                      {
                                          FixtureDb db(path);
                                          db.Exec("CREATE TABLE Other (x)");
                                      }
                                      return lockExclusively(path);
                                  },
                                  "database is locked"},
                      // The tables cannot be added to a file the user may only read.
                      OpeningCase{"ReadOnlyWithoutTheTables",
                                  [](BadDatabaseTest&, const QString& path) {
                                      {
                                          FixtureDb db(path);
                                          db.Exec("CREATE TABLE Other (x)");
                                      }
                                      QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup |
                                                                      QFile::ReadOther);
                                      return std::shared_ptr<void>();
                                  },
                                  "attempt to write a readonly database", true}),
    [](const ::testing::TestParamInfo<OpeningCase>& info) { return info.param.name; });

// The other program finishes while the question is up: "Yes" opens the file.
class ReleasingDialogs : public ScriptedDialogs {
public:
    std::shared_ptr<platform::Connection> lock;
    platform::DialogButton ShowMessage(const platform::MessageBoxSpec& spec) override {
        if (spec.message == kQuestion && lock) {
            lock->Execute(QStringLiteral("COMMIT"));
            lock.reset();
        }
        return ScriptedDialogs::ShowMessage(spec);
    }
};

TEST_F(BadDatabaseTest, LockReleasedWhileTheQuestionIsUpOpensOnYes) {
    Build({}, {"INSERT INTO GM_ICW (kita, kitb, totalCM) VALUES ('A', 'B', 1)"});
    auto owned = std::make_unique<ReleasingDialogs>();
    ReleasingDialogs& releasing = *owned;
    platform::Dialogs::Install(std::move(owned));
    dialogs = &releasing;
    releasing.lock = lockExclusively(DbPath());
    releasing.PressOkay();
    releasing.Press(DialogButton::Action); // "Yes"
    EXPECT_FALSE(Reopen());
    EXPECT_EQ(releasing.Messages(), (QStringList{"database is locked", kQuestion}));
    EXPECT_TRUE(app().isConnected);
    Choose("GedMatchICWs");
    EXPECT_EQ(ReadBytes(OutFile("GedMatch_ICWs.csv")),
              Lines({"Relative Key 1,Relative Key 2,Total cMs,Segments,Largest Segment", "A,B,1.0,0,0.0"}));
}

// ------------------------------------------------------------------ files that open

// An empty file is an empty database: the tables are made and every export finds nothing. Only
// the two pedigree Trees files are emptied, as every run of theirs empties them.
TEST_F(BadDatabaseTest, EmptyFileOpensAndEveryExportFindsNothing) {
    WriteEarlierFiles();
    WriteBytes(DbPath(), QByteArray());
    StartWithDatabase(DbPath(), Native(OutFolder()));
    const Reliability::Picture before = TakePicture(OutFolder());
    for (const auto& e : AllExports()) {
        SCOPED_TRACE(e.item);
        EXPECT_TRUE(Choose(QLatin1String(e.item)).contains(QLatin1String(e.nothingFound)));
    }
    EXPECT_EQ(Differences(before, TakePicture(OutFolder())),
              (QStringList{"changed FTDNA_Trees.csv", "changed MyHeritage_Trees.csv"}));
    EXPECT_EQ(ReadBytes(OutFile("FTDNA_Trees.csv")), "");
    EXPECT_TRUE(dialogs->Shown().empty());
}

// A copy the user may only read still exports: opening only reads a file that has every table.
TEST_F(BadDatabaseTest, ReadOnlyFileWithItsTablesExportsAsUsual) {
    Build({}, {"INSERT INTO MH_ICW (id1, id2, totalCM, triSegments) VALUES ('A', 'B', 12.34, 3)"});
    Reliability::PermissionsApply permissions;
    if (!permissions.Enforced())
        GTEST_SKIP() << "file permissions cannot be enforced here: " << permissions.WhyNot().toStdString();
    QFile::setPermissions(DbPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray database = ReadBytes(DbPath());
    EXPECT_FALSE(Reopen());
    ASSERT_TRUE(app().isConnected);
    Choose("MyHeritageICWs");
    EXPECT_EQ(ReadBytes(OutFile("MyHeritage_ICWs.csv")),
              Lines({"Relative Key 1,Relative Key 2,Total cMs,Segments,Largest Segment", "A,B,12.3,3,0.0"}));
    EXPECT_EQ(ReadBytes(DbPath()), database);
    EXPECT_TRUE(dialogs->Shown().empty());
}

// Tables of a newer product: more columns, in another order. The columns are found by name, so
// the lines are those of the usual schema.
TEST_F(BadDatabaseTest, NewerSchemaWithMoreColumnsWritesTheSameLines) {
    Build(
        {"CREATE TABLE MH_Match (Id integer primary key, addedFirst varchar, largestCM float, name varchar,"
         " matchid varchar, testid varchar, totalCM float, gender varchar, num_segments integer,"
         " tree_url varchar, manager varchar, person_url varchar, addedLast blob)",
         "CREATE TABLE MH_Chromo (Id integer primary key, snps integer, cm float, end integer,"
         " start integer, chromosome integer, guid2 varchar, guid1 varchar, extra1 varchar, extra2 float)",
         "CREATE TABLE Ancestry_ICW (Id integer primary key, numSharedSegments integer, icwid varchar,"
         " matchid varchar, sharedCentimorgans float, newer varchar)",
         "CREATE TABLE Ancestry_matchTrees (Id integer primary key, newer varchar, relid varchar,"
         " deathplace varchar, birthplace varchar, deathdate varchar, birthdate varchar, given varchar,"
         " surname varchar, matchid varchar)"},
        {"INSERT INTO MH_Match (addedFirst, largestCM, name, matchid, testid, totalCM, gender, num_segments,"
         " tree_url, manager, addedLast) VALUES ('x', 20.04, 'ann lee', 'M1', 'T1', 55.56, 'female', 4,"
         " 'http://t', 'bob', X'00ff')",
         "INSERT INTO MH_Chromo (snps, cm, end, start, chromosome, guid2, guid1, extra1, extra2)"
         " VALUES (900, 7.26, 2000, 1000, 3, 'G2', 'G1', 'e', 1.5)",
         "INSERT INTO Ancestry_ICW (numSharedSegments, icwid, matchid, sharedCentimorgans, newer)"
         " VALUES (2, 'I1', 'M1', 33.33, 'n')",
         "INSERT INTO Ancestry_matchTrees (newer, relid, deathplace, birthplace, deathdate, birthdate, given,"
         " surname, matchid) VALUES ('n', '5', 'Kent', 'York, UK', '1901', 'abt 1850', 'Ann', 'Lee', 'M1')"});
    EXPECT_FALSE(Reopen());
    ASSERT_TRUE(app().isConnected);
    for (const char* item : {"MyHeritageRelatives", "MyHeritageSegments", "OtherICWs", "OtherTrees"})
        Choose(item);
    EXPECT_EQ(ReadBytes(OutFile("MyHeritage_Relatives.csv")).split('\n').value(1).trimmed(),
              "T1,M1,Ann Lee,Bob,F,,,,,55.6,4,20.0,http://t,,,,,");
    EXPECT_EQ(ReadBytes(OutFile("MyHeritage_Segments.csv")).split('\n').value(1).trimmed(),
              "G1,G2,3,1000,2000,7.3,900");
    EXPECT_EQ(ReadBytes(OutFile("Other_ICWs.csv")).split('\n').value(1).trimmed(), "M1,I1,33.3,2,0.0");
    EXPECT_EQ(ReadBytes(OutFile("Other_Trees.csv")).split('\n').value(1).trimmed(),
              "M1,5,Ann Lee,Ann,Lee,1850,\"York, UK\",1901,\"Kent\"");
    EXPECT_TRUE(dialogs->Shown().empty());
}

// ------------------------------------------------------------------ faults that show in an export

struct ExportFault {
    std::string name;
    QStringList fixture; // tables made before the first opening
    QStringList rows;    // statements run after it
    // Damages the file while the program is disconnected (may be empty).
    std::function<void(const QString& path)> damage;
    // Held while the export runs (may be empty).
    std::function<std::shared_ptr<void>(const QString& path)> during;
    QString item;
    QStringList messages;
    bool quits;
    QString notes; // what the export appends, as a pattern
};

void PrintTo(const ExportFault& c, std::ostream* os) {
    *os << c.name;
}

class ExportFaultTest : public BadDatabaseTest, public ::testing::WithParamInterface<ExportFault> {};

TEST_P(ExportFaultTest, EndsInItsPathAndLeavesEveryOutputFile) {
    const ExportFault& c = GetParam();
    Build(c.fixture, c.rows);
    if (c.damage)
        c.damage(DbPath());
    EXPECT_FALSE(Reopen());
    ASSERT_TRUE(app().isConnected);
    ASSERT_TRUE(dialogs->Shown().empty());
    WriteEarlierFiles();
    std::shared_ptr<void> held = c.during ? c.during(DbPath()) : nullptr;
    const Reliability::Picture before = TakePicture(Home());
    for (qsizetype i = 0; i < c.messages.size(); ++i)
        dialogs->PressOkay();

    const QString notes = Choose(c.item);

    EXPECT_EQ(dialogs->Messages(), c.messages);
    EXPECT_EQ(platform::QuitWasCalled(), c.quits);
    EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(c.notes)).match(notes).hasMatch())
        << notes.toStdString();
    EXPECT_EQ(Differences(before, TakePicture(Home())),
              c.quits ? QStringList{kOptionsRemoved} : QStringList{});
}

QString writing(const char* file) {
    return QRegularExpression::escape(QStringLiteral("Writing to %1 ").arg(QLatin1String(file)) + eol());
}

QString pedigreeNotice() {
    return QRegularExpression::escape(
        "May take a while to process as the ahnentafels need to be constructed" + eol());
}

QString nothingFound(const char* file, const char* message) {
    return writing(file) + QRegularExpression::escape(QLatin1String(message) + eol() + "----------" + eol());
}

std::vector<ExportFault> ExportFaults() {
    const QString malformed = QStringLiteral("database disk image is malformed");
    std::vector<ExportFault> faults = {
        // The one page of a small table is noise: its query fails at once.
        {"TablePageCorrupted",
         {},
         {"INSERT INTO MH_Match (testid, matchid, name) VALUES ('T', 'M1', 'Ann'), ('T', 'M2', 'Bob')"},
         [](const QString& path) {
             platform::Connection db;
             db.Open(path);
             const qint64 root =
                 db.Query("SELECT rootpage FROM sqlite_master WHERE name = 'MH_Match'")->Integer(0);
             db.Close();
             overwritePage(path, root, 'x');
         },
         {},
         "MyHeritageRelatives",
         {"App.GetData Database Error: " + malformed},
         false,
         nothingFound("MyHeritage_Relatives.csv", "No MyHeritage Relatives found")},
        // A page in the middle of a large table is noise: reading fails part-way.
        {"LeafPageCorruptedPartWay",
         {},
         {kManyIcws},
         [](const QString& path) {
             const std::vector<qint64> leaves = pagesOf(path, "GM_ICW", "leaf");
             ASSERT_GT(leaves.size(), 10u);
             overwritePage(path, leaves[leaves.size() / 2], '\xff');
         },
         {},
         "GedMatchICWs",
         {unexpected(malformed)},
         true,
         writing("GedMatch_ICWs.csv") + "\\.+"},
        // Another program writes to the database while the export asks for its rows.
        {"LockedDuringTheExport",
         {},
         {"INSERT INTO GM_ICW (kita, kitb, totalCM) VALUES ('A', 'B', 1)"},
         {},
         [](const QString& path) { return lockExclusively(path); },
         "GedMatchICWs",
         {"App.GetData Database Error: database is locked"},
         false,
         nothingFound("GedMatch_ICWs.csv", "No GedMatch ICWs found")},
        // The pedigree Trees file is made before its query; a query that failed keeps the earlier one.
        {"TreesLockedDuringTheExport",
         {},
         {"INSERT INTO VantrelTree (matchID, source) VALUES ('M1', 'FTDNA')"},
         {},
         [](const QString& path) { return lockExclusively(path); },
         "FTDNATrees",
         {"App.GetData Database Error: database is locked"},
         false,
         writing("FTDNA_Trees.csv") +
             QRegularExpression::escape(
                 "May take a while to process as the ahnentafels need to be constructed" + eol() +
                 "No FTDNA Trees found" + eol() + "----------" + eol())},
        // Tables of an older product that lack a column an export reads.
        {"RelativesColumnMissing",
         {"CREATE TABLE MH_Match (Id integer primary key, testid varchar, matchid varchar, name varchar,"
          " manager varchar, gender varchar, totalCM float, num_segments integer, tree_url varchar)"},
         {"INSERT INTO MH_Match (testid, matchid, name) VALUES ('T', 'M', 'Ann')"},
         {},
         {},
         "MyHeritageRelatives",
         {unexpected("Column \"largestCM\" not found")},
         true,
         writing("MyHeritage_Relatives.csv")},
        {"SegmentsColumnMissing",
         {"CREATE TABLE GM_Segment (Id integer primary key, kita varchar, kitb varchar, chromosome integer,"
          " cm float, p1 integer, p2 integer)"},
         {"INSERT INTO GM_Segment (kita, kitb, chromosome) VALUES ('A', 'B', 1)"},
         {},
         {},
         "GedMatchSegments",
         {unexpected("Column \"snps\" not found")},
         true,
         writing("GedMatch_Segments.csv")},
        {"PedigreeColumnMissing",
         {"CREATE TABLE VantrelIndividual (Id integer primary key, matchid varchar, surname varchar,"
          " given varchar, birthdate varchar, deathdate varchar, birthplace varchar, personId varchar,"
          " fatherId varchar, motherId varchar)"},
         {"INSERT INTO VantrelTree (matchID, source) VALUES ('M1', 'FTDNA')",
          "INSERT INTO VantrelIndividual (matchid, given, personId) VALUES ('M1', 'Ann', 'P1')"},
         {},
         {},
         "FTDNATrees",
         {unexpected("Column \"deathplace\" not found")},
         true,
         writing("FTDNA_Trees.csv") +
             QRegularExpression::escape(
                 "May take a while to process as the ahnentafels need to be constructed" + eol())},
        {"StoredTreesColumnMissing",
         {"CREATE TABLE Ancestry_matchTrees (Id integer primary key, matchid varchar, surname varchar,"
          " given varchar, birthdate varchar, deathdate varchar, birthplace varchar, deathplace varchar)"},
         {"INSERT INTO Ancestry_matchTrees (matchid, given) VALUES ('M1', 'Ann')"},
         {},
         {},
         "OtherTrees",
         {unexpected("Column \"relid\" not found")},
         true,
         writing("Other_Trees.csv")},
    };
    // A damaged index or table of the tree persons: the first lookup that fails ends the run, so
    // that a cut-down file never replaces a good one.
    const struct {
        const char* name;
        const char* damaged; // the table or index whose middle leaf page is noise
        const char* item;
        const char* file;
    } damagedTrees[] = {
        {"PedigreeIndexDamaged", "IDX_VantrelIndividual_PersonId", "FTDNATrees", "FTDNA_Trees.csv"},
        {"PedigreeTablePagesDamaged", "VantrelIndividual", "FTDNATrees", "FTDNA_Trees.csv"},
        {"MyHeritageIndexDamaged", "IDX_MH_Ancestors_PersonId", "MyHeritageTrees", "MyHeritage_Trees.csv"},
        {"MyHeritageTablePagesDamaged", "MH_Ancestors", "MyHeritageTrees", "MyHeritage_Trees.csv"},
    };
    for (const auto& d : damagedTrees) {
        const QString damaged = QString::fromLatin1(d.damaged);
        faults.push_back({d.name,
                          {},
                          kManyTrees,
                          [damaged](const QString& path) { damageMiddleLeaf(path, damaged); },
                          {},
                          d.item,
                          {unexpected(malformed)},
                          true,
                          writing(d.file) + pedigreeNotice() + "\\.*"});
    }
    return faults;
}

INSTANTIATE_TEST_SUITE_P(BadDatabases, ExportFaultTest, ::testing::ValuesIn(ExportFaults()),
                         [](const ::testing::TestParamInfo<ExportFault>& info) { return info.param.name; });

} // namespace
