/*
 * Tests how opening a database brings its schema up to date. Missing tables and indexes are
 * created in a fixed order, and missing columns are added to existing tables with the types listed
 * for them. A second opening changes nothing. The first failing statement stops the rest and is
 * the only message shown. The expected order comes from SchemaStatements.txt beside this source,
 * and StatementTrace records what an opening actually ran so the two can be compared.
 */
#include "support/AppTest.h"
#include "support/FixtureDb.h"

#include "reliability/Reliability.h"

#include "platform/Database.h"
#include "ui/Main.h"
#include "ui/StatementTrace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The twenty tables in the order an empty database receives them, which is their rowid order in
// sqlite_master.
const QStringList kTables = {"MeAnd23W_ICW",
                             "GM_Match",
                             "GM_Kit",
                             "GM_ICW",
                             "GM_Segment",
                             "MeAnd23W_FIANew",
                             "MH_ICW",
                             "MH_Ancestors",
                             "VantrelTree",
                             "VantrelIndividual",
                             "FTDNA_ICW2",
                             "FTDNA_Chromo2",
                             "FTDNA_Matches2",
                             "MH_Chromo",
                             "MH_Match",
                             "Ancestry_ICW",
                             "Ancestry_matchTrees",
                             "Ancestry_matchGroups",
                             "Ancestry_MatchProfile",
                             "MeAnd23W_Relatives"};

// Reads the first column of each row into a list, in the order the query returns them.
QStringList column(platform::Connection& db, const QString& sql) {
    QStringList out;
    auto rows = db.Query(sql);
    while (!rows->AfterLastRow()) {
        out << rows->Text(0);
        rows->MoveToNextRow();
    }
    return out;
}

// The declared type as written in the statement that made the column.
QString declaredType(platform::Connection& db, const QString& table, const QString& name) {
    auto rows = db.Query("select sql from sqlite_master where name = ?", {table});
    const QString sql = rows->Text(0);
    // Matches the column name after an opening parenthesis or a comma and captures the next word;
    // for "(kita varchar, kitb varchar, totalCM Integer)" and totalCM it captures Integer.
    const QRegularExpression re("[(,]\\s*" + name + "\\s+(\\w+)");
    const auto m = re.match(sql);
    return m.hasMatch() ? m.captured(1) : QString("<none>");
}

// Three tables made before the columns added to them existed.
void makeTablesWithoutAddedColumns(FixtureDb& db) {
    db.Exec("CREATE TABLE GM_ICW (kita varchar, kitb varchar)");
    db.Exec("CREATE TABLE Ancestry_ICW (Id integer primary key, matchid varchar, icwid varchar)");
    db.Exec(
        "CREATE TABLE Ancestry_matchGroups (Id integer primary key, testGuid varchar, matchGuid varchar)");
}

// Every statement an opening ran, in order, on a database made by makeTablesWithoutAddedColumns,
// as recorded from a build known to be right.
QStringList recordedOpening() {
    // The path comes from __FILE__, fixed when the test is compiled, so the file is read from
    // beside this source wherever the test runs.
    QFile file(QFileInfo(QString::fromUtf8(__FILE__)).absoluteDir().filePath("SchemaStatements.txt"));
    // A missing file yields one marker line naming the path, so the comparison fails with that
    // name visible.
    if (!file.open(QIODevice::ReadOnly))
        return {"<missing " + file.fileName() + ">"};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    // Drops the empty element left after the file's final newline so the list holds one entry per
    // statement.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class SchemaTest : public AppTest {
protected:
    QString dbPath() const { return Home() + "/Vantrel.db"; }
};

