// vuzazir_bench_gen: writes a large database shaped like one that Vantrel fills, deterministic from a
// seed and a scale, for the benchmark. The schema comes from the program's own CreateDatabaseTables.
//
//   vuzazir_bench_gen --out FILE [--scale S] [--seed N] [--ftdna-trees-without-persons N]

#include "core/App.h"
#include "platform/Dialogs.h"
#include "platform/Runtime.h"

#include <QApplication>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// ------------------------------------------------------------------ randomness

// splitmix64: the same stream on every platform and compiler, unlike <random>'s distributions.
class Rng {
public:
    // The state is the seed itself, so two Rng objects built from the same seed return identical
    // sequences.
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    // Each call advances the state by one fixed step and then mixes it. The number and order of
    // calls on one Rng therefore decide every later value it returns.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= result < n
    std::int64_t Below(std::int64_t n) {
        // A range of one or fewer values returns 0 without calling Next. Picking from a
        // one-element list therefore consumes no draw. For n = 9 the result is Next() % 9, which
        // lies in 0..8.
        return n <= 1 ? 0 : static_cast<std::int64_t>(Next() % std::uint64_t(n));
    }
    // Both bounds are inclusive: Between(1, 28) is 1 + Below(28), which gives 1..28. When hi
    // equals lo, the range has one value and lo comes back without a draw.
    std::int64_t Between(std::int64_t lo, std::int64_t hi) { return lo + Below(hi - lo + 1); }
    // The top 53 bits of one draw are scaled into [0, 1). The result can be 0 but never 1.
    double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Because Uniform() is in [0, 1), Chance(0) is never true and Chance(1) is always true.
    // Chance(0.1) is true for about one draw in ten.
    bool Chance(double p) { return Uniform() < p; }
    // The array length is taken from the type, so adding entries to a table needs no other change.
    template <typename T, std::size_t N> const T& Pick(const T (&items)[N]) { return items[Below(N)]; }
    // The vector must not be empty, because Below(0) returns 0 and items[0] would then be read.
    template <typename T> const T& Pick(const std::vector<T>& items) { return items[Below(items.size())]; }

private:
    // The only state. Copying an Rng copies its position, so the copy repeats the same values.
    std::uint64_t state_;
};

// Derives a separate seed for each named stream by mixing the run seed and then folding in each
// byte of the name with xor and multiply. The same seed and name always give the same stream.
// Different names give unrelated streams, so extra draws in one step do not shift the rows of any
// other step.
std::uint64_t streamSeed(std::uint64_t seed, const char* name) {
    std::uint64_t h = 1469598103934665603ull ^ (seed * 0x9E3779B97F4A7C15ull);
    for (const char* p = name; *p; ++p)
        h = (h ^ std::uint8_t(*p)) * 1099511628211ull;
    return h;
}

// ------------------------------------------------------------------ text like real data

const char* const kGiven[] = {
    "John",       "Mary",     "William",  "Elizabeth", "José",    "Zoë",     "François", "Søren",
    "Łukasz",     "Maëlle",   "Jürgen",   "Ana María", "Seán",    "Siobhán", "Ólafur",   "Renée",
    "Chloé",      "Björn",    "Margaret", "Thomas",    "Sarah",   "Ðorđe",   "Nuño",     "Grzegorz",
    "Anne-Marie", "Hélène",   "Æthelred", "Catalina",  "Joaquín", "Ingrid",  "Kateřina", "Mikołaj",
    "D'Arcy",     "Mary Ann", "Jean-Luc", "Lars",      "Agnès",   "Orla",    "Ruairí",   "Jiří",
    "Małgorzata", "Dvořák",   "Eliška",   "Ines",      "Zoltán"};
const char* const kSurname[] = {
    "Smith",      "O'Brien",      "D'Angelo",     "Müller",       "Núñez",     "Van Dyke",       "MacDonald",
    "Ødegård",    "Kowalczyk",    "Johnson",      "García",       "Nguyễn",    "Ó Súilleabháin", "de la Cruz",
    "St. John",   "Lefèvre",      "Björnsdóttir", "Papadopoulos", "Schäfer",   "Dubois",         "O'Neil",
    "Fitzgerald", "Brennan",      "Svoboda",      "Wiśniewski",   "Jørgensen", "Gonçalves",      "Ferrández",
    "Þórsson",    "McCarthy",     "Doyle",        "Żak",          "Hernández", "Kühn",           "Bäckström",
    "D'Souza",    "van der Berg", "Le Blanc",     "Walsh",        "Novák"};
// The last entry is empty, so about one place in twenty-two comes out blank. Lists built from this
// table can then contain empty parts.
const char* const kPlace[] = {
    "Cork, County Cork, Ireland",
    "São Paulo, São Paulo, Brazil",
    "Zürich, Zürich, Switzerland",
    "Kraków, Małopolskie, Poland",
    "Québec, Québec, Canada",
    "Boston, Suffolk, Massachusetts, USA",
    "Bergen, Hordaland, Norway",
    "Sevilla, Andalucía, España",
    "Nantes, Loire-Atlantique, France",
    "Brno, Moravia, Czech Republic",
    "St. John's, Newfoundland, Canada",
    "Ballyhaunis, Co. Mayo, Ireland",
    "Reykjavík, Iceland",
    "Münster, Westfalen, Preußen",
    "New York City, New York, USA",
    "Lviv, Galicia, Austria-Hungary",
    "Bad Dürkheim, Pfalz, Bayern",
    "Göteborg, Västra Götaland, Sverige",
    "Tralee, Co. Kerry, Ireland",
    "Charleston, South Carolina, USA",
    "Wien",
    "",
};
// Two of the eleven notes are empty. Others hold a line feed, a CR LF pair, double quotes and
// commas.
const char* const kNote[] = {
    "",
    "",
    "Met at the reunion, 2019",
    "Shares the Smith line, maternal side",
    "Possible half-cousin\nask about the Núñez branch",
    "Wrote 3 times, no reply yet",
    "Tree private; admin is her son, Seán",
    "Line 1\r\nLine 2, with a comma",
    "Common ancestor: Johann \"Hans\" Müller, b. 1790",
    "Adopted, searching for birth family",
    "Cousin's wife's line, not mine",
};
// The empty entries make some rows carry a blank haplogroup.
const char* const kHaploMt[] = {"H1a", "U5b2", "K1a4", "J1c", "T2b", "H", "V", "", "I3", "W6"};
const char* const kHaploY[] = {"R-M269", "I-M253", "R-L21", "E-V13", "J-M172", "", "G-P303", "R-U106"};
const char* const kRelationship[] = {"2nd Cousin",  "3rd Cousin",          "3rd - 5th Cousin",
                                     "4th Cousin",  "5th - Remote Cousin", "1st Cousin once removed",
                                     "Half Sibling"};
