/*
 * Checks Ancestor, a record filled from one People row together with a sequence number and a
 * relative key, and the CSV line it writes. The fixture writes one People row per kPersons entry,
 * in table order, so the row with Id n holds entry n. The first check walks the rows in Id order
 * beside the table and parses each line back with an RFC 4180 reader, so every line must hold the
 * same nine fields as the record. Further checks cover quoting of the key, a failure on a missing
 * column, the heading line, and the years that YearOf takes from a date.
 */
#include "export/trees/Ancestor.h"

#include "platform/Database.h"
#include "support/FixtureDb.h"
#include "support/QtPrinters.h"
#include "support/Rfc4180.h"

#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <limits>

namespace {

struct PersonCase {
    const char* what;
    // QVariant columns let a case store NULL, text or a number, as the database row will.
    QVariant given, surname, birthdate, deathdate, birthplace, deathplace;
    QString line; // the record's line for key K1 and number 7
};

// A default QVariant, used where a column must hold NULL.
const QVariant null;

// Name is given, a blank, then surname, with every case-sensitive "<Private>" marker removed. It
// becomes "Private" only when nothing but blanks is left. GivenName and Surname keep their raw
// text, so the blanks-only case writes "  " and " ". Birth and death places are always quoted.
const PersonCase kPersons[] = {
    {"all columns NULL", null, null, null, null, null, null, R"(K1,7,Private,,,0,"",0,"")"},
    {"marker alone is no name", "<Private>", "", "", "", "", "", R"(K1,7,Private,,,0,"",0,"")"},
    {"marker is removed wherever it stands", "<Private>John<Private>", "", "", "", "", "",
     R"(K1,7,John ,John,,0,"",0,"")"},
    {"marker removal regards case", "<private>", "", "", "", "", "",
     R"(K1,7,<private> ,<private>,,0,"",0,"")"},
    {"surname alone keeps the blank before it", "", "Smith", "", "", "", "",
     R"(K1,7, Smith,,Smith,0,"",0,"")"},
    {"the given name Private is not the no-name value", "Private", "", "", "", "", "",
     R"(K1,7,Private ,Private,,0,"",0,"")"},
    {"blanks only are no name", "  ", " ", "", "", "", "", R"(K1,7,Private,  , ,0,"",0,"")"},
    {"years come from the last token", "Ann", "Lee", "12 Mar 1850", "abt 1901", "", "",
     R"(K1,7,Ann Lee,Ann,Lee,1850,"",1901,"")"},
    {"a date ending in a blank gives 0", "Ann", "Lee", "1850 ", "", "", "",
     R"(K1,7,Ann Lee,Ann,Lee,0,"",0,"")"},
    {"a year stored as a number", "Ann", "Lee", 1850, 1901.0, "", "",
     R"(K1,7,Ann Lee,Ann,Lee,1850,"",1901,"")"},
    {"places always quoted, inner quotes doubled", "Ann", "Lee", "", "", "Town, County, State",
     "the \"Old\" Farm", R"(K1,7,Ann Lee,Ann,Lee,0,"Town, County, State",0,"the ""Old"" Farm")"},
    {"other fields quoted only when they must be", "Jo,Ann", "O\"Neil", "", "", "", "",
     R"(K1,7,"Jo,Ann O""Neil","Jo,Ann","O""Neil",0,"",0,"")"},
    {"a line break in a name is quoted", "Ann", "Lee\nSmith", "", "", "", "",
     "K1,7,\"Ann Lee\nSmith\",Ann,\"Lee\nSmith\",0,\"\",0,\"\""},
};

class AncestorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.path() + "/people.db";
        FixtureDb db(path_);
        // The GIVEN column is spelled in capitals while Insert uses lower case; unquoted SQL names
        // match regardless of case.
        db.Exec(
            "CREATE TABLE People (Id integer primary key, GIVEN varchar, surname varchar, birthdate varchar, "
            "deathdate varchar, birthplace varchar, deathplace varchar)");
        std::vector<std::vector<QVariant>> rows;
        for (const PersonCase& c : kPersons)
            rows.push_back({c.given, c.surname, c.birthdate, c.deathdate, c.birthplace, c.deathplace});
        db.Insert("People", {"given", "surname", "birthdate", "deathdate", "birthplace", "deathplace"}, rows);
        db.Close();
        ASSERT_TRUE(connection_.Open(path_));
    }

    QTemporaryDir dir_;
    QString path_;
    platform::Connection connection_;
};

} // namespace

