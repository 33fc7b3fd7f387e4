#include "platform/Database.h"

#include "platform/Runtime.h"

#include <QStringDecoder>

#include <sqlite3.h>

#include <algorithm>

namespace platform {

namespace {

QByteArray lowerAscii(const char* name) {
    QByteArray out(name ? name : "");
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

QByteArray utf8Of(const QString& text) {
    return text.toUtf8();
}
const QByteArray& utf8Of(const QByteArray& bytes) {
    return bytes;
}

template <typename Text> void bindAll(sqlite3* db, sqlite3_stmt* stmt, const std::vector<Text>& params) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (size_t i = 0; i < params.size(); ++i) {
        const QByteArray& utf8 = utf8Of(params[i]);
        int rc = sqlite3_bind_text(stmt, static_cast<int>(i + 1), utf8.constData(),
                                   static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        if (rc != SQLITE_OK)
            throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)), rc);
    }
}

// Four characters that spell "true" in any ASCII case.
template <typename Unit> bool spellsTrue(const Unit* text) {
    const char* want = "true";
    for (int i = 0; i < 4; ++i) {
        unsigned c = text[i];
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        if (c != static_cast<unsigned char>(want[i]))
            return false;
    }
    return true;
}

QString notOpenText() {
    return QStringLiteral("database is not open");
}

bool textIsTrue(const unsigned char* text, int bytes) {
    // Trimmed of what QChar::isSpace calls a blank, "true" in any ASCII case; a nonzero numeric
    // reading as CAST(x AS REAL) gives it is the caller's.
    int start = 0, end = bytes;
    auto space = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (start < end && space(text[start]))
        ++start;
    while (end > start && space(text[end - 1]))
        --end;
    // Those are all the ASCII blanks, so only a non-ASCII character at an end may be one of the
    // others; decoding is kept for that rare text.
    if (start < end && (text[start] >= 0x80 || text[end - 1] >= 0x80)) {
        // fromUtf8 would drop a leading byte order mark, which is no blank.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString rest = utf8(QByteArrayView(text + start, end - start));
        const QString trimmed = rest.trimmed();
        return trimmed.size() == 4 && spellsTrue(trimmed.utf16());
    }
    return end - start == 4 && spellsTrue(text + start);
}

} // namespace

DatabaseError DatabaseError::NotOpen() {
    return DatabaseError(notOpenText(), SQLITE_MISUSE);
}

// ---------------------------------------------------------------- RowSet

RowSet::RowSet(sqlite3* db, sqlite3_stmt* stmt, Statement* owner)
    : db_(db), stmt_(stmt), owner_(owner), columnCount_(sqlite3_column_count(stmt)) {
    types_.assign(static_cast<size_t>(columnCount_), -1);
    // Before the first step, which may pass through the event loop.
    if (owner_)
        owner_->open_ = this;
    try {
        step();
    } catch (...) {
        if (!owner_)
            sqlite3_finalize(stmt_);
        throw;
    }
}

RowSet::~RowSet() {
    Close();
}

void RowSet::buildNames() const {
    // Only when a column is first looked up by name: a lookup of the tree walk reads its columns
    // by position, and making its names for every ancestor would cost more than the lookup.
    if (namesBuilt_ || !stmt_)
        return;
    names_.reserve(static_cast<size_t>(columnCount_));
    for (int i = 0; i < columnCount_; ++i)
        names_.push_back(lowerAscii(sqlite3_column_name(stmt_, i)));
    namesBuilt_ = true;
}

int RowSet::typeAt(int index) const {
    signed char& type = types_[static_cast<size_t>(index)];
    if (type < 0)
        type = static_cast<signed char>(sqlite3_column_type(stmt_, index));
    return type;
}

void RowSet::step() {
    std::fill(types_.begin(), types_.end(), static_cast<signed char>(-1));
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return;
    done_ = true;
    if (rc != SQLITE_DONE)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db_)), rc);
}

void RowSet::MoveToNextRow() {
    if (!done_ && !closed_)
        step();
}

void RowSet::Close() {
    if (closed_)
        return;
    closed_ = true;
    done_ = true;
    if (owner_) {
        sqlite3_reset(stmt_);
        owner_->open_ = nullptr;
    } else {
        sqlite3_finalize(stmt_);
    }
    stmt_ = nullptr;
}

void RowSet::detach() {
    closed_ = true;
    done_ = true;
    stmt_ = nullptr;
    owner_ = nullptr;
}

int RowSet::ColumnCount() const {
    return columnCount_;
}

int RowSet::ColumnIndex(const QString& name) const {
    buildNames();
    const QByteArray wanted = lowerAscii(name.toUtf8().constData());
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == wanted)
            return static_cast<int>(i);
    throw ColumnNotFound(name);
}

bool RowSet::IsNull(int index) const {
    if (index < 0 || index >= ColumnCount())
        throw ColumnNotFound(QString::number(index));
    return done_ || typeAt(index) == SQLITE_NULL;
}

bool RowSet::PreparedAgain() const {
    return stmt_ && sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_REPREPARE, 0) > 0;
}

QByteArrayView RowSet::textAt(int index) const {
    if (done_ || index < 0 || index >= ColumnCount())
        throw ColumnNotFound(QString::number(index));
    typeAt(index);
    // Text before bytes, as SQLite asks.
    const unsigned char* text = sqlite3_column_text(stmt_, index);
    const int bytes = sqlite3_column_bytes(stmt_, index);
    return text ? QByteArrayView(text, bytes) : QByteArrayView();
}