const char* const kMonth[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Each Next() supplies up to sixteen 4-bit digits, low nibble first. A fresh draw is taken at
// positions 15, 31 and so on. For example, hex(r, 16) uses two draws: 15 digits from the first and
// 1 from the second.
std::string hex(Rng& r, int digits, bool upper = false) {
    static const char lower[] = "0123456789abcdef";
    static const char upperDigits[] = "0123456789ABCDEF";
    const char* set = upper ? upperDigits : lower;
    std::string s(static_cast<std::size_t>(digits), '0');
    std::uint64_t bits = r.Next();
    for (int i = 0; i < digits; ++i) {
        if (i % 16 == 15)
            bits = r.Next();
        s[i] = set[bits & 15];
        bits >>= 4;
    }
    return s;
}

// Five hex groups of 8, 4, 4, 4 and 12 upper-case digits, joined by dashes.
std::string guid(Rng& r) {
    return hex(r, 8, true) + "-" + hex(r, 4, true) + "-" + hex(r, 4, true) + "-" + hex(r, 4, true) + "-" +
           hex(r, 12, true);
}

// The first digit is 1..9, so the number never starts with zero. count must be at least 1, because
// s[0] is written unconditionally.
std::string digits(Rng& r, int count) {
    std::string s(static_cast<std::size_t>(count), '0');
    s[0] = char('1' + r.Below(9));
    for (int i = 1; i < count; ++i)
        s[i] = char('0' + r.Below(10));
    return s;
}

// format must consume exactly one double. Output longer than 63 characters is cut off by snprintf.
std::string fmt(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The years fall in 2018..2025. Days stop at 28, so every month is valid.
std::string dateTime(Rng& r) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "20%02d-%02d-%02d %02d:%02d:%02d", int(r.Between(18, 25)),
                  int(r.Between(1, 12)), int(r.Between(1, 28)), int(r.Between(0, 23)), int(r.Between(0, 59)),
                  int(r.Between(0, 59)));
    return buffer;
}

// Genealogical dates as people type them; the tree exports read the year from the last token.
std::string genealogyDate(Rng& r, int year) {
    char buffer[48];
    switch (r.Below(10)) {
    case 0:
    case 1:
        return "";
    case 2:
        std::snprintf(buffer, sizeof buffer, "abt %d", year);
        break;
    case 3:
        std::snprintf(buffer, sizeof buffer, "%s %d", r.Pick(kMonth), year);
        break;
    case 4:
        std::snprintf(buffer, sizeof buffer, "%d", year);
        break;
    case 5:
        std::snprintf(buffer, sizeof buffer, "bef. %d ", year); // a trailing blank: the year reads as 0
        break;
    default:
        std::snprintf(buffer, sizeof buffer, "%d %s %d", int(r.Between(1, 28)), r.Pick(kMonth), year);
    }
    return buffer;
}

// The given name and surname are joined with one space.
std::string fullName(Rng& r) {
    return std::string(r.Pick(kGiven)) + " " + r.Pick(kSurname);
}

// Zero to five surnames separated by ", ". A count of zero gives the empty string.
std::string surnameList(Rng& r) {
    std::string s;
    const int n = int(r.Below(6));
    for (int i = 0; i < n; ++i) {
        if (i)
            s += ", ";
        s += r.Pick(kSurname);
    }
    return s;
}

// Zero to three places separated by "; ". Empty places from kPlace can leave empty parts, such as
// "Wien; ".
std::string placeList(Rng& r) {
    std::string s;
    const int n = int(r.Below(4));
    for (int i = 0; i < n; ++i) {
        if (i)
            s += "; ";
        s += r.Pick(kPlace);
    }
    return s;
}

// ------------------------------------------------------------------ inserting

struct Null {};

// Owns one SQLite connection and a cache of prepared insert statements keyed by table and column
// list.
class Db {
public:
    // The open has no create flag, so the file must already exist. main creates it and the schema
    // before constructing Db.
    explicit Db(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path + ": " + sqlite3_errmsg(db_));
    }
    // Every cached statement is finalized before the connection is closed.
    ~Db() {
        for (auto& entry : statements_)
            sqlite3_finalize(entry.second);
        sqlite3_close(db_);
    }
    // Runs one or more statements without results. SQLite's error text is copied into the
    // exception and its buffer freed.
    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string text = error ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error(sql + ": " + text);
        }
    }
    // The first request for a table and column list prepares the statement. Later requests return
    // the same handle, so each distinct insert is compiled once per run.
    sqlite3_stmt* Prepare(const std::string& table, const std::string& columns) {
        const std::string key = table + "(" + columns + ")";
        auto found = statements_.find(key);
        if (found != statements_.end())
            return found->second;
        std::string marks;
        // One placeholder per column: each comma adds "?,", and the final "?" covers the last
        // column. For example, "kita,kitb,totalCM" has two commas and yields "?,?,?".
        for (char c : columns)
            if (c == ',')
                marks += "?,";
        marks += "?";
        const std::string sql = "insert into " + table + " (" + columns + ") values (" + marks + ")";
        sqlite3_stmt* stmt = nullptr;
        // The persistent flag tells SQLite the statement will be reused many times. The cache
        // keeps it until the destructor.
        if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        statements_.emplace(key, stmt);
        return stmt;
    }
    // Exposed so Row can read the connection's error message after a failed step.
    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    // Key is "table(columns)" exactly as passed. The same columns written with different spacing
    // would be prepared twice.
    std::map<std::string, sqlite3_stmt*> statements_;
};

