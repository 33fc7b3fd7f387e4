#pragma once
// Small databases built in the test from literal rows.

#include "platform/Database.h"

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <optional>
#include <vector>

class FixtureDb {
public:
    // Creates (or replaces) the file at `path`; with `replace` false, opens the database there.
    explicit FixtureDb(const QString& path, bool replace = true);
    ~FixtureDb();
    void Exec(const QString& sql);
    // Inserts rows of values into the named columns; a null QVariant is NULL, integers, doubles
    // and strings keep their storage class, QByteArray is a BLOB.
    void Insert(const QString& table, const QStringList& columns,
                const std::vector<std::vector<QVariant>>& rows);
    // The text reading of the first column of every row, as SQLite's bytes (null for NULL).
    std::vector<QByteArray> TextColumn(const QString& sql);
    // The text reading of `column` in the first row that `sql` returns with `param` bound as text
    // exactly as given (its bytes need not be valid UTF-8); nothing when no row comes back.
    std::optional<QByteArray> FirstText(const QString& sql, const QByteArray& param, const QString& column);
    QString Path() const { return path_; }
    void Close();

private:
    QString path_;
    void* db_ = nullptr; // sqlite3*, kept opaque outside the platform layer's header
};
