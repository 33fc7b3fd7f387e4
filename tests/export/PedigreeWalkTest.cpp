#include "TreeFixture.h"

#include "export/trees/ParentWalk.h"
#include "platform/Database.h"
#include "support/AppTest.h"

namespace {

// One database holds every family; each case starts the walk at one person.
const std::vector<TreeFixture::Person> kFamilies = {
    // Three full generations: depth first, father's line before mother's.
    {{}, "f1", "Fay", "Root", "f2", "f3"},
    {{}, "f2", "Fred", "Pa", "f4", "f5"},
    {{}, "f3", "Flo", "Ma", "f6", "f7"},
    {{}, "f4", "G4", "X", "", ""},
    {{}, "f5", "G5", "X", "", ""},
    {{}, "f6", "G6", "X", "", ""},
    {{}, "f7", "G7", "X", "", ""},
    // Parents with no recorded parents of their own.
    {{}, "a1", "Ann", "Root", "a2", "a3"},
    {{}, "a2", "Bob", "Pa", "", " "},
    {{}, "a3", "Cat", "Ma", "", ""},
    // A person without a name but with a parent.
    {{}, "b1", "Bea", "Root", "b2", "b9"},
    {{}, "b2", "<Private>", "", "b3", ""},
    {{}, "b3", "Dan", "Gramps", "", ""},
    // Unnamed parents without parents of their own.
    {{}, "c1", "Cy", "Root", "c2", "c3"},
    {{}, "c2", "", "", "", ""},
    {{}, "c3", "", "", "", ""},
    {{}, "c4", "Cid", "Root", "nobody", "c5"},
    {{}, "c5", "Eve", "Ma", "", ""},
    // His own father.
    {{}, "s1", "Sam", "Loop", "s1", ""},
    // Two rows share an id; the lower row id comes first although it was stored last.
    {{}, "d1", "Di", "Root", "d2", ""},
    {50, "d2", "Second", "Dup", "", "d3"},
    {40, "d2", "First", "Dup", "", "d3"},
    // Parents for the bound.
    {{}, "z1", "Zed", "Root", "z2", "z3"},
    {{}, "z2", "Zf", "Pa", "", ""},
    {{}, "z3", "Zm", "Ma", "", ""},
    // Persons stored with a blank id, and a person whose parent ids are blank.
    {{}, "", "Blank", "Nobody", "", ""},
    {{}, "  ", "Spaces", "Nobody", "", ""},
    {{}, "e1", "Eli", "Root", "", "  "},
    // Ids that hold a double quote or are spelled like a column name.
    {{}, "q\"1", "Quinn", "Root", "q\"2", "personId"},
    {{}, "q\"2", "Quade", "Pa", "fatherId", "x\" or 1=1 --"},
};

struct WalkCase {
    const char* what;
    QString personId;
    std::int64_t number;
    QStringList records; // "number name" in list order
};

QStringList Doubling(const QString& name, std::int64_t from, std::int64_t upTo) {
    QStringList out;
    for (std::int64_t n = from; n <= upTo; n *= 2)
        out << QString::number(n) + " " + name;
    return out;
}

const WalkCase kWalks[] = {
    {"depth first, father's line first",
     "f1",
     1,
     {"2 Fred Pa", "4 G4 X", "5 G5 X", "3 Flo Ma", "6 G6 X", "7 G7 X"}},
    {"root's father without parents is left out, the mother is kept", "a1", 1, {"3 Cat Ma"}},
    {"named persons without parents above the root's parents are kept", "a1", 2, {"4 Bob Pa", "5 Cat Ma"}},
    {"an unnamed person with a parent is kept", "b1", 1, {"2 Private", "4 Dan Gramps"}},
    {"unnamed persons without parents are left out", "c1", 2, {}},
    {"a father not found does not stop the mother", "c4", 1, {"3 Eve Ma"}},
    {"a loop ends at the bound", "s1", 1, Doubling("Sam Loop", 2, 32768)},
    {"the first row of a shared id", "d1", 1, {"2 First Dup"}},
    {"parents of the last number walked", "z1", 25000, {"50000 Zf Pa", "50001 Zm Ma"}},
    {"past the bound", "z1", 25001, {}},
    {"a negative number", "z1", -1, {}},
    {"number 0", "z1", 0, {"0 Zf Pa", "1 Zm Ma"}},
    {"number 0 on a loop ends instead of exhausting the stack", "s1", 0, QStringList(64, "0 Sam Loop")},
    {"blank parent ids are not looked up", "e1", 2, {}},
    {"ids are values, never SQL", "q\"1", 2, {"4 Quade Pa"}},
};

class PedigreeWalkTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        UseRecordingWindow();
        const QString path = Home() + "/Vantrel.db";
        {
            FixtureDb db(path);
            TreeFixture::CreateTreeTables(db);
            TreeFixture::InsertPersons(db, "VantrelIndividual", "M1", kFamilies);
        }
        StartWithDatabase(path);
    }

    // Walks from the person into `list`, looking parents up in `table`.
    void WalkInto(std::vector<Ancestor>& list, const QString& personId, std::int64_t number,
                  const QString& table) {
        auto rows = app().GetData("Select * from VantrelIndividual where personId = ?", {personId});
        EXPECT_TRUE(rows) << personId.toStdString();
        ParentLookups lookups(table);
        PersonColumns columns;
        ParentWalk::ProcessParents(list, lookups, rows.get(), columns, number, "K1");
    }

    QStringList Walk(const QString& personId, std::int64_t number) {
        std::vector<Ancestor> list;
        WalkInto(list, personId, number, "VantrelIndividual");
        QStringList out;
        for (const Ancestor& a : list) {
            EXPECT_EQ(a.RelativeKey, "K1");
            out << QString::number(a.Seq) + " " + a.Name;
        }
        return out;
    }
};

} // namespace

TEST_F(PedigreeWalkTest, AppendsTheAncestorsItKeeps) {
    for (const WalkCase& c : kWalks)
        EXPECT_EQ(Walk(c.personId, c.number), c.records) << c.what;
    EXPECT_TRUE(dialogs->Shown().empty());
}

TEST_F(PedigreeWalkTest, AFailedLookupEndsTheWalkInsteadOfPassingForNoParent) {
    std::vector<Ancestor> list;
    try {
        WalkInto(list, "f1", 1, "NoSuchTable");
        ADD_FAILURE() << "the walk went on past a failed lookup";
    } catch (const platform::DatabaseError& e) {
        EXPECT_EQ(e.Message(), "no such table: NoSuchTable");
    }
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(dialogs->Shown().empty());
}

TEST_F(PedigreeWalkTest, NothingIsLookedUpWhileClosing) {
    auto rows = app().GetData("Select * from VantrelIndividual where personId = 'f1'");
    app().isClosing = true;
    std::vector<Ancestor> list;
    ParentLookups lookups("NoSuchTable");
    PersonColumns columns;
    ParentWalk::ProcessParents(list, lookups, rows.get(), columns, 1, "K1");
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(dialogs->Shown().empty());
}