// One row of one insert statement: values bound in column order.
class Row {
public:
    // The statement comes from the Db cache, so every Row with the same table and columns reuses
    // one handle. index_ starts at 0, so the first value binds parameter 1.
    Row(Db& db, const char* table, const char* columns) : db_(db), stmt_(db.Prepare(table, columns)) {}
    Row& operator<<(const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes. Temporaries built inside the chain, such
        // as fmt(...) or a concatenation, are therefore fine.
        sqlite3_bind_text(stmt_, ++index_, v.data(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Row& operator<<(const char* v) {
        // SQLITE_STATIC keeps only the pointer until the step in the destructor. String literals
        // and the static tables above stay valid for that long.
        sqlite3_bind_text(stmt_, ++index_, v, -1, SQLITE_STATIC);
        return *this;
    }
    Row& operator<<(std::int64_t v) {
        sqlite3_bind_int64(stmt_, ++index_, v);
        return *this;
    }
    // int values are widened so they bind through the same 64-bit call as std::int64_t.
    Row& operator<<(int v) { return *this << std::int64_t(v); }
    Row& operator<<(double v) {
        sqlite3_bind_double(stmt_, ++index_, v);
        return *this;
    }
    // Binds SQL NULL. Passing Null{} is the only way to write one, because "" binds an empty text
    // value.
    Row& operator<<(Null) {
        sqlite3_bind_null(stmt_, ++index_);
        return *this;
    }
    // A Row is used as a temporary, so this runs at the end of the full expression and inserts
    // exactly one row per statement. Since C++17 each operand of a << chain is evaluated after the
    // one to its left. The random draws in a chain therefore happen in column order, and the
    // output is reproducible.
    ~Row() noexcept(false) {
        // Too few or too many values is a programming error. The bindings are cleared so the
        // cached statement holds no partial row before the exception leaves.
        if (index_ != sqlite3_bind_parameter_count(stmt_)) {
            sqlite3_clear_bindings(stmt_);
            throw std::logic_error(std::string("wrong number of values for ") + sqlite3_sql(stmt_));
        }
        // The statement is reset whatever the result, so the cached handle can be stepped again.
        // Old bindings survive the reset, but the next Row rebinds every parameter.
        const int rc = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(std::string("insert failed: ") + sqlite3_errmsg(db_.Handle()));
    }

private:
    // Kept for the connection's error text when a step fails.
    Db& db_;
    // Borrowed from the Db cache; Row never finalizes it.
    sqlite3_stmt* stmt_;
    // The count of values bound so far. It must equal the statement's parameter count when the Row
    // is destroyed.
    int index_ = 0;
};

// ------------------------------------------------------------------ the data set

struct Counts {
    // matches is the number of match keys made for each source. icws and segments are rows per
    // source table, trees is the number of pedigrees per tree source, and matchTrees is the row
    // total for Ancestry_matchTrees.
    std::int64_t icws, segments, matches, trees, matchTrees;
};

// Each full-scale size is multiplied by scale, rounded, and held at no less than 1. With scale
// 0.01, for example, icws is 10000, segments 2500, matches 500, trees 50 and matchTrees 3000.
Counts countsFor(double scale) {
    auto n = [scale](double full) { return std::max<std::int64_t>(1, std::llround(full * scale)); };
    return {n(1000000), n(250000), n(50000), n(5000), n(300000)};
}

// One person of a generated pedigree, by ahnentafel number.
struct Person {
    // Ahnentafel number: 1 is the subject, and the parents of n are 2n (father) and 2n+1 (mother).
    std::int64_t number;
    std::string id;
    std::string fatherId, motherId;
    std::string given, surname, birth, death, birthPlace, deathPlace;
    // Set for every person in pedigree. The default only covers a Person built elsewhere.
    bool male = false;
};

// About sixty people; one tree in ten has a line that runs past fifteen generations, beyond what
// the exports walk. Some people are private, some parent ids lead nowhere.
std::vector<Person> pedigree(Rng& r, const std::function<std::string()>& newId) {
    // Maps a number to its index in people. It is rebuilt after the sort below because sorting
    // moves the entries.
    std::map<std::int64_t, std::size_t> at; // number -> index
    std::vector<Person> people;
    // Numbers already present are skipped, so the random fill can try the same parent twice
    // without creating duplicates.
    auto add = [&](std::int64_t number) {
        if (at.count(number))
            return;
        at[number] = people.size();
        Person p;
        p.number = number;
        people.push_back(std::move(p));
    };
    // Counts halvings down to 1, which is floor(log2 n). 1 gives 0, 2..3 give 1, 8..15 give 3 and
    // 65536 gives 16.
    auto generation = [](std::int64_t n) {
        int g = 0;
        while (n > 1) {
            n >>= 1;
            ++g;
        }
        return g;
    };
    // Everyone up to great-grandparents: numbers 1..15, generations 0..3.
    for (std::int64_t n = 1; n < 16; ++n)
        add(n);
    // The deep line starts at a great-grandparent (generation 3) and adds one parent per step
    // until it reaches the chosen depth. For example, 9 with depth 15 takes twelve doublings and
    // ends at a number in generation 15.
    if (r.Chance(0.1)) {
        std::int64_t n = r.Between(8, 15);
        const int depth = int(r.Between(15, 17));
        while (generation(n) < depth) {
            n = 2 * n + (r.Chance(0.5) ? 1 : 0);
            add(n);
        }
    }
    // The target is 55..65 people. The deep line's people count toward it.
    const std::size_t target = std::size_t(r.Between(55, 65));
    // At most 2000 attempts. Attempts that add a duplicate or skip a deep person do not grow the
    // list, and the cap still ends the loop.
    for (int attempts = 0; people.size() < target && attempts < 2000; ++attempts) {
        const Person& child = people[std::size_t(r.Below(std::int64_t(people.size())))];
        // Only people of generation 10 or less get a parent here. The random fill therefore adds
        // no one beyond generation 11.
        if (generation(child.number) >= 11)
            continue;
        add(2 * child.number + (r.Chance(0.5) ? 1 : 0));
    }
    // After the sort, people[0] is number 1. Callers use tree[0] as the root, and ids are assigned
    // in this order, so newId's first call in each pedigree belongs to the root.
    std::sort(people.begin(), people.end(),
              [](const Person& a, const Person& b) { return a.number < b.number; });
    for (std::size_t i = 0; i < people.size(); ++i)
        at[people[i].number] = i;

    // One paternal surname for the tree. Men keep it 80% of the time.
    const std::string family = r.Pick(kSurname);
    for (Person& p : people) {
        p.id = newId();
        // The root's sex is random. Everyone else follows the numbering: even numbers are male,
        // odd numbers female.
        p.male = p.number == 1 ? r.Chance(0.5) : p.number % 2 == 0;
        // Roughly 28 years per generation back from 1990, with ±6 years of noise. Generation 3,
        // for example, gives a year from 1900 to 1912.
        const int year = 1990 - 28 * generation(p.number) + int(r.Between(-6, 6));
        p.given = r.Pick(kGiven);
        p.surname = (p.male && r.Chance(0.8)) ? family : r.Pick(kSurname);
        // Ancestors have a 6% chance of being fully private. The root alone has a 1% chance of
        // having no name at all. Anyone else has a 3% chance of having the marker prefixed to a
        // real given name.
        if (p.number > 1 && r.Chance(0.06)) {
            p.given = "<Private>";
            p.surname = "";
        } else if (p.number == 1 && r.Chance(0.01)) {
            p.given = "";
            p.surname = "";
        } else if (r.Chance(0.03)) {
            p.given = "<Private> " + p.given;
        }
        p.birth = genealogyDate(r, year);
        // Only generation 3 and beyond can have a death date. It comes 1..90 years after the birth
        // year and can still be empty, through the empty date shapes.
        p.death = generation(p.number) > 2 ? genealogyDate(r, year + int(r.Between(1, 90))) : "";
        p.birthPlace = r.Pick(kPlace);
        // A death place is written only when there is a death date.
        p.deathPlace = p.death.empty() ? "" : r.Pick(kPlace);
    }
    for (Person& p : people) {
        // A parent present in the tree gets that person's id. An absent parent gets a fresh id
        // that matches no row in 3% of cases, then a single blank in 5% of what is left, and
        // otherwise an empty string. A fresh id here also advances the caller's id counter.
        auto parent = [&](std::int64_t n) -> std::string {
            auto found = at.find(n);
            if (found != at.end())
                return people[found->second].id;
            if (r.Chance(0.03))
                return newId(); // recorded, but the person was never gathered
            return r.Chance(0.05) ? " " : "";
        };
        p.fatherId = parent(2 * p.number);
        p.motherId = parent(2 * p.number + 1);
    }
    return people;
}

// Writes every table from one seed. Run fixes the order, and each step draws from its own named
// stream.
class Generator {
public:
    // `treesWithoutPersons` FTDNA tree rows name a match that no person of VantrelIndividual carries.
    Generator(Db& db, double scale, std::uint64_t seed, std::int64_t treesWithoutPersons)
        : db_(db), c_(countsFor(scale)), seed_(seed), treesWithoutPersons_(treesWithoutPersons) {}

    // people() must run first, because every later step indexes its key vectors.
    // relativesMyHeritage must precede treesMyHeritage, because it fills mhRoots_ and advances
    // mhPeople_, which the trees continue from.
    void Run() {
        people();
        relatives23andMe();
        relativesFtdna();
        relativesGedMatch();
        relativesMyHeritage();
        relativesAncestry();
        icws();
        segments();
        treesFtdna();
        treesMyHeritage();
        treesAncestry();
    }
    // Rows written per table. std::map keeps the table names sorted for the summary in main.
    const std::map<std::string, std::int64_t>& Totals() const { return totals_; }

private:
    // A fresh stream per step, derived from the run seed and the step's name.
    Rng rng(const char* name) { return Rng(streamSeed(seed_, name)); }
    // Adds to a table's row count. The rows argument defaults to one because each Row inserts one
    // row.
    void count(const char* table, std::int64_t rows = 1) { totals_[table] += rows; }

    // The keys of each source's testers and matches, shared by its relatives, ICWs, segments and trees.
    void people() {
        // Two testers per source, so i % 2 elsewhere alternates between them.
        Rng r = rng("people");
        for (int i = 0; i < 2; ++i) {
            testers23_.push_back(hex(r, 16));
            testersFtdna_.push_back(r.Chance(0.5) ? digits(r, 6) : "B" + digits(r, 5));
            // "ATM"[i] gives the first tester an A prefix and the second a T prefix, followed by
            // six digits.
            testersGm_.push_back(std::string(1, "ATM"[i]) + digits(r, 6));
            testersMh_.push_back("D-" + guid(r));
            testersAnc_.push_back(guid(r));
        }
        static const char* const gmPrefix[] = {"A", "T", "M", "Z", "JH", "GR", "VR"};
        // Each source gets exactly c_.matches keys. Index i means the same position in every list,
        // but the keys are unrelated across sources.
        for (std::int64_t i = 0; i < c_.matches; ++i) {
            matches23_.push_back(hex(r, 16));
            matchesFtdna_.push_back(r.Chance(0.3) ? "IN" + digits(r, 6) : digits(r, 6));
            matchesGm_.push_back(r.Pick(gmPrefix) + digits(r, 6));
            matchesMh_.push_back("D-" + guid(r));
            matchesAnc_.push_back(guid(r));
        }
    }

    void relatives23andMe() {
        Rng r = rng("23andMe relatives");
        for (std::int64_t i = 0; i < c_.matches; ++i) {
            const bool female = r.Chance(0.5);
            // Multiplying two uniforms skews values toward the low end of 0.0009..0.0609, so most
            // matches share little.
            const double shared = 0.0009 + r.Uniform() * r.Uniform() * 0.06;
            // The value count must equal the 39 listed columns, or the Row destructor throws.
            Row(db_, "MeAnd23W_Relatives",
                "loginUsername,psid,Name,Sex,BirthYear,Relationship,PredictedRelationship,PredictedRange,"
                "DNAShared,"
                "SegmentsShared,MaternalHaplogroup,PaternalHaplogroup,Birthplace,Residence,Ancestry,"
                "FamilySurnames,"
                "FamilyLocations,Notes,SharingStatus,IntroductionStatus,can_resend,resend_date,added,patsid,"
                "matside,"
                "rel_user,rel_alg,img,eiid,ehid,eid,first,last,visible,url,disc,created_date,icw_date,sync")
                << "tester" + std::to_string(i % 2) + "@example.org" << matches23_[i] << fullName(r)
                << (female ? "Female" : "Male")
                << (r.Chance(0.4) ? std::to_string(r.Between(1930, 2005)) : "") << r.Pick(kRelationship)
                << r.Pick(kRelationship) << "3rd to 5th Cousin" << fmt("%.5f", shared)
                << std::to_string(r.Between(1, 14)) << r.Pick(kHaploMt) << (female ? "" : r.Pick(kHaploY))
                << r.Pick(kPlace) << r.Pick(kPlace) << "Irish, British & Northwestern European"
                << surnameList(r) << placeList(r) << r.Pick(kNote) << "Sharing"
                << "Not Requested"
                << "false"
                << "" << dateTime(r) << testers23_[i % 2] << (r.Chance(0.5) ? "paternal" : "maternal") << ""
                << ""
                << "" << hex(r, 16) << hex(r, 16) << hex(r, 16) << r.Pick(kGiven) << r.Pick(kSurname)
                << "true"
                << "https://you.23andme.com/profile/" + matches23_[i] << "" << dateTime(r) << dateTime(r)
                << "Y";
            count("MeAnd23W_Relatives");
        }
    }

    void relativesFtdna() {
        Rng r = rng("FTDNA relatives");
        for (std::int64_t i = 0; i < c_.matches; ++i) {
            const std::string first = r.Pick(kGiven), last = r.Pick(kSurname);
            // total is in [20, 420), skewed low. longest is capped at total, so a longest segment
            // never exceeds the total.
            const double total = 20 + r.Uniform() * r.Uniform() * 400;
            const double longest = std::min(total, 7 + r.Uniform() * 60);
            // The same flag sets both HasFamilyTree and whether a family tree address is written.
            const bool tree = r.Chance(0.3);
            Row(db_, "FTDNA_Matches2",
                "eKit1,eKit2,Name,MatchPersonName,Prefix,FirstName,MiddleName,LastName,Suffix,Email,"
                "HasFamilyTree,"
                "ThirdParty,Note,Female,contactId,AboutMe,PaternalAncestorName,MaternalAncestorName,"
                "strRbdate,"
                "Relationship,strRelationshipRange,strSuggestedRelationship,strRelationshipName,totalCM,"
                "userSurnames,longestCentimorgans,ydnaMarkers,mtDNAMarkers,yHaplo,mtHaplo,isxMatch,ffBack,"
                "bucketType,nRownum,familyTreeUrl,created_date,icw_date,icw_tree,totalCMf,"
                "longestCentimorgansf,"
                "GF_Sync")
                << testersFtdna_[i % 2] << matchesFtdna_[i] << first + " " + last << first + " " + last << ""
                << first << "" << last << ""
                << "user" + std::to_string(i) + "@example.com" << (tree ? "True" : "False") << "False"
                << r.Pick(kNote) << (r.Chance(0.5) ? "True" : "False")
                << std::to_string(r.Between(100000, 999999)) << "" << fullName(r) << fullName(r)
                << (r.Chance(0.5) ? "1/1/2015" : "") << r.Pick(kRelationship) << "2nd Cousin - Remote Cousin"
                << r.Pick(kRelationship) << r.Pick(kRelationship) << fmt("%.2f", total) << surnameList(r)
                << fmt("%.2f", longest) << ""
                << "" << r.Pick(kHaploY) << r.Pick(kHaploMt) << (r.Chance(0.3) ? "True" : "False") << "0"
                << std::to_string(r.Between(1, 5)) << std::to_string(i + 1)
                << (tree ? "https://www.familytreedna.com/public/tree/" + matchesFtdna_[i] : "")
                << dateTime(r) << std::int64_t(1600000000 + r.Below(100000000)) << std::int64_t(0) << total
                << longest << "Y";
            count("FTDNA_Matches2");
        }
    }

    void relativesGedMatch() {
        Rng r = rng("GedMatch relatives");
        // Writes one GM_Kit row. It draws from the same stream as the matches, so kits and matches
        // interleave in a fixed order.
        auto kit = [&](const std::string& number) {
            const bool female = r.Chance(0.5);
            Row(db_, "GM_Kit",
                "kit_num,name,sex,WTId,WTNameID,email,id_ged,mtHaplo,YHaplo,familyID,gedID,k2,kittype,Source")
                << number << fullName(r) << (female ? "F" : "M") << std::int64_t(r.Below(100000))
                << (r.Chance(0.2) ? "WT" + digits(r, 5) : "") << "kit" + number + "@example.net"
                << (r.Chance(0.2) ? digits(r, 7) : "") << r.Pick(kHaploMt) << (female ? "" : r.Pick(kHaploY))
                << std::int64_t(0) << std::int64_t(r.Below(1000000)) << std::int64_t(0) << std::int64_t(1)
                << (r.Chance(0.5) ? "Ancestry" : "23andMe");
            count("GM_Kit");
        };
        for (const std::string& tester : testersGm_)
            kit(tester);
        for (std::int64_t i = 0; i < c_.matches; ++i) {
            // The two tester kits are written first. Match i gets a kit only while 2 + i <
            // c_.matches, which keeps GM_Kit at c_.matches rows: with 50000 matches, matches
            // 0..49997 get kits and the last two get none.
            if (std::int64_t(testersGm_.size()) + i < c_.matches)
                kit(matchesGm_[i]);
            // The largest segment is capped at the shared total, in the same way as the longest
            // segment for FTDNA_Matches2.
            const double shared = 7 + r.Uniform() * r.Uniform() * 300;
            Row(db_, "GM_Match", "kita,kitb,largest,x_largest,x_shared,shared,gen,matchdate")
                << testersGm_[i % 2] << matchesGm_[i] << std::min(shared, 7 + r.Uniform() * 50)
                << r.Uniform() * 20 << r.Uniform() * 40 << shared << 3.5 + r.Uniform() * 3
                << std::int64_t(1600000000 + r.Below(100000000));
            count("GM_Match");
        }
    }

    void relativesMyHeritage() {
        Rng r = rng("MyHeritage relatives");
        // The first `trees` matches carry the address of their tree's root person.
        for (std::int64_t i = 0; i < c_.matches; ++i) {
            // Empty unless one of the branches below fills it.
            std::string personUrl;
            if (i < c_.trees) {
                // mhRoots_[i] is pushed in match order for i < c_.trees. Tree t in treesMyHeritage
                // therefore finds the root id of matchesMh_[t] at position t.
                const std::string id = mhPersonId(r);
                mhRoots_.push_back(id);
                personUrl = "https://www.myheritage.com/pedigree-tree-" + id;
                if (r.Chance(0.3))
                    personUrl += "?lang=EN";
            } else if (r.Chance(0.02)) {
                personUrl =
                    "https://www.myheritage.com/pedigree-tree-" + mhPersonId(r); // tree never gathered
            } else if (r.Chance(0.01)) {
                // A blank but non-empty address for about one match in a hundred of those left.
                personUrl = "   ";
            }
            const std::string first = r.Pick(kGiven), last = r.Pick(kSurname);
            const double total = 8 + r.Uniform() * r.Uniform() * 350;
            // has_tree and tree_url are set only for the first c_.trees matches, the same ones
            // that carry a root person address.
            Row(db_, "MH_Match",
                "kitId,guid,name,first_name,last_name,age,birth_place,gender,country,creatorid,contact,"
                "manager,"
                "contact_manager,status,estimated_relationship,totalCM,percent_shared,num_segments,largestCM,"
                "has_tree,tree_size,tree_url,person_url,smart_matches,shared_surnames,surnames,notes,"
                "CreatedDate,"
                "icwRunDate,icwcMlow,triagRunDate,treeRunDate,chromoRunDate,gmUploadDate,testid,matchid,GF_"
                "Sync")
                << std::int64_t(i % 2) << matchesMh_[i] << first + " " + last << first << last
                << (r.Chance(0.5) ? std::to_string(r.Between(20, 90)) : "") << r.Pick(kPlace)
                << (r.Chance(0.5) ? "female" : "Male") << "United States" << hex(r, 12) << ""
                << (r.Chance(0.3) ? fullName(r) : "") << ""
                << "active" << r.Pick(kRelationship) << total << total / 70 << std::int64_t(r.Between(1, 15))
                << std::min(total, 8 + r.Uniform() * 60) << std::int64_t(i < c_.trees ? 1 : 0)
                << std::int64_t(r.Below(3000))
                << (i < c_.trees ? "https://www.myheritage.com/site-family-tree-" + digits(r, 9) : "")
                << personUrl << std::int64_t(r.Below(5)) << surnameList(r) << surnameList(r) << r.Pick(kNote)
                << dateTime(r) << dateTime(r) << 20.0 << ""
                << ""
                << ""
                << "" << testersMh_[i % 2] << matchesMh_[i] << "Y";
            count("MH_Match");
        }
    }

    void relativesAncestry() {
        Rng r = rng("Ancestry relatives");
        for (std::int64_t i = 0; i < c_.matches; ++i) {
            const double total = 8 + r.Uniform() * r.Uniform() * 400;
            // side is 0..3. Bit 0 becomes paternal and bit 1 maternal, so 0 is neither, 1 paternal
            // only, 2 maternal only and 3 both.
            const int side = int(r.Below(4));
            Row(db_, "Ancestry_matchGroups",
                "testGuid,matchGuid,matchTestDisplayName,matchTestAdminDisplayName,matchTreeNodeCount,"
                "groupName,"
                "confidence,sharedCentimorgans,fetchedSegmentInfo,totalSharedCentimorgans,"
                "longestSegmentCentimorgans,sharedSegment,lastLoggedInDate,starred,viewed,matchTreeIsPrivate,"
                "hasHint,note,userPhoto,matchTreeId,treeId,matchMemberSinceYear,created_date,icwRunDate,"
                "treeRunDate,matchRunDate,loginUsername,sync,matchTestAdminUcdmId,GF_Sync,paternal,maternal,"
                "subjectGender,meiosisValue,parentCluster")
                << testersAnc_[i % 2] << matchesAnc_[i] << fullName(r) << fullName(r)
                << std::int64_t(r.Below(5000)) << "DISTANT" << r.Uniform() << total << std::int64_t(1)
                << total << std::min(total, 7 + r.Uniform() * 60) << std::int64_t(r.Between(1, 20))
                << dateTime(r) << (r.Chance(0.1) ? "true" : "false") << "true"
                << (r.Chance(0.3) ? "true" : "false") << "false" << r.Pick(kNote) << "" << digits(r, 9)
                << digits(r, 9) << std::to_string(r.Between(2010, 2024)) << dateTime(r) << dateTime(r)
                << dateTime(r) << dateTime(r) << "tester@example.org"
                << "Y" << guid(r) << "Y" << std::int64_t(side & 1) << std::int64_t(side >> 1)
                << (r.Chance(0.5) ? "F" : "m") << std::int64_t(r.Between(4, 14)) << "";
            count("Ancestry_matchGroups");
            // Most matches have a profile; a few profiles were gathered twice.
            const int profiles = r.Chance(0.1) ? 0 : (r.Chance(0.02) ? 2 : 1);
            for (int p = 0; p < profiles; ++p) {
                // A managed profile fills both managed columns. Otherwise both columns are empty
                // text.
                const bool managed = r.Chance(0.2);
                Row(db_, "Ancestry_MatchProfile",
                    "matchGuid,matchUcdmid,matchName,managedUcdmid,managedName,displayGender,photoUrl,"
                    "created_date")
                    << matchesAnc_[i] << guid(r) << (r.Chance(0.02) ? std::string() : fullName(r))
                    << (managed ? guid(r) : std::string()) << (managed ? fullName(r) : std::string())
                    << (r.Chance(0.5) ? "Female" : "Male") << "" << dateTime(r);
                count("Ancestry_MatchProfile");
            }
        }
    }

    void icws() {
        {
            Rng r = rng("23andMe ICWs");
            // The lambda draws from the same r that forPairs uses to choose pairs, so pair choice
            // and values interleave in a fixed order.
            forPairs(r, matches23_, [&](const std::string& a, const std::string& b) {
                Row(db_, "MeAnd23W_ICW", "id1,id2,totalCM,percent_shared,GF_Sync")
                    << a << b << 8 + r.Uniform() * 120 << r.Uniform() * 2 << "Y";
                count("MeAnd23W_ICW");
            });
        }
        {
            Rng r = rng("GedMatch ICWs");
            forPairs(r, matchesGm_, [&](const std::string& a, const std::string& b) {
                // The shared total here is a whole number, 7..150, bound as an integer.
                Row(db_, "GM_ICW", "kita,kitb,totalCM") << a << b << std::int64_t(r.Between(7, 150));
                count("GM_ICW");
            });
        }
        {
            Rng r = rng("MyHeritage ICWs");
            forPairs(r, matchesMh_, [&](const std::string& a, const std::string& b) {
                // percent_shared is derived from the same cm as totalCM, so the two columns agree.
                const double cm = 8 + r.Uniform() * 120;
                Row(db_, "MH_ICW",
                    "id1,id2,totalCM,percent_shared,num_segments,triTotalCM,triSegments,GF_Sync")
                    << a << b << cm << cm / 70 << std::int64_t(r.Between(1, 12)) << cm * r.Uniform()
                    << std::int64_t(r.Between(0, 6)) << "Y";
                count("MH_ICW");
            });
        }
        {
            Rng r = rng("Ancestry ICWs");
            forPairs(r, matchesAnc_, [&](const std::string& a, const std::string& b) {
                Row(db_, "Ancestry_ICW",
                    "matchid,icwid,created_date,sharedCentimorgans,confidence,meiosis,numSharedSegments")
                    << a << b << dateTime(r) << 8 + r.Uniform() * 200 << r.Uniform()
                    << std::int64_t(r.Between(4, 14)) << std::int64_t(r.Between(1, 15));
                count("Ancestry_ICW");
            });
        }
        {
            // FTDNA keeps every list it fetched: the same pair comes again from the other tester's kit
            // and from later runs, and the reverse pair is stored when the other match's list is fetched.
            Rng r = rng("FTDNA ICWs");
            // Reverse pairs wait here and are flushed in batches later, so they land after
            // unrelated rows.
            std::vector<std::pair<std::string, std::string>> reversed;
            // The number of FTDNA_ICW2 rows so far. No put happens once it reaches c_.icws.
            std::int64_t written = 0;
            auto put = [&](const std::string& a, const std::string& b) {
                // The tester kit is picked at random for each row, so one pair can appear under
                // both testers.
                Row(db_, "FTDNA_ICW2", "eKitKit,eKitMatch1,eKitMatch2,created_date,GF_Sync")
                    << testersFtdna_[std::size_t(r.Below(2))] << a << b << dateTime(r)
                    << (r.Chance(0.5) ? "Y" : "");
                count("FTDNA_ICW2");
                ++written;
            };
            forPairs(r, matchesFtdna_, [&](const std::string& a, const std::string& b) {
                // Duplicates and reversals fill the quota before forPairs has offered c_.icws
                // pairs. The remaining calls return at once, so the table holds exactly c_.icws
                // rows when the quota is reached.
                if (written >= c_.icws)
                    return;
                put(a, b);
                // A 15% chance of an immediate second copy of the pair, as a later run of the same
                // list would store.
                if (r.Chance(0.15) && written < c_.icws)
                    put(a, b);
                if (r.Chance(0.1))
                    reversed.emplace_back(b, a);
                // The buffer is flushed when it passes 500 pairs, or at random with 1% chance per
                // pair while it holds any. Pairs still buffered when forPairs finishes are not
                // written.
                if (reversed.size() > 500 || (!reversed.empty() && r.Chance(0.01))) {
                    for (const auto& pair : reversed)
                        if (written < c_.icws)
                            put(pair.first, pair.second);
                    reversed.clear();
                }
            });
        }
    }

    // About twenty shared matches per match, each match's list stored together as it was fetched.
    template <typename F> void forPairs(Rng& r, const std::vector<std::string>& keys, F onPair) {
        // Exactly c_.icws pairs are offered in total. The last run is shortened to fit.
        std::int64_t remaining = c_.icws;
        std::int64_t next = 0;
        // keys must not be empty, because the modulo below would divide by zero. countsFor keeps
        // matches at one or more.
        while (remaining > 0) {
            // First keys are taken in list order and wrap around. With 1000000 pairs and runs
            // averaging 20, there are about 50000 runs, so each of 50000 matches leads roughly one
            // list.
            const std::string& a = keys[std::size_t(next++ % std::int64_t(keys.size()))];
            // Run lengths 1..39 average 20 shared matches. The second key of each pair is a
            // uniform pick and can equal the first.
            const std::int64_t run = std::min(remaining, r.Between(1, 39));
            for (std::int64_t k = 0; k < run; ++k)
                onPair(a, r.Pick(keys));
            remaining -= run;
        }
    }

    void segments() {
        // 4% of segments fall on chromosome 23; the rest are spread over 1..22.
        auto chromosome = [](Rng& r) { return r.Chance(0.04) ? 23 : int(r.Between(1, 22)); };
        // Every source shares this shape. start is in 50000..200000000, the length is
        // 1000000..40000000, cm is 6..86 skewed low, and SNP counts are 600..12000.
        auto segment = [](Rng& r, std::int64_t& start, std::int64_t& end, double& cm, std::int64_t& snps) {
            start = r.Between(50000, 200000000);
            end = start + r.Between(1000000, 40000000);
            cm = 6 + r.Uniform() * r.Uniform() * 80;
            snps = r.Between(600, 12000);
        };
        // Declared once and overwritten by segment before each row.
        std::int64_t start, end, snps;
        double cm;
        {
            // 23andMe stores every number as text and the X chromosome as "X".
            Rng r = rng("23andMe segments");
            for (std::int64_t i = 0; i < c_.segments; ++i) {
                segment(r, start, end, cm, snps);
                const int chr = chromosome(r);
                Row(db_, "MeAnd23W_FIANew",
                    "loginUsername,Chromosome,StartPoint,EndPoint,GeneticDistance,SNPs,Full,ShareID1,ShareID,"
                    "created_date,sync")
                    << "tester@example.org" << (chr == 23 ? std::string("X") : std::to_string(chr))
                    << std::to_string(start) << std::to_string(end) << fmt("%.2f", cm) << std::to_string(snps)
                    << std::int64_t(r.Chance(0.05) ? 1 : 0) << testers23_[std::size_t(i % 2)]
                    << r.Pick(matches23_) << dateTime(r) << "Y";
                count("MeAnd23W_FIANew");
            }
        }
        {
            Rng r = rng("FTDNA segments");
            for (std::int64_t i = 0; i < c_.segments; ++i) {
                segment(r, start, end, cm, snps);
                Row(db_, "FTDNA_Chromo2", "eKit1,eKit2,chromosome,cmfloat,p1,p2,snpsI,created_date,GF_Sync")
                    << testersFtdna_[std::size_t(i % 2)] << r.Pick(matchesFtdna_)
                    << std::int64_t(chromosome(r)) << cm << start << end << snps << dateTime(r) << "Y";
                count("FTDNA_Chromo2");
            }
        }
        {
            Rng r = rng("GedMatch segments");
            for (std::int64_t i = 0; i < c_.segments; ++i) {
                segment(r, start, end, cm, snps);
                Row(db_, "GM_Segment", "kita,kitb,chromosome,cm,p1,p2,snps,created_date")
                    << testersGm_[std::size_t(i % 2)] << r.Pick(matchesGm_) << std::int64_t(chromosome(r))
                    << cm << start << end << snps << dateTime(r);
                count("GM_Segment");
            }
        }
        {
            Rng r = rng("MyHeritage segments");
            for (std::int64_t i = 0; i < c_.segments; ++i) {
                segment(r, start, end, cm, snps);
                // Each row draws a fresh guid of its own before the tester and match keys.
                Row(db_, "MH_Chromo", "guid,guid1,guid2,chromosome,cm,start,end,snps,startrs,endrs,GF_Sync")
                    << guid(r) << testersMh_[std::size_t(i % 2)] << r.Pick(matchesMh_)
                    << std::int64_t(chromosome(r)) << cm << start << end << snps << "rs" + digits(r, 7)
                    << "rs" + digits(r, 8) << "Y";
                count("MH_Chromo");
            }
        }
    }

    // Seven random digits, then a counter shared by all MyHeritage ids. The first call gives a
    // suffix of 100000001, and no suffix repeats within a run.
    std::string mhPersonId(Rng& r) { return digits(r, 7) + "-" + std::to_string(100000000 + ++mhPeople_); }

    void treesFtdna() {
        Rng r = rng("FTDNA trees");
        // Their own stream, so that the rest of the data stays the same with or without them.
        Rng o = rng("FTDNA trees without persons");
        // Keys of the matches that get a pedigree: the first c_.trees keys, wrapping if trees
        // exceeds matches.
        std::set<std::string> withPersons;
        for (std::int64_t t = 0; t < c_.trees; ++t)
            withPersons.insert(matchesFtdna_[std::size_t(t % std::int64_t(matchesFtdna_.size()))]);
        // Matches left without a tree. With 50000 matches and 5000 trees, 45000 keys remain. When
        // every match has a tree the list is empty, and keys of no match are used instead.
        std::vector<std::string> without;
        for (const std::string& key : matchesFtdna_)
            if (withPersons.count(key) == 0)
                without.push_back(key);
        std::int64_t placed = 0;
        std::int64_t next = 0;
        // The counter is scaled and reduced before adding the base. The first call gives
        // "3000007919". Parent ids of absent persons also come from this counter.
        auto newId = [&] { return std::to_string(3000000000LL + (++next) * 7919 % 1000000007LL); };
        for (std::int64_t t = 0; t < c_.trees; ++t) {
            const std::string& key = matchesFtdna_[std::size_t(t % std::int64_t(matchesFtdna_.size()))];
            const std::vector<Person> tree = pedigree(r, newId);
            // treeid is t + 1, so the pedigree trees take ids 1..c_.trees. The base person is the
            // root, tree[0].
            Row(db_, "VantrelTree", "name,treeid,treeurl,basePersonId,CreateDate,UpdateDate,matchID,source")
                << tree[0].given + " " + tree[0].surname << std::to_string(t + 1)
                << "https://www.familytreedna.com/public/tree/" + key << tree[0].id
                << std::int64_t(1600000000 + r.Below(100000000))
                << std::int64_t(1700000000 + r.Below(10000000)) << key << "FTDNA";
            count("VantrelTree");
            // Trees of other sources share the table.
            if (r.Chance(0.2)) {
                // The extra row draws from r, so it shifts the later FTDNA draws but no other
                // step. Its tree id is nine random digits rather than t + 1.
                Row(db_, "VantrelTree",
                    "name,treeid,treeurl,basePersonId,CreateDate,UpdateDate,matchID,source")
                    << fullName(r) << digits(r, 9) << "" << digits(r, 9) << std::int64_t(1600000000)
                    << std::int64_t(1700000000) << r.Pick(matchesAnc_) << "Ancestry";
                count("VantrelTree");
            }
            for (const Person& p : tree) {
                Row(db_, "VantrelIndividual",
                    "treeid,matchid,surname,given,birthdate,deathdate,birthplace,deathplace,sex,relid,"
                    "personId,"
                    "fatherId,motherId,spouseId,source,created_date,birthdt1,birthdt2,deathdt1,deathdt2")
                    << t + 1 << key << p.surname << p.given << p.birth << p.death << p.birthPlace
                    << p.deathPlace << (p.male ? "M" : "F") << std::to_string(p.number) << p.id << p.fatherId
                    << p.motherId << ""
                    << "FTDNA" << dateTime(r) << std::int64_t(0) << std::int64_t(0) << std::int64_t(0)
                    << std::int64_t(0);
                count("VantrelIndividual");
            }
            // Spread among the others, as a tree whose persons were never fetched would be.
            for (; placed < treesWithoutPersons_ * (t + 1) / c_.trees; ++placed) {
                // A match of the list when one is left without a tree, else a key of no match.
                const std::string key = without.empty() ? "NP" + digits(o, 6) : o.Pick(without);
                Row(db_, "VantrelTree",
                    "name,treeid,treeurl,basePersonId,CreateDate,UpdateDate,matchID,source")
                    << fullName(o) << std::to_string(c_.trees + placed + 1)
                    << "https://www.familytreedna.com/public/tree/" + key << digits(o, 10)
                    << std::int64_t(1600000000 + o.Below(100000000))
                    << std::int64_t(1700000000 + o.Below(10000000)) << key << "FTDNA";
                count("VantrelTree");
            }
        }
    }

    void treesMyHeritage() {
        Rng r = rng("MyHeritage trees");
        // Advances across all trees, so tree t takes mhRoots_[t].
        std::size_t root = 0;
        for (std::int64_t t = 0; t < c_.trees; ++t) {
            // The root takes the id in its match's address; its ancestors get new ones.
            bool first = true;
            // The first call in each pedigree is for person 1, after the sort. Every later call,
            // including ids for absent parents, gets a new mhPersonId that continues the shared
            // counter.
            auto newId = [&] {
                if (first) {
                    first = false;
                    return mhRoots_[root++];
                }
                return mhPersonId(r);
            };
            const std::vector<Person> tree = pedigree(r, newId);
            // Tree t belongs to match t, the same match whose person_url holds this root id.
            const std::string& key = matchesMh_[std::size_t(t)];
            for (const Person& p : tree) {
                Row(db_, "MH_Ancestors",
                    "TreeId,matchid,surname,given,birthdate,deathdate,birthplace,deathplace,relid,personId,"
                    "fatherId,"
                    "motherId,gender,dnaLink")
                    << t + 1 << key << p.surname << p.given << p.birth << p.death << p.birthPlace
                    << p.deathPlace << std::to_string(p.number) << p.id << p.fatherId << p.motherId
                    << (p.male ? "M" : "F")
                    << (p.number == 1 ? "https://www.myheritage.com/dna/match/" + key : std::string());
                count("MH_Ancestors");
            }
        }
    }

    // Ancestry trees are stored with their numbers; the export writes the rows as they stand.
    void treesAncestry() {
        Rng r = rng("Ancestry trees");
        std::int64_t next = 0;
        auto newId = [&] { return std::to_string(100000000000LL + ++next); };
        std::int64_t written = 0;
        // Pedigrees are generated until the row quota is met, and keys cycle through matchesAnc_.
        // With 300000 rows and about 60 people per pedigree, roughly 5000 pedigrees are used.
        for (std::int64_t t = 0; written < c_.matchTrees; ++t) {
            const std::string& key = matchesAnc_[std::size_t(t % std::int64_t(matchesAnc_.size()))];
            for (const Person& p : pedigree(r, newId)) {
                // The pedigree that crosses the quota is cut short. written ends one past
                // c_.matchTrees, which also ends the outer loop.
                if (written++ >= c_.matchTrees)
                    break;
                Row(db_, "Ancestry_matchTrees",
                    "matchid,surname,given,birthdate,deathdate,birthplace,deathplace,relid,personId,fatherId,"
                    "motherId,source,created_date,loginUsername,sync,birthdt1,birthdt2,deathdt1,deathdt2,"
                    "subjectGender")
                    << key << p.surname << p.given << p.birth << p.death << p.birthPlace << p.deathPlace
                    << std::to_string(p.number) << p.id << p.fatherId << p.motherId << "Ancestry"
                    << dateTime(r) << "tester@example.org"
                    << "Y" << std::int64_t(0) << std::int64_t(0) << std::int64_t(0) << std::int64_t(0)
                    << (p.male ? "M" : "F");
                count("Ancestry_matchTrees");
            }
        }
    }

    // Borrowed from main. It must outlive the Generator.
    Db& db_;
    Counts c_;
    std::uint64_t seed_;
    std::int64_t treesWithoutPersons_;
    // Keyed by table name and filled by count.
    std::map<std::string, std::int64_t> totals_;
    // Two keys per source, filled by people().
    std::vector<std::string> testers23_, testersFtdna_, testersGm_, testersMh_, testersAnc_;
    // c_.matches keys per source, filled by people(). Index i in these lists is match i of that
    // source.
    std::vector<std::string> matches23_, matchesFtdna_, matchesGm_, matchesMh_, matchesAnc_;
    // Root person ids for the first c_.trees MyHeritage matches, in match order.
    std::vector<std::string> mhRoots_;
    // The shared counter behind mhPersonId. It is advanced by relativesMyHeritage and then by
    // treesMyHeritage.
    std::int64_t mhPeople_ = 0;
};

// Any dialog means the schema step failed: say so and stop rather than wait for a click.
class FailingDialogs : public platform::Dialogs {
public:
    // The exception carries the message out through CreateDatabaseTables to main's catch. The run
    // then stops with the output file removed.
    platform::DialogButton ShowMessage(const platform::MessageBoxSpec& spec) override {
        throw std::runtime_error("schema: " + spec.message.toStdString());
    }
    // File and folder requests behave as if cancelled.
    std::optional<QString> OpenFile(const platform::FileDialogSpec&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const platform::FileDialogSpec&) override { return std::nullopt; }
    std::optional<QString> SelectFolder(const platform::FileDialogSpec&) override { return std::nullopt; }
};

// A schema error reaches the dialogs above; nothing else is shown.
class NoWindow : public AppWindow {
public:
    // Every window call is a no-op, so the schema step runs without a display.
    void AppendNotes(const QString&) override {}
    void RepaintNow() override {}
    void SetTitle(const QString&) override {}
    void SetVersionFooter(const QString&) override {}
    void SetVisible(bool) override {}
};

// The program's own statements make the tables, columns and indexes.
void createSchema(const QString& path) {
    // App reaches its window only through the provider set next. NoWindow must outlive app, and it
    // does because it is declared after app and destroyed first.
    App app;
    NoWindow window;
    app.ConnectWindow([&window]() -> AppWindow& { return window; });
    app.db = std::make_unique<platform::Connection>();
    if (!app.db->Open(path))
        throw std::runtime_error("cannot open " + path.toStdString());
    // Marked connected by hand, because the connection was opened directly rather than through the
    // app's own flow.
    app.isConnected = true;
    if (!app.CreateDatabaseTables())
        throw std::runtime_error("the schema could not be created");
    // Closed before Db opens the file, so the generator's connection is the only one writing to
    // it.
    app.db->Close();
}

int usage() {
    // Written to stderr. The status 2 separates bad arguments from a failed run, which returns 1.
    std::fprintf(
        stderr,
        "usage: vuzazir_bench_gen --out FILE [--scale S] [--seed N] [--ftdna-trees-without-persons N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string out;
    double scale = 1.0;
    std::uint64_t seed = 1;
    long long treesWithoutPersons = 0;
    // Each flag needs a following value. A flag given last, or an unknown word, ends the run with
    // usage.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 < argc && arg == "--out")
            out = argv[++i];
        else if (i + 1 < argc && arg == "--scale")
            scale = std::atof(argv[++i]);
        else if (i + 1 < argc && arg == "--seed")
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (i + 1 < argc && arg == "--ftdna-trees-without-persons")
            treesWithoutPersons = std::atoll(argv[++i]);
        else
            return usage();
    }
    // !(scale > 0) also rejects NaN, which a plain scale <= 0 test would let through.
    if (out.empty() || !(scale > 0) || treesWithoutPersons < 0)
        return usage();

    // The offscreen platform lets QApplication start where no display exists.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    // Installed before createSchema, so any message the schema code shows becomes an exception.
    platform::Dialogs::Install(std::make_unique<FailingDialogs>());

    const auto started = std::chrono::steady_clock::now();
    try {
        const QString path = QString::fromStdString(out);
        // Any earlier file at the path is deleted, so the schema starts from nothing.
        QFile::remove(path);
        {
            QFile empty(path); // an empty file is an empty database
            if (!empty.open(QIODevice::WriteOnly))
                throw std::runtime_error("cannot create " + out);
        }
        // The tables come from the program's own statements before any rows are inserted.
        createSchema(path);

        Db db(out);
        // No journal and no syncing: a crash can leave a broken file, which the catch removes
        // anyway.
        db.Exec("PRAGMA journal_mode=OFF");
        db.Exec("PRAGMA synchronous=OFF");
        db.Exec("PRAGMA locking_mode=EXCLUSIVE");
        // A negative cache_size is in KiB, so this asks for 262144 KiB, or 256 MiB, of page cache.
        db.Exec("PRAGMA cache_size=-262144");
        // One transaction for the whole run. If an exception stops the run, COMMIT is never
        // reached.
        db.Exec("BEGIN");
        // Built after BEGIN, so every insert falls inside the transaction.
        Generator generator(db, scale, seed, treesWithoutPersons);
        generator.Run();
        db.Exec("COMMIT");

        std::int64_t total = 0;
        // One line per table in name order, then the sum.
        for (const auto& [table, rows] : generator.Totals()) {
            std::printf("%-24s %10lld\n", table.c_str(), static_cast<long long>(rows));
            total += rows;
        }
        // Covers file creation, schema and inserts, measured on a steady clock.
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("%-24s %10lld rows in %.1f s (scale %g, seed %llu", "total",
                    static_cast<long long>(total), seconds, scale, static_cast<unsigned long long>(seed));
        if (treesWithoutPersons > 0)
            std::printf(", %lld FTDNA trees without persons", treesWithoutPersons);
        std::printf("): %s\n", out.c_str());
    } catch (const std::exception& e) {
        // By the time this runs, db has gone out of scope and closed its connection, so the file
        // is no longer open when it is removed.
        std::fprintf(stderr, "vuzazir_bench_gen: %s\n", e.what());
        // A failed run leaves no partial database behind.
        QFile::remove(QString::fromStdString(out));
        return 1;
    }
    return 0;
}