TEST_F(AncestorTest, RecordFromARowAndItsLine) {
    // Ordering by Id keeps the rows in step with kPersons, since each row was inserted in table
    // order.
    auto rows = connection_.Query("Select * from People order by Id");
    for (const PersonCase& c : kPersons) {
        // If there are fewer rows than cases, the test stops here instead of reading past the last
        // row.
        ASSERT_FALSE(rows->AfterLastRow());
        Ancestor person;
        person.AssignData(*rows, 7, "K1");
        EXPECT_EQ(person.toCSV(), c.line) << c.what;
        // Whatever the values hold, a reader gets the nine fields back.
        qsizetype pos = 0;
        // ReadRecord parses one record of the line, starting at pos. The years are compared as
        // numbers turned back into text.
        EXPECT_EQ(Rfc4180::ReadRecord(c.line, pos),
                  (QStringList{person.RelativeKey, "7", person.Name, person.GivenName, person.Surname,
                               QString::number(person.BirthYear), person.BirthPlace,
                               QString::number(person.DeathYear), person.DeathPlace}))
            << c.what;
        rows->MoveToNextRow();
    }
}

TEST_F(AncestorTest, KeyIsQuotedOnlyWhenItMustBeAndNumbersArePlain) {
    // Id 8 is the eighth case, "years come from the last token", which holds Ann Lee, 1850 and
    // 1901.
    auto rows = connection_.Query("Select * from People where Id = 8");
    Ancestor person;
    // A key holding a double quote is quoted with the quote doubled, while the negative sequence
    // number stays plain.
    person.AssignData(*rows, -9, "a\"b");
    EXPECT_EQ(person.toCSV(), R"("a""b",-9,Ann Lee,Ann,Lee,1850,"",1901,"")");
    person.AssignData(*rows, 3, "plain");
    EXPECT_EQ(person.toCSV(), R"(plain,3,Ann Lee,Ann,Lee,1850,"",1901,"")");
}

TEST_F(AncestorTest, MissingColumnFailsAfterTheFieldsBeforeIt) {
    // Only Id, given and surname are selected, so AssignData throws at the first missing column.
    // Seq and Name are already set by then, which shows the fields are filled in order.
    auto rows = connection_.Query("Select Id, given, surname from People where Id = 8");
    Ancestor person;
    EXPECT_THROW(person.AssignData(*rows, 4, "K"), platform::ColumnNotFound);
    EXPECT_EQ(person.Seq, 4);
    EXPECT_EQ(person.Name, "Ann Lee");
}

TEST(AncestorLines, HeadingAndUnfilledRecord) {
    const Ancestor blank;
    EXPECT_EQ(blank.toHeader(),
              "RelativeKey,Seq,Name,GivenName,Surname,Birth Year,Birth Place,Death Year,Death Place");
    // An unfilled record writes zero years and still quotes its two empty places.
    EXPECT_EQ(blank.toCSV(), R"(,0,,,,0,"",0,"")");
}

// YearOf reads the token after the last blank: an optional sign and then the ASCII digits at its
// start, with any overflow held at the int64 limits. "1850 " gives 0 because its last token is
// empty. "\t1850" gives 0 because a tab does not split tokens, so the token starts with the tab.
TEST(AncestorYears, SignAndDigitsAtTheStartOfTheLastToken) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const struct {
        QString date;
        std::int64_t year;
    } cases[] = {
        {"1850", 1850},
        {"Mar 1850", 1850},
        {"12  Mar  1850", 1850},
        {"1850?", 1850},
        {"1850/51", 1850},
        {"abt", 0},
        {"1850 ", 0},
        {"-44", -44},
        {"+12", 12},
        {"-", 0},
        {"\t1850", 0},
        {"\xd9\xa1\xd9\xa2", 0}, // Arabic-Indic digits are not ASCII digits
        {"9223372036854775807", kMax},
        {"9223372036854775808", kMax},
        {"123456789012345678901234567890", kMax},
        {"-9223372036854775808", kMin},
        {"-9223372036854775809", kMin},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ancestor::YearOf(c.date), c.year) << c.date.toStdString();
    // The second argument is returned when the date is empty.
    EXPECT_EQ(Ancestor::YearOf("", 77), 77) << "an empty date leaves the year as it was";
}