TEST_F(SchemaTest, EmptyDatabaseGetsEveryTableAndIndex) {
    { FixtureDb db(dbPath()); }
    StartWithDatabase(dbPath());
    platform::Connection check;
    ASSERT_TRUE(check.Open(dbPath()));
    // Ordering by rowid lists the tables in the order they were created.
    QStringList tables = column(
        check,
        "select name from sqlite_master where type='table' and name not like 'sqlite_%' order by rowid");
    EXPECT_EQ(tables, kTables);
    EXPECT_EQ(column(check, "select name from sqlite_master where type='index' order by name"),
              (QStringList{"IDX_Ancestry_MatchProfile_matchGuid", "IDX_MH_Ancestors_PersonId",
                           "IDX_VantrelIndividual_PersonId"}));
    // The stored SQL is the app's own statement text, including its comma spacing and the space
    // before the closing parenthesis.
    EXPECT_EQ(column(check, "select sql from sqlite_master where name='GM_ICW'"),
              QStringList{"CREATE TABLE GM_ICW (kita varchar,kitb varchar,totalCM float )"});
    EXPECT_EQ(
        column(check, "select sql from sqlite_master where name='MeAnd23W_ICW'"),
        QStringList{"CREATE TABLE MeAnd23W_ICW (Id integer primary key autoincrement not null,id1 varchar,"
                    "id2 varchar,totalCM float,percent_shared float,GF_Sync varchar )"});
    // Only column counts are checked for these wider tables.
    EXPECT_EQ(column(check, "select count(*) from pragma_table_info('VantrelIndividual')"),
              QStringList{"21"});
    EXPECT_EQ(column(check, "select count(*) from pragma_table_info('FTDNA_Matches2')"), QStringList{"42"});
    EXPECT_EQ(column(check, "select count(*) from pragma_table_info('Ancestry_matchGroups')"),
              QStringList{"36"});
    EXPECT_EQ(column(check, "select count(*) from pragma_table_info('MeAnd23W_Relatives')"),
              QStringList{"40"});
    EXPECT_EQ(column(check, "select count(*) from pragma_table_info('MH_Match')"), QStringList{"38"});
    EXPECT_TRUE(dialogs->Shown().empty());
}

TEST_F(SchemaTest, PartialDatabaseGetsOnlyWhatIsMissing) {
    {
        FixtureDb db(dbPath());
        makeTablesWithoutAddedColumns(db);
        db.Insert("GM_ICW", {"kita", "kitb"}, {{"A1", "B1"}});
    }
    StartWithDatabase(dbPath());
    platform::Connection check;
    ASSERT_TRUE(check.Open(dbPath()));
    // An added totalCM is declared Integer, while a new GM_ICW declares it float, so added columns
    // carry their own listed types.
    EXPECT_EQ(declaredType(check, "GM_ICW", "totalCM"), "Integer");
    EXPECT_EQ(declaredType(check, "Ancestry_ICW", "sharedCentimorgans"), "float");
    EXPECT_EQ(declaredType(check, "Ancestry_ICW", "numSharedSegments"), "integer");
    EXPECT_EQ(declaredType(check, "Ancestry_matchGroups", "longestSegmentCentimorgans"), "float");
    EXPECT_EQ(declaredType(check, "Ancestry_matchGroups", "subjectGender"), "varchar");
    // Other listed columns of an existing table are never added.
    EXPECT_EQ(declaredType(check, "Ancestry_ICW", "created_date"), "<none>");
    // The row inserted before opening survives, so columns were added in place rather than the
    // table being rebuilt.
    EXPECT_EQ(column(check, "select kita || kitb from GM_ICW"), QStringList{"A1B1"});
}

TEST_F(SchemaTest, SecondOpeningChangesNothing) {
    { FixtureDb db(dbPath()); }
    StartWithDatabase(dbPath());
    platform::Connection check;
    ASSERT_TRUE(check.Open(dbPath()));
    // The schema text is captured and the test's own connection closed before the second opening.
    const QStringList before = column(check, "select sql from sqlite_master order by name");
    check.Close();
    EXPECT_TRUE(app().OpenDatabase());
    ASSERT_TRUE(check.Open(dbPath()));
    EXPECT_EQ(column(check, "select sql from sqlite_master order by name"), before);
    // Each successful opening appends the help notes once, so two openings give two copies of the
    // prompt.
    EXPECT_EQ(NotesAfterHelp().count("Select export option from top menu"), 2);
}

TEST_F(SchemaTest, FailedSchemaStatementShowsItsTextAloneAndChangesNothingOnScreen) {
    // A view named like a table makes the index statement on it fail.
    {
        FixtureDb db(dbPath());
        db.Exec("CREATE VIEW MH_Ancestors AS SELECT 1 AS personId");
    }
    // The three lines are the database name, its path and an empty output folder.
    WriteOptions({"Vantrel.db", QDir::toNativeSeparators(dbPath()), ""});
    EXPECT_FALSE(RunEntry([this] {
        app().InitializeApp();
        app().LoadOptions();
        app().GetDBFileLocation();
    }));
    dialogs->PressOkay();
    // OpenDatabase is called on its own after the entry steps, so its failure shows only the
    // schema error and leaves the title, footer and notes untouched.
    EXPECT_FALSE(app().OpenDatabase());
    EXPECT_EQ(dialogs->Messages(), QStringList{"views may not be indexed"});
    EXPECT_TRUE(app().isConnected) << "set as soon as the connection is open; the caller overwrites it";
    EXPECT_TRUE(Main::Instance().Title().isEmpty());
    EXPECT_EQ(Main::Instance().VersionFooter().Text(), "Version");
    EXPECT_EQ(NotesAfterHelp(), "");
}

