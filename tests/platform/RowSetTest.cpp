/*
 * Tests platform::Connection, Statement and RowSet on SQLite files that FixtureDb builds: how a
 * stored value reads as text, integer, real and boolean, how column names resolve, what invalid
 * UTF-8 gives, which calls raise DatabaseError or ColumnNotFound, and how a row set behaves once
 * it is past its rows or its statement is finalized. Each test fills the file in an inner block,
 * so the FixtureDb is gone before the Connection opens the same path.
 */
#include "support/FixtureDb.h"
#include "support/QtPrinters.h"

#include "platform/Database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// One stored value and what Text, Integer, Real and Boolean must read from it; what names the case
// in failure messages.
struct Reading {
    const char* what;
    QVariant stored;
    QString text;
    std::int64_t integer;
    double real;
    bool boolean;
};

// Each test gets a fresh temporary folder, removed with the fixture, and path() names the database
// inside it.
class RowSetTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.path() + "/r.db"; }
};

} // namespace

TEST_F(RowSetTest, ReadingsFollowSQLiteConversions) {
    const std::int64_t big = std::numeric_limits<std::int64_t>::max();
    const QString nbspTrue = QString::fromUtf8("\u00A0true\u00A0");
    const QString emTrue = QString::fromUtf8("\u2003TRUE");
    const QString blanksTrue =
        QChar(0x85) + QString::fromUtf8(" \u3000\tTrUe\u2028\u205F\u1680\u202F\u200A\u3000\r\n");
    const QString unitTrue = QChar(0x1F) + QString("true");
    const QString zeroWidthTrue = QString::fromUtf8("\u200Btrue");
    const QString bomTrue = QString::fromUtf8(" \uFEFFtrue");
    const QString accented = QString::fromUtf8("\u00A0tru\u00E9");
    // SQLite's numeric reading skips ASCII blanks only.
    const QString nbspOne = QString::fromUtf8("\u00A01");
    // Boolean follows the value for numbers and numeric text ("12abc" and "0.1" are true, "0.0"
    // false), while other text is true only for "true" in any case with Unicode blanks around it;
    // a unit separator, zero width space, byte order mark or accented letter makes it false, and
    // the blob "1" reads as 1 yet as false.
    const Reading cases[] = {
        {"null", QVariant(), "", 0, 0.0, false},
        {"integer", QVariant(qint64(42)), "42", 42, 42.0, true},
        {"zero", QVariant(qint64(0)), "0", 0, 0.0, false},
        {"int64 max", QVariant(qint64(big)), "9223372036854775807", big, 9223372036854775807.0, true},
        {"real whole", QVariant(12.0), "12.0", 12, 12.0, true},
        {"real", QVariant(0.5), "0.5", 0, 0.5, true},
        {"text number", QVariant(QString("7")), "7", 7, 7.0, true},
        {"text decimal", QVariant(QString("12.5")), "12.5", 12, 12.5, true},
        {"text with junk", QVariant(QString("12abc")), "12abc", 12, 12.0, true},
        {"text X", QVariant(QString("X")), "X", 0, 0.0, false},
        {"empty text", QVariant(QString("")), "", 0, 0.0, false},
        {"true text", QVariant(QString(" TRUE ")), " TRUE ", 0, 0.0, true},
        {"no-break spaces around true", QVariant(nbspTrue), nbspTrue, 0, 0.0, true},
        {"em space before TRUE", QVariant(emTrue), emTrue, 0, 0.0, true},
        {"every other blank around true", QVariant(blanksTrue), blanksTrue, 0, 0.0, true},
        {"unit separator is no blank", QVariant(unitTrue), unitTrue, 0, 0.0, false},
        {"zero width space is no blank", QVariant(zeroWidthTrue), zeroWidthTrue, 0, 0.0, false},
        {"byte order mark is no blank", QVariant(bomTrue), bomTrue, 0, 0.0, false},
        {"accented letter after a blank", QVariant(accented), accented, 0, 0.0, false},
        {"no-break space before a number", QVariant(nbspOne), nbspOne, 0, 0.0, false},
        {"false text", QVariant(QString("false")), "false", 0, 0.0, false},
        {"yes text", QVariant(QString("yes")), "yes", 0, 0.0, false},
        {"text zero point zero", QVariant(QString("0.0")), "0.0", 0, 0.0, false},
        {"text 0.1", QVariant(QString("0.1")), "0.1", 0, 0.1, true},
        {"blob", QVariant(QByteArray("1", 1)), "1", 1, 1.0, false},
    };
    {
        FixtureDb db(path());
        db.Exec("CREATE TABLE t (n integer primary key, v)");
        std::vector<std::vector<QVariant>> rows;
        int n = 0;
        // n is the key the query orders by, so the rows come back in the order of the cases.
        for (const auto& c : cases)
            rows.push_back({QVariant(n++), c.stored});
        db.Insert("t", {"n", "v"}, rows);
    }
    platform::Connection db;
    ASSERT_TRUE(db.Open(path()));
    // v is selected twice; ColumnIndex("V") finds v although the case differs, and does not pick
    // V2.
    auto rows = db.Query("select v, v as V2 from t order by n");
    const int v = rows->ColumnIndex("V");
    for (const auto& c : cases) {
        ASSERT_FALSE(rows->AfterLastRow());
        EXPECT_EQ(rows->Text(v), c.text) << c.what;
        // Integer, Real and Boolean look the column up by name, while Text uses the index found
        // above.
        EXPECT_EQ(rows->Integer("v"), c.integer) << c.what;
        EXPECT_DOUBLE_EQ(rows->Real("v"), c.real) << c.what;
        EXPECT_EQ(rows->Boolean("v"), c.boolean) << c.what;
        rows->MoveToNextRow();
    }
    EXPECT_TRUE(rows->AfterLastRow());
}

