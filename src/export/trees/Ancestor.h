#pragma once

#include <QString>

#include <cstdint>

namespace platform {
class RowSet;
}

// One person of a match's family tree: one line of a Trees file.
class Ancestor {
public:
    virtual ~Ancestor() = default;

    QString BirthPlace;
    std::int64_t BirthYear = 0;
    QString DeathPlace;
    std::int64_t DeathYear = 0;
    QString GivenName;
    QString Name;
    QString RelativeKey;
    std::int64_t Seq = 0;
    QString Surname;
};