TEST_F(SchemaTest, ReadOnlyDatabaseWithEverythingInPlaceStillOpens) {
    { FixtureDb db(dbPath()); }
    StartWithDatabase(dbPath());
    // The window and the app's connection are released so that the opening below starts with the
    // file closed.
    Main::DestroyInstance();
    app().db.reset();
    Reliability::PermissionsApply permissions;
    // Where permission bits cannot be enforced a read-only check proves nothing, so the test is
    // skipped with the reason.
    if (!permissions.Enforced())
        GTEST_SKIP() << "file permissions cannot be enforced here: " << permissions.WhyNot().toStdString();
    QFile::setPermissions(dbPath(), QFile::ReadOwner);
    // With the schema completed by the first opening, the read-only file still opens and no dialog
    // is shown.
    EXPECT_TRUE(app().OpenDatabase());
    EXPECT_TRUE(dialogs->Shown().empty());
}

TEST_F(SchemaTest, OpeningRunsTheRecordedStatementsInOrder) {
    {
        FixtureDb db(dbPath());
        makeTablesWithoutAddedColumns(db);
    }
    // The trace exists before the start, so it records every statement that the opening runs.
    StatementTrace trace;
    StartWithDatabase(dbPath());
    EXPECT_EQ(trace.Statements(), recordedOpening());
}

// One way to make an opening fail, with the statement where it should stop and the single message
// expected.
struct SchemaFailure {
    const char* what;
    const char* setup;         // run on the database after makeTablesWithoutAddedColumns
    const char* refusedPragma; // or null
    const char* failing;       // the start of the recorded statement that fails
    const char* message;
};

void PrintTo(const SchemaFailure& c, std::ostream* os) {
    *os << c.what;
}

class SchemaFailureTest : public SchemaTest, public ::testing::WithParamInterface<SchemaFailure> {};

TEST_P(SchemaFailureTest, ShowsTheErrorAndRunsNothingAfterIt) {
    const SchemaFailure& c = GetParam();
    {
        FixtureDb db(dbPath());
        makeTablesWithoutAddedColumns(db);
        // An empty setup string means nothing extra is run.
        if (*c.setup)
            db.Exec(c.setup);
    }
    WriteOptions({"Vantrel.db", QDir::toNativeSeparators(dbPath()), ""});
    ASSERT_FALSE(RunEntry([this] {
        app().InitializeApp();
        app().LoadOptions();
        app().GetDBFileLocation();
    }));
    // The trace starts only after the entry steps, so it holds the statements of OpenDatabase
    // alone.
    StatementTrace trace;
    if (c.refusedPragma)
        trace.RefusePragma(c.refusedPragma);
    dialogs->PressOkay();

    EXPECT_FALSE(app().OpenDatabase());

    EXPECT_EQ(dialogs->Messages(), QStringList{c.message});
    const QStringList recorded = recordedOpening();
    qsizetype failing = 0;
    while (failing < recorded.size() && !recorded[failing].startsWith(c.failing))
        ++failing;
    // A failing text absent from the recording leaves the index equal to the size and stops the
    // test here.
    ASSERT_LT(failing, recorded.size()) << c.failing;
    // A statement that fails to compile is never traced, so what ran is what came before it.
    EXPECT_EQ(trace.Statements(), recorded.mid(0, failing));
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, SchemaFailureTest,
    ::testing::Values(
        SchemaFailure{"Pragma", "", "page_size", "PRAGMA page_size", "not authorized"},
        SchemaFailure{"CreateTable", "CREATE TABLE other (x integer); CREATE INDEX GM_Kit ON other (x)",
                      nullptr, "CREATE TABLE if not exists GM_Kit ",
                      "there is already an index named GM_Kit"},
        // The second column of the table is not tried once the first failed.
        SchemaFailure{
            "AddColumn",
            "DROP TABLE Ancestry_matchGroups; CREATE VIEW Ancestry_matchGroups AS SELECT 1 AS testGuid",
            nullptr, "Alter Table Ancestry_matchGroups Add Column longestSegmentCentimorgans",
            "Cannot add a column to a view"},
        SchemaFailure{"CreateIndex", "CREATE VIEW VantrelIndividual AS SELECT 1 AS personId", nullptr,
                      "create index if not exists IDX_VantrelIndividual_PersonId",
                      "views may not be indexed"}),
    [](const auto& info) { return std::string(info.param.what); });
