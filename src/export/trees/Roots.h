#pragma once
// The root person of each match of the FTDNA and MyHeritage Trees exports: the first row that the
// match's root statement returns. One finder serves a whole run.

#include "export/trees/PersonQuery.h"

#include <memory>

namespace platform {
class Connection;
class RowSet;
} // namespace platform

// The first row of "Select * from VantrelIndividual where matchId = ?" for the match's key.
class FtdnaRoots {
public:
    FtdnaRoots();
    ~FtdnaRoots();
    FtdnaRoots(const FtdnaRoots&) = delete;
    FtdnaRoots& operator=(const FtdnaRoots&) = delete;

    // The root for the match row in hand, or nothing.
    Person Root(const platform::RowSet& match);

private:
    PersonQuery byMatchId_;
    // Set while the copy of each key's first row id stands in for the statement.
    std::unique_ptr<PersonQuery> byFirstRow_;
    platform::Connection* copiedOn_ = nullptr;
};

// The person whose id stands in the match's address, in MH_Ancestors.
class MyHeritageRoots {
public:
    MyHeritageRoots();

    Person Root(const platform::RowSet& match);

private:
    PersonQuery byPersonId_;
};
