#include "export/trees/ParentWalk.h"

#include "core/TextRules.h"
#include "platform/Database.h"

namespace {

// Beyond this number no parents are looked up; it also ends a line that loops back on itself.
constexpr std::int64_t kHighestNumberWalked = 25000;
// Numbers from 1 up reach the bound within 15 generations. A walk started at 0 never grows its
// number, so on a loop only this depth keeps it from exhausting the stack.
constexpr std::size_t kDeepestWalk = 64;

void walk(std::vector<Ancestor>& list, ParentLookups& lookups, std::size_t depth,
          const platform::RowSet* child, PersonColumns& columns, std::int64_t number, const QString& key) {
    if (!child || child->AfterLastRow() || number < 0 || number > kHighestNumberWalked ||
        depth >= kDeepestWalk)
        return;

    // A blank id records no parent; looking it up would make a person stored without an id
    // everyone's parent.
    const QByteArray fatherId = columns.Utf8(*child, PersonColumns::FatherId);
    if (!TextRules::IsBlank(fatherId)) {
        if (Person father = lookups.Find(depth, fatherId)) {
            Ancestor record;
            record.AssignData(*father.rows, *father.columns, 2 * number, key);
            // The root's father is dropped whenever his own parents are unknown, named or not.
            const bool leftOut = ParentWalk::NoParentsRecorded(*father.rows, *father.columns) &&
                                 (record.Name == QLatin1String("Private") || number == 1);
            if (!leftOut) {
                list.push_back(std::move(record));
                walk(list, lookups, depth + 1, father.rows.get(), *father.columns, 2 * number, key);
            }
            father.rows->Close();
        }
    }

    const QByteArray motherId = columns.Utf8(*child, PersonColumns::MotherId);
    if (TextRules::IsBlank(motherId))
        return;
    Person mother = lookups.Find(depth, motherId);
    if (!mother)
        return;
    Ancestor record;
    record.AssignData(*mother.rows, *mother.columns, 2 * number + 1, key);
    if (!(record.Name == QLatin1String("Private") &&
          ParentWalk::NoParentsRecorded(*mother.rows, *mother.columns))) {
        list.push_back(std::move(record));
        walk(list, lookups, depth + 1, mother.rows.get(), *mother.columns, 2 * number + 1, key);
    }
    mother.rows->Close();
}

} // namespace

ParentLookups::ParentLookups(QString table) : table_(std::move(table)) {}

ParentLookups::~ParentLookups() = default;

Person ParentLookups::Find(std::size_t depth, const QByteArray& id) {
    while (byDepth_.size() <= depth)
        byDepth_.push_back(std::make_unique<PersonQuery>(QStringLiteral("Select * from ") + table_ +
                                                         QStringLiteral(" where personId = ?")));
    return byDepth_[depth]->FindUtf8({id});
}

namespace ParentWalk {

void ProcessParents(std::vector<Ancestor>& list, ParentLookups& lookups, const platform::RowSet* child,
                    PersonColumns& columns, std::int64_t number, const QString& key) {
    walk(list, lookups, 0, child, columns, number, key);
}

bool NoParentsRecorded(const platform::RowSet& person, PersonColumns& columns) {
    return TextRules::IsBlank(columns.Utf8(person, PersonColumns::FatherId)) &&
           TextRules::IsBlank(columns.Utf8(person, PersonColumns::MotherId));
}

} // namespace ParentWalk
