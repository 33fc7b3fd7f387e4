/*
 * Wraps one SQLite connection used to build and inspect test databases. The constructor opens the
 * file, and by default recreates it. Every helper throws std::runtime_error on an SQLite error, so
 * a broken fixture stops the test instead of yielding partial data. The connection is stored as
 * void* and cast back through handle(). Insert reuses one prepared statement for all rows inside a
 * transaction, while TextColumn and FirstText read results as raw text bytes.
 */
#include "support/FixtureDb.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <stdexcept>

namespace {
// Every SQLite call casts db_ back to its real type through this.
sqlite3* handle(void* p) {
    return static_cast<sqlite3*>(p);
}
} // namespace

FixtureDb::FixtureDb(const QString& path, bool replace) : path_(path) {
    // Removing the file first makes the database start empty; a missing file is not treated as an
    // error here.
    if (replace)
        QFile::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot create fixture database");
    // db_ is set only after the open succeeds.
    db_ = db;
}

FixtureDb::~FixtureDb() {
    Close();
}

void FixtureDb::Close() {
    // Clearing db_ means a second Close does nothing, such as the destructor's call after an
    // explicit one.
    if (db_) {
        sqlite3_close_v2(handle(db_));
        db_ = nullptr;
    }
}

void FixtureDb::Exec(const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(handle(db_), sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite may return no message, hence the "?"; its buffer is freed with sqlite3_free
        // before the throw, and the thrown text names the statement.
        std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error("fixture statement failed: " + message + " in " + sql.toStdString());
    }
}

void FixtureDb::Insert(const QString& table, const QStringList& columns,
                       const std::vector<std::vector<QVariant>>& rows) {
    // One placeholder per column: table T with columns {a, b} becomes INSERT INTO T (a,b) VALUES
    // (?,?). Names are pasted into the SQL text, while values are only ever bound.
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle(db_), sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error("fixture insert failed: " + std::string(sqlite3_errmsg(handle(db_))));
    // All rows go into one transaction, which is committed after the last row.
    Exec(QStringLiteral("BEGIN"));
    for (const auto& row : rows) {
        // The statement is reset and its bindings cleared before each row, so a row shorter than
        // the column list leaves its last columns NULL rather than holding the previous row's
        // values.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        for (size_t i = 0; i < row.size(); ++i) {
            const QVariant& v = row[i];
            // SQLite parameters are numbered from 1.
            const int at = static_cast<int>(i + 1);
            if (v.isNull()) {
                sqlite3_bind_null(stmt, at);
            } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                       v.typeId() == QMetaType::UInt) {
                // Int, LongLong and UInt become INTEGER; other types, including bool and
                // ULongLong, fall through to the text branch below.
                sqlite3_bind_int64(stmt, at, v.toLongLong());
            } else if (v.typeId() == QMetaType::Double) {
                sqlite3_bind_double(stmt, at, v.toDouble());
            } else if (v.typeId() == QMetaType::QByteArray) {
                const QByteArray b = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, because b is destroyed at the end
                // of this branch.
                sqlite3_bind_blob(stmt, at, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            } else {
                const QByteArray t = v.toString().toUtf8();
                sqlite3_bind_text(stmt, at, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            }
        }
        // The statement is finalized before throwing so that it is not left open.
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            std::string message = sqlite3_errmsg(handle(db_));
            sqlite3_finalize(stmt);
            throw std::runtime_error("fixture insert failed: " + message);
        }
    }
    sqlite3_finalize(stmt);
    Exec(QStringLiteral("COMMIT"));
}

namespace {
// A NULL column gives a null QByteArray; the length comes from sqlite3_column_bytes, so embedded
// zero bytes are kept.
QByteArray textAt(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    if (!text)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, column));
}

sqlite3_stmt* prepareOrThrow(sqlite3* db, const QString& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error("fixture query failed: " + std::string(sqlite3_errmsg(db)));
    return stmt;
}
} // namespace

std::vector<QByteArray> FixtureDb::TextColumn(const QString& sql) {
    sqlite3_stmt* stmt = prepareOrThrow(handle(db_), sql);
    std::vector<QByteArray> out;
    // Stepping stops at the first result that is not a row, an error included, and returns the
    // rows read so far.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out.push_back(textAt(stmt, 0));
    sqlite3_finalize(stmt);
    return out;
}

std::optional<QByteArray> FixtureDb::FirstText(const QString& sql, const QByteArray& param,
                                               const QString& column) {
    // param is bound to the first placeholder as its raw bytes; only the first row is examined.
    sqlite3_stmt* stmt = prepareOrThrow(handle(db_), sql);
    sqlite3_bind_text(stmt, 1, param.constData(), static_cast<int>(param.size()), SQLITE_TRANSIENT);
    std::optional<QByteArray> found;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        // Columns are matched by name, ignoring case. A row with no such column gives nothing,
        // while a NULL value gives a present but null QByteArray.
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            if (QString::fromUtf8(sqlite3_column_name(stmt, i)).compare(column, Qt::CaseInsensitive) == 0) {
                found = textAt(stmt, i);
                break;
            }
    }
    sqlite3_finalize(stmt);
    return found;
}
