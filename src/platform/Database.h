#pragma once
// One SQLite connection, its prepared statements and their forward-only row sets.

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// An error reported by SQLite; what() is SQLite's own message text (UTF-8).
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const QString& message, int code)
        : std::runtime_error(message.toStdString()), message_(message), code_(code) {}
    // What a call gets where no connection is open (SQLITE_MISUSE).
    static DatabaseError NotOpen();
    QString Message() const { return message_; }
    int Code() const { return code_; }

private:
    QString message_;
    int code_;
};

// A row set asked for a column that its rows do not have.
class ColumnNotFound : public std::runtime_error {
public:
    explicit ColumnNotFound(const QString& name)
        : std::runtime_error(("Column \"" + name + "\" not found").toStdString()) {}
};

class Statement;

// Forward-only rows of one query, standing on the current row. Columns are found by name without
// regard to case (ASCII, as SQLite compares names); the first column of a repeated name wins.
// NULL reads as "", 0, 0.0 and false; other values convert as SQLite converts them.
class RowSet {
public:
    ~RowSet();
    RowSet(const RowSet&) = delete;
    RowSet& operator=(const RowSet&) = delete;

    bool AfterLastRow() const { return done_; }
    // Throws DatabaseError when stepping fails.
    void MoveToNextRow();
    void Close();

    int ColumnCount() const;
    // Throws ColumnNotFound.
    int ColumnIndex(const QString& name) const;

    QString Text(int index) const;
    // The bytes of the text reading as SQLite holds them, also when they are not valid UTF-8.
    QByteArray Utf8(int index) const;
    std::int64_t Integer(int index) const;
    double Real(int index) const;
    bool Boolean(int index) const;
    bool IsNull(int index) const;
    // Whether SQLite prepared the statement again before the first row, as it does when a bound
    // value can change the plan (a partial index, value statistics) or the schema changed.
    bool PreparedAgain() const;

    QString Text(const QString& name) const { return Text(ColumnIndex(name)); }
    std::int64_t Integer(const QString& name) const { return Integer(ColumnIndex(name)); }
    double Real(const QString& name) const { return Real(ColumnIndex(name)); }
    bool Boolean(const QString& name) const { return Boolean(ColumnIndex(name)); }

private:
    friend class Connection;
    friend class Statement;
    // Owns the statement when `owner` is null; otherwise resets the borrowed one on close.
    RowSet(sqlite3* db, sqlite3_stmt* stmt, Statement* owner);
    // Its statement is being finalized: from now on the row set reads as closed.
    void detach();
    void buildNames() const;
    void step();
    // The text reading of a column on the current row, valid until the next step; null for NULL.
    QByteArrayView textAt(int index) const;
    // The storage class of a column on the current row, taken before any reading converts it.
    int typeAt(int index) const;

    sqlite3* db_;
    sqlite3_stmt* stmt_;
    Statement* owner_;
    bool done_ = false;
    bool closed_ = false;
    int columnCount_;
    mutable bool namesBuilt_ = false;
    mutable std::vector<QByteArray> names_; // lower-cased column names
    mutable std::vector<signed char> types_;
};

// A statement prepared once and run many times with new parameter values.
class Statement {
public:
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // Binds the values as text parameters and runs the query. Only one row set of a statement may
    // be open at a time. Throws DatabaseError.
    std::unique_ptr<RowSet> Query(const std::vector<QString>& params);
    // The same with text values given as their bytes, bound unchanged.
    std::unique_ptr<RowSet> QueryUtf8(const std::vector<QByteArray>& utf8Params);

private:
    friend class Connection;
    friend class RowSet;
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    template <typename Text> std::unique_ptr<RowSet> run(const std::vector<Text>& params);
    sqlite3* db_;
    sqlite3_stmt* stmt_;
    // A caller may still hold this row set when the statement goes, for instance when a lookup
    // prepares again on a new connection.
    RowSet* open_ = nullptr;
};

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing database file for reading and writing. Returns false (no exception) when
    // SQLite cannot open it; the handle is released in that case.
    bool Open(const QString& path);
    bool IsOpen() const { return db_ != nullptr; }
    void Close();
    // SQLite's reason why the last Open failed; empty after one that succeeded. Kept apart from
    // LastErrorMessage because the handle that held it is gone.
    QString OpenError() const { return openError_; }

    // Runs one statement, discarding its rows. Throws DatabaseError.
    void Execute(const QString& sql);
    // Runs a query; text values in `params` are bound to its parameters in order. Throws DatabaseError.
    std::unique_ptr<RowSet> Query(const QString& sql, const std::vector<QString>& params = {});
    std::unique_ptr<Statement> Prepare(const QString& sql);
    // The name of the collation that a table's column compares with ("BINARY" unless the column
    // declares another). Throws DatabaseError.
    QString ColumnCollation(const QString& table, const QString& column);

    QString LastErrorMessage() const;

private:
    sqlite3_stmt* prepare(const QString& sql, bool persistent);
    [[noreturn]] void fail(int code) const;
    sqlite3* db_ = nullptr;
    QString openError_;
};

} // namespace platform
