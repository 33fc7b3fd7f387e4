#pragma once
// The person rows of the tree tables: a lookup prepared once and re-run with new values, and the
// columns the tree exports read from its rows. A walk runs a lookup for every ancestor, so
// preparing it or finding its columns by name each time would cost more than the lookup itself.

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace platform {
class Connection;
class RowSet;
class Statement;
} // namespace platform

// The columns of one statement's person rows, each found by name when it is first read and by
// position after that, so that a missing column fails where a reading by name would.
class PersonColumns {
public:
    enum Field {
        Given,
        Surname,
        BirthDate,
        DeathDate,
        BirthPlace,
        DeathPlace,
        FatherId,
        MotherId,
        FieldCount
    };

    QString Text(const platform::RowSet& rows, Field field);
    // The bytes as SQLite holds them, for a value that is looked up again.
    QByteArray Utf8(const platform::RowSet& rows, Field field);

private:
    int index(const platform::RowSet& rows, Field field);
    int columnCount_ = -1;
    int index_[FieldCount] = {};
};

// A person's row, with the columns of the statement that found it.
struct Person {
    std::unique_ptr<platform::RowSet> rows;
    PersonColumns* columns = nullptr;
    explicit operator bool() const { return rows != nullptr; }
};

class PersonQuery {
public:
    explicit PersonQuery(QString sql);
    ~PersonQuery();
    PersonQuery(const PersonQuery&) = delete;
    PersonQuery& operator=(const PersonQuery&) = delete;

    // The rows for these text values, standing on the first, or nothing for an empty result, an
    // unconnected database or a closing application. A database error is thrown, not reported: a
    // lookup that fails must end the run rather than pass for a person who is not recorded. Only
    // one row set of a query may be open at a time.
    Person Find(const std::vector<QString>& params);
    // The same with values given as the bytes SQLite holds.
    Person FindUtf8(const std::vector<QByteArray>& utf8Params);

private:
    template <typename Text> Person find(const std::vector<Text>& params);
    QString sql_;
    std::unique_ptr<platform::Statement> statement_;
    const platform::Connection* preparedOn_ = nullptr;
    PersonColumns columns_;
};