TEST_F(RowSetTest, NamesIgnoreCaseFirstRepeatWinsMissingThrows) {
    {
        FixtureDb db(path());
        db.Exec("CREATE TABLE a (kit varchar, x varchar)");
        db.Exec("CREATE TABLE b (kit varchar)");
        db.Insert("a", {"kit", "x"}, {{"first", "1"}});
        db.Insert("b", {"kit"}, {{"second"}});
    }
    platform::Connection db;
    ASSERT_TRUE(db.Open(path()));
    // The join yields two columns named kit; "KIT" reads the first one, from table a, and an
    // unknown name throws.
    auto rows = db.Query("select * from a, b");
    EXPECT_EQ(rows->Text("KIT"), "first");
    EXPECT_THROW(rows->Text("nope"), platform::ColumnNotFound);
}

TEST_F(RowSetTest, InvalidUtf8ReadsWithReplacementCharacters) {
    {
        FixtureDb db(path());
        db.Exec("CREATE TABLE t (v)");
        // The cast stores the bytes as text unchanged; the checks only ask that the readable
        // letters survive and that a replacement character stands where bytes are invalid.
        db.Exec("INSERT INTO t VALUES (CAST(X'41FF42C3' AS TEXT))");
    }
    platform::Connection db;
    ASSERT_TRUE(db.Open(path()));
    auto rows = db.Query("select v from t");
    const QString text = rows->Text(0);
    EXPECT_TRUE(text.startsWith("A"));
    EXPECT_TRUE(text.contains(QChar(0xFFFD)));
    EXPECT_TRUE(text.contains("B"));
}

TEST_F(RowSetTest, OpenFailsQuietlyQueriesRaiseDatabaseErrors) {
    platform::Connection db;
    // A path inside a missing folder makes Open return false rather than throw.
    EXPECT_FALSE(db.Open(dir.path() + "/missing/none.db"));
    { FixtureDb f(path()); }
    ASSERT_TRUE(db.Open(path()));
    try {
        db.Query("select * from nowhere");
        FAIL() << "no error";
    } catch (const platform::DatabaseError& e) {
        // The message carries SQLite's own error text.
        EXPECT_EQ(e.Message(), "no such table: nowhere");
    }
    // Double-quoted values that name no column are read as text.
    auto rows = db.Query("select \"just text\"");
    EXPECT_EQ(rows->Text(0), "just text");
}

TEST_F(RowSetTest, ConnectionThatIsNotOpenRaisesMisuse) {
    platform::Connection db;
    // Execute, Query and Prepare must each raise misuse on a connection that never opened.
    const std::function<void()> calls[] = {[&db] { db.Execute("select 1"); }, [&db] { db.Query("select 1"); },
                                           [&db] { db.Prepare("select 1"); }};
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const platform::DatabaseError& e) {
            EXPECT_EQ(e.Message(), "database is not open");
            EXPECT_EQ(e.Code(), SQLITE_MISUSE);
        }
    }
}

