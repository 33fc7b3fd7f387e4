#include "export/trees/ParentWalk.h"

#include "core/TextRules.h"
#include "platform/Database.h"
#include "ui/Main.h"

#include <optional>

namespace {

ParentWalk* current = nullptr;

// Beyond this number no parents are looked up; it also ends a line that loops back on itself.
constexpr std::int64_t kHighestNumberWalked = 25000;
// Numbers from 1 up reach the bound within 15 generations. A walk started at 0 never grows its
// number, so on a loop only this depth keeps it from exhausting the stack.
constexpr std::size_t kDeepestWalk = 64;

void Walk(Main& window, ParentWalk& lookups, std::size_t depth, const platform::RowSet* child,
          std::int64_t number, const QString& key) {
    if (!child || child->AfterLastRow() || number < 0 || number > kHighestNumberWalked ||
        depth >= kDeepestWalk)
        return;

    // A blank id records no parent; looking it up would make a person stored without an id
    // everyone's parent.
    const QString fatherId = child->Text(QStringLiteral("fatherId"));
    if (!TextRules::Trim(fatherId).isEmpty()) {
        if (std::unique_ptr<platform::RowSet> father = lookups.Person(depth, fatherId)) {
            Ancestor record;
            record.AssignData(*father, 2 * number, key);
            // The root's father is dropped whenever his own parents are unknown, named or not.
            const bool leftOut = ParentWalk::NoParentsRecorded(*father) &&
                                 (record.Name == QLatin1String("Private") || number == 1);
            if (!leftOut) {
                window.aList.push_back(std::move(record));
                Walk(window, lookups, depth + 1, father.get(), 2 * number, key);
            }
            father->Close();
        }
    }

    const QString motherId = child->Text(QStringLiteral("motherId"));
    if (TextRules::Trim(motherId).isEmpty())
        return;
    std::unique_ptr<platform::RowSet> mother = lookups.Person(depth, motherId);
    if (!mother)
        return;
    Ancestor record;
    record.AssignData(*mother, 2 * number + 1, key);
    if (!(record.Name == QLatin1String("Private") && ParentWalk::NoParentsRecorded(*mother))) {
        window.aList.push_back(std::move(record));
        Walk(window, lookups, depth + 1, mother.get(), 2 * number + 1, key);
    }
    mother->Close();
}

} // namespace

ParentWalk::ParentWalk(QString table) : table_(std::move(table)) {}

ParentWalk::~ParentWalk() = default;

std::unique_ptr<platform::RowSet> ParentWalk::Person(std::size_t depth, const QString& id) {
    while (byDepth_.size() <= depth)
        byDepth_.push_back(std::make_unique<PreparedQuery>(QStringLiteral("Select * from ") + table_ +
                                                           QStringLiteral(" where personId = ?")));
    return byDepth_[depth]->Rows({id});
}

bool ParentWalk::NoParentsRecorded(const platform::RowSet& person) {
    return TextRules::Trim(person.Text(QStringLiteral("fatherId"))).isEmpty() &&
           TextRules::Trim(person.Text(QStringLiteral("motherId"))).isEmpty();
}

ParentWalk* ParentWalk::Current(const QString& table) {
    return current && current->Table() == table ? current : nullptr;
}

ParentWalk::Scope::Scope(ParentWalk& walk) : previous_(current) {
    current = &walk;
}

ParentWalk::Scope::~Scope() {
    current = previous_;
}

void Main::ProcessParents(platform::RowSet* rows, std::int64_t number, const QString& key,
                          const QString& table) {
    ParentWalk* lookups = ParentWalk::Current(table);
    std::optional<ParentWalk> own;
    if (!lookups)
        lookups = &own.emplace(table);
    Walk(*this, *lookups, 0, rows, number, key);
}
