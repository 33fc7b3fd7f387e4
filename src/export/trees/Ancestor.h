#pragma once

#include <QString>

#include <cstdint>

class PersonColumns;

namespace platform {
class RowSet;
}

// One person of a match's family tree: one line of a Trees file.
class Ancestor {
public:
    virtual ~Ancestor() = default;

    // Fills the record from the person's row of a tree table; reads only the current row.
    // Throws ColumnNotFound when the row lacks one of the person columns.
    virtual void AssignData(const platform::RowSet& rows, std::int64_t number, const QString& key);
    // The same, with the columns of the statement that found the row.
    void AssignData(const platform::RowSet& rows, PersonColumns& columns, std::int64_t number,
                    const QString& key);
    virtual QString toCSV() const;
    virtual QString toHeader() const;

    // The year of a stored date: the sign and digits that start its last blank-separated token
    // ("abt 1850" and "1850?" give 1850, "abt" and a date ending in a blank give 0). An empty date
    // gives `unchanged`.
    static std::int64_t YearOf(const QString& date, std::int64_t unchanged = 0);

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
