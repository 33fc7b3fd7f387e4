/*
 * Tests the app's query and execute helpers against a database whose GM_ICW table holds two rows
 * made in SetUp. Rows come back through a cursor, and an empty result or a failure both give
 * nothing. Values are bound rather than pasted into the SQL. Each failure is shown once, as a
 * message naming the operation.
 */
#include "support/AppTest.h"
#include "support/FixtureDb.h"

#include "platform/Runtime.h"

class QueryTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        UseRecordingWindow();
        const QString path = Home() + "/Vantrel.db";
        {
            FixtureDb db(path);
            db.Exec("CREATE TABLE GM_ICW (kita varchar, kitb varchar, totalCM float)");
            db.Insert("GM_ICW", {"kita", "kitb", "totalCM"}, {{"A", "B", 1.5}, {"A", "C", 2.0}});
        }
        StartWithDatabase(path);
    }
};

TEST_F(QueryTest, GetDataReturnsRowsOrNothing) {
    auto rows = app().GetData("Select * from GM_ICW order by kitb");
    ASSERT_TRUE(rows);
    // Column names match without regard to case: KITB and kitb read the same column.
    EXPECT_EQ(rows->Text("KITB"), "B");
    rows->MoveToNextRow();
    EXPECT_EQ(rows->Text("kitb"), "C");
    rows->MoveToNextRow();
    EXPECT_TRUE(rows->AfterLastRow());

    // A query that finds no rows gives an empty result, just as a failure does, but shows no
    // message.
    EXPECT_FALSE(app().GetData("Select * from GM_Kit")) << "empty table";
    // The text matches no kita value because it is bound as a value; spliced into the SQL it would
    // instead select every row.
    EXPECT_FALSE(app().GetData("Select * from GM_ICW where kita = ?", {"\" or 1=1 --"}))
        << "values are bound";
    EXPECT_TRUE(app().GetData("Select * from GM_ICW where kita = ?", {"A"}));
    EXPECT_TRUE(dialogs->Shown().empty());
}

TEST_F(QueryTest, NotConnectedOrClosingRunsNoQueryAndShowsNothing) {
    // With no connection, or while closing, GetData returns nothing without running the query, so
    // even a missing table shows no error.
    app().isConnected = false;
    EXPECT_FALSE(app().GetData("Select * from no_such_table"));
    app().isConnected = true;
    app().isClosing = true;
    EXPECT_FALSE(app().GetData("Select * from no_such_table"));
    EXPECT_TRUE(dialogs->Shown().empty());
}

TEST_F(QueryTest, FailuresAreReportedOnceWithTheOperationsName) {
    dialogs->PressOkay();
    EXPECT_FALSE(app().GetData("Select * from no_such_table"));
    dialogs->PressOkay();
    EXPECT_FALSE(app().dbExecute("Update nowhere set a = 1"));
    EXPECT_TRUE(app().dbExecute("PRAGMA optimize"));
    EXPECT_EQ(dialogs->Messages(), (QStringList{"App.GetData Database Error: no such table: no_such_table",
                                                "dbExecute Database Error: no such table: nowhere"}));
    // A database error is reported but does not quit the app.
    EXPECT_FALSE(platform::QuitWasCalled());
}

TEST_F(QueryTest, ExecuteWithoutAnOpenDatabaseReportsIt) {
    app().db->Close(); // the connection is there, its database is not
    dialogs->PressOkay();
    EXPECT_FALSE(app().dbExecute("PRAGMA optimize"));
    // With the connection object itself gone, dbExecute reports the same not-open message as with
    // a closed one.
    app().db.reset();
    dialogs->PressOkay();
    EXPECT_FALSE(app().dbExecute("PRAGMA optimize"));
    EXPECT_EQ(dialogs->Messages(), (QStringList{"dbExecute Database Error: database is not open",
                                                "dbExecute Database Error: database is not open"}));
}

TEST_F(QueryTest, TildeInAnErrorTextBecomesALineBreak) {
    dialogs->PressOkay();
    // The quoted table name puts a tilde into SQLite's error text, and the shown message has a
    // platform line break in its place.
    EXPECT_FALSE(app().GetData("Select * from \"a~b\""));
    EXPECT_EQ(dialogs->Messages(),
              QStringList{"App.GetData Database Error: no such table: a" + platform::EndOfLine() + "b"});
}

TEST_F(QueryTest, RemoveQuotesStripsDoubleQuotesFromMatchingRowsOnly) {
    FixtureDb more(Home() + "/unused.db");
    app().dbExecute("Insert into GM_ICW (kita, kitb) values ('Q\"1\"', 'x')");
    // Only the Q"1" row contains double quotes; the two A rows pass unchanged, so the sorted
    // result reads A, A, Q1.
    app().RemoveQuotes("GM_ICW", "kita");
    auto rows = app().GetData("Select kita from GM_ICW order by kita");
    QStringList values;
    for (; !rows->AfterLastRow(); rows->MoveToNextRow())
        values << rows->Text(0);
    EXPECT_EQ(values, (QStringList{"A", "A", "Q1"}));
}