QString RowSet::Text(int index) const {
    // Invalid UTF-8 turns into U+FFFD.
    const QByteArrayView text = textAt(index);
    return text.isNull() ? QString() : QString::fromUtf8(text);
}

QByteArray RowSet::Utf8(int index) const {
    const QByteArrayView text = textAt(index);
    return text.isNull() ? QByteArray() : text.toByteArray();
}

std::int64_t RowSet::Integer(int index) const {
    if (done_ || index < 0 || index >= ColumnCount())
        throw ColumnNotFound(QString::number(index));
    return sqlite3_column_int64(stmt_, index);
}

double RowSet::Real(int index) const {
    if (done_ || index < 0 || index >= ColumnCount())
        throw ColumnNotFound(QString::number(index));
    return sqlite3_column_double(stmt_, index);
}

bool RowSet::Boolean(int index) const {
    if (done_ || index < 0 || index >= ColumnCount())
        throw ColumnNotFound(QString::number(index));
    switch (typeAt(index)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(stmt_, index) != 0;
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(stmt_, index);
        return v != 0.0; // NaN counts as nonzero, as in SQL
    }
    case SQLITE_TEXT: {
        const unsigned char* text = sqlite3_column_text(stmt_, index);
        const int bytes = sqlite3_column_bytes(stmt_, index);
        if (textIsTrue(text, bytes))
            return true;
        // The text's numeric reading is what CAST(x AS REAL) gives: sqlite3_column_double.
        return sqlite3_column_double(stmt_, index) != 0.0;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------- Statement

Statement::~Statement() {
    if (open_)
        open_->detach();
    sqlite3_finalize(stmt_);
}

std::unique_ptr<RowSet> Statement::Query(const std::vector<QString>& params) {
    return run(params);
}

std::unique_ptr<RowSet> Statement::QueryUtf8(const std::vector<QByteArray>& utf8Params) {
    return run(utf8Params);
}

template <typename Text> std::unique_ptr<RowSet> Statement::run(const std::vector<Text>& params) {
    if (open_)
        throw DatabaseError(QStringLiteral("statement is already in use"), SQLITE_MISUSE);
    bindAll(db_, stmt_, params);
    try {
        return std::unique_ptr<RowSet>(new RowSet(db_, stmt_, this));
    } catch (...) {
        sqlite3_reset(stmt_);
        open_ = nullptr;
        throw;
    }
}

// ---------------------------------------------------------------- Connection

Connection::~Connection() {
    Close();
}

bool Connection::Open(const QString& path) {
    Close();
    openError_.clear();
    sqlite3* handle = nullptr;
    const QByteArray utf8 = path.toUtf8();
    const int rc =
        sqlite3_open_v2(utf8.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // Without memory for a handle SQLite has no message to give, only the code's text.
        openError_ = QString::fromUtf8(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc));
        sqlite3_close_v2(handle);
        return false;
    }
    // Identifiers in double quotes that name no column are read as text by older queries.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 1, nullptr);
    sqlite3_extended_result_codes(handle, 0);
    // A sort or an index over millions of rows runs inside one step; the window still repaints.
    sqlite3_progress_handler(
        handle, 20000,
        [](void*) -> int {
            YieldFromEngine();
            return 0;
        },
        nullptr);
    db_ = handle;
    return true;
}

void Connection::Close() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

QString Connection::LastErrorMessage() const {
    return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : notOpenText();
}

void Connection::fail(int code) const {
    throw DatabaseError(LastErrorMessage(), code);
}

sqlite3_stmt* Connection::prepare(const QString& sql, bool persistent) {
    if (!db_)
        throw DatabaseError::NotOpen();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, utf8.constData(), static_cast<int>(utf8.size()),
                                      persistent ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail(rc);
    }
    if (!stmt) // blank text or a comment: nothing to run
        throw DatabaseError(QStringLiteral("not an SQL statement"), SQLITE_MISUSE);
    return stmt;
}

void Connection::Execute(const QString& sql) {
    sqlite3_stmt* stmt = prepare(sql, false);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        const QString message = LastErrorMessage();
        sqlite3_finalize(stmt);
        throw DatabaseError(message, rc);
    }
    sqlite3_finalize(stmt);
}

std::unique_ptr<RowSet> Connection::Query(const QString& sql, const std::vector<QString>& params) {
    sqlite3_stmt* stmt = prepare(sql, false);
    try {
        bindAll(db_, stmt, params);
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
    // The row set takes the statement, and finalizes it also when its first step fails.
    return std::unique_ptr<RowSet>(new RowSet(db_, stmt, nullptr));
}

std::unique_ptr<Statement> Connection::Prepare(const QString& sql) {
    return std::unique_ptr<Statement>(new Statement(db_, prepare(sql, true)));
}

QString Connection::ColumnCollation(const QString& table, const QString& column) {
    if (!db_)
        throw DatabaseError::NotOpen();
    const char* collation = nullptr;
    const int rc =
        sqlite3_table_column_metadata(db_, nullptr, table.toUtf8().constData(), column.toUtf8().constData(),
                                      nullptr, &collation, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    return QString::fromUtf8(collation);
}

} // namespace platform
