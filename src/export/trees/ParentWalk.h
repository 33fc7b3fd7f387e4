#pragma once
// The parent lookups of the pedigree walk for one tree table. An export keeps one for its whole run
// so that Main::ProcessParents reuses the prepared statements for every match; a walk started
// without one prepares its own.

#include "export/trees/PreparedQuery.h"

#include <QString>

#include <memory>
#include <vector>

namespace platform {
class RowSet;
}

class ParentWalk {
public:
    explicit ParentWalk(QString table);
    ~ParentWalk();
    ParentWalk(const ParentWalk&) = delete;
    ParentWalk& operator=(const ParentWalk&) = delete;

    const QString& Table() const { return table_; }
    // The person whose personId is `id`, looked up with the statement of this recursion depth: a
    // parent's rows stay open while the walk goes on from that parent, one row set per depth.
    std::unique_ptr<platform::RowSet> Person(std::size_t depth, const QString& id);

    // Whether the person's row holds neither a father's nor a mother's id (blank ids count as none).
    static bool NoParentsRecorded(const platform::RowSet& person);

    // The walk that the running export has made current for its table, if any.
    static ParentWalk* Current(const QString& table);

    // Makes a walk current while the scope lives.
    class Scope {
    public:
        explicit Scope(ParentWalk& walk);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ParentWalk* previous_;
    };

private:
    QString table_;
    std::vector<std::unique_ptr<PreparedQuery>> byDepth_;
};
