#pragma once
// The pedigree walk: from a person's row, the parents and their ancestors, numbered as an
// ahnentafel (father of n is 2n, mother 2n + 1) and appended to a list the caller owns.

#include "export/trees/Ancestor.h"
#include "export/trees/PersonQuery.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class RowSet;
}

// The parent lookups of one tree table. An export keeps one for its whole run, so that every match
// reuses the prepared statements: one per recursion depth, since a parent's rows stay open while
// the walk goes on from that parent.
class ParentLookups {
public:
    explicit ParentLookups(QString table);
    ~ParentLookups();
    ParentLookups(const ParentLookups&) = delete;
    ParentLookups& operator=(const ParentLookups&) = delete;

    // The person whose personId is `id`, given as the bytes its child's row holds (an id that is
    // not valid UTF-8 must not find a person whose id reads the same once decoded), looked up with
    // the statement of this depth.
    Person Find(std::size_t depth, const QByteArray& id);

private:
    QString table_;
    std::vector<std::unique_ptr<PersonQuery>> byDepth_;
};

namespace ParentWalk {

// Appends to `list` the ancestors of the person at `child` (read through `columns`), whose number
// is `number`, each with `key`; leaves out unnamed persons without recorded parents and the root's
// father without recorded parents. A lookup that fails throws.
void ProcessParents(std::vector<Ancestor>& list, ParentLookups& lookups, const platform::RowSet* child,
                    PersonColumns& columns, std::int64_t number, const QString& key);

// Whether the person's row holds neither a father's nor a mother's id (blank ids count as none).
bool NoParentsRecorded(const platform::RowSet& person, PersonColumns& columns);

} // namespace ParentWalk