TEST_F(RowSetTest, PreparedStatementIsReusedWithNewValues) {
    {
        FixtureDb db(path());
        db.Exec("CREATE TABLE p (id varchar, name varchar)");
        // The third id is a lone double quote, which as a bound value reaches SQLite as plain
        // data.
        db.Insert("p", {"id", "name"}, {{"1", "one"}, {"2", "two"}, {"\"", "quote"}});
    }
    platform::Connection db;
    ASSERT_TRUE(db.Open(path()));
    auto stmt = db.Prepare("select name from p where id = ?");
    // The ids come in a different order than they were inserted, all through the one prepared
    // statement.
    for (const auto& [id, name] :
         std::vector<std::pair<QString, QString>>{{"2", "two"}, {"1", "one"}, {"\"", "quote"}}) {
        auto rows = stmt->Query({id});
        ASSERT_FALSE(rows->AfterLastRow());
        EXPECT_EQ(rows->Text(0), name);
    }
    auto open = stmt->Query({"1"});
    // A statement allows one open row set at a time; closing it frees the statement for the next
    // query.
    EXPECT_THROW(stmt->Query({"2"}), platform::DatabaseError) << "one open row set per statement";
    open->Close();
    EXPECT_NO_THROW(stmt->Query({"2"}));
}

TEST_F(RowSetTest, IsNullChecksItsColumnIndex) {
    {
        FixtureDb db(path());
        db.Exec("CREATE TABLE t (a, b)");
        db.Insert("t", {"a", "b"}, {{QVariant(), "x"}});
    }
    platform::Connection db;
    ASSERT_TRUE(db.Open(path()));
    auto rows = db.Query("select a, b from t");
    EXPECT_TRUE(rows->IsNull(0));
    EXPECT_FALSE(rows->IsNull(1));
    // Negative, one past the last column, and the largest int are all out of range.
    for (const int index : {-1, 2, std::numeric_limits<int>::max()})
        EXPECT_THROW(rows->IsNull(index), platform::ColumnNotFound) << index;
    // Past the last row, an in-range column reads as null while an out-of-range one still throws.
    rows->MoveToNextRow();
    EXPECT_TRUE(rows->IsNull(1));
    EXPECT_THROW(rows->IsNull(2), platform::ColumnNotFound);
}

// A lookup that prepares again (on a new connection) finalizes its statement while a caller may
// still hold a row set of it; that row set must read as one past its last row, and closing or
// dropping it must leave the finalized statement alone.
TEST_F(RowSetTest, RowSetOfAFinalizedStatementReadsAsClosed) {
    {
        FixtureDb db(path());
        db.Exec("CREATE TABLE p (id varchar, name varchar)");
        db.Insert("p", {"id", "name"}, {{"1", "one"}, {"1", "uno"}});
    }
    platform::Connection db;
    ASSERT_TRUE(db.Open(path()));
    const QString sql = "select name from p where id = ?";

    struct Case {
        const char* what;
        std::function<std::unique_ptr<platform::RowSet>()> rowsPastTheEnd;
    };
    // Prepared once, used by the first case, then queried again after the loop.
    std::unique_ptr<platform::Statement> kept = db.Prepare(sql);
    const Case cases[] = {
        {"past its last row",
         [&] {
             auto rows = kept->Query({"1"});
             rows->MoveToNextRow();
             // Two rows match id 1, so two moves leave the row set past its end.
             rows->MoveToNextRow();
             return rows;
         }},
        {"statement finalized on its first row",
         [&] {
             // The local statement is destroyed on return, so the row set outlives the statement
             // that made it.
             auto statement = db.Prepare(sql);
             auto rows = statement->Query({"1"});
             EXPECT_EQ(rows->Text(0), "one");
             return rows;
         }},
        {"statement finalized after a step",
         [&] {
             auto statement = db.Prepare(sql);
             auto rows = statement->Query({"1"});
             rows->MoveToNextRow();
             EXPECT_EQ(rows->Text(0), "uno");
             return rows;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<platform::RowSet> rows = c.rowsPastTheEnd();
        EXPECT_TRUE(rows->AfterLastRow());
        // The column count stays readable after the statement is gone.
        EXPECT_EQ(rows->ColumnCount(), 1);
        EXPECT_THROW(rows->Text(0), platform::ColumnNotFound);
        EXPECT_THROW(rows->Utf8(0), platform::ColumnNotFound);
        EXPECT_THROW(rows->Integer(0), platform::ColumnNotFound);
        EXPECT_THROW(rows->Real(0), platform::ColumnNotFound);
        EXPECT_THROW(rows->Boolean(0), platform::ColumnNotFound);
        // IsNull answers true rather than throwing, unlike the value readers above.
        EXPECT_TRUE(rows->IsNull(0));
        rows->MoveToNextRow();
        EXPECT_TRUE(rows->AfterLastRow());
        // Closing twice and then dropping the row set must leave the finalized statement alone.
        rows->Close();
        rows->Close();
        rows.reset();
    }
    // The statement that outlived its row set is free for the next query.
    EXPECT_EQ(kept->Query({"1"})->Text(0), "one");
}
