/*
 * Prepares a person lookup once on the application's connection and reads its rows by cached
 * column position. find prepares again whenever the connection object changes, and it resets the
 * cached positions at the same time. The query overloads choose between binding text and binding
 * bytes. A returned Person points into this query's column cache, so it is good only while the
 * query lives.
 */
#include "export/trees/PersonQuery.h"

#include "core/App.h"
#include "platform/Database.h"

namespace {

// Indexed by Field, so this order must follow the enum: FatherId, the seventh member, reads
// "fatherId".
const char* const kFieldNames[PersonColumns::FieldCount] = {
    "given", "surname", "birthdate", "deathdate", "birthplace", "deathplace", "fatherId", "motherId"};

std::unique_ptr<platform::RowSet> query(platform::Statement& statement, const std::vector<QString>& params) {
    return statement.Query(params);
}

std::unique_ptr<platform::RowSet> query(platform::Statement& statement,
                                        const std::vector<QByteArray>& params) {
    return statement.QueryUtf8(params);
}

} // namespace

int PersonColumns::index(const platform::RowSet& rows, Field field) {
    // A statement that SQLite prepared again for a changed table may bring other columns.
    if (rows.ColumnCount() != columnCount_) {
        // columnCount_ starts at -1, so the first call always lands here and turns the zeroed
        // index_ into -1, which means not yet looked up.
        columnCount_ = rows.ColumnCount();
        std::fill(std::begin(index_), std::end(index_), -1);
    }
    int& index = index_[field];
    if (index < 0)
        index = rows.ColumnIndex(QLatin1String(kFieldNames[field]));
    return index;
}

QString PersonColumns::Text(const platform::RowSet& rows, Field field) {
    return rows.Text(index(rows, field));
}

QByteArray PersonColumns::Utf8(const platform::RowSet& rows, Field field) {
    return rows.Utf8(index(rows, field));
}

PersonQuery::PersonQuery(QString sql) : sql_(std::move(sql)) {}

PersonQuery::~PersonQuery() = default;

Person PersonQuery::Find(const std::vector<QString>& params) {
    return find(params);
}

Person PersonQuery::FindUtf8(const std::vector<QByteArray>& utf8Params) {
    return find(utf8Params);
}

template <typename Text> Person PersonQuery::find(const std::vector<Text>& params) {
    App& app = App::Instance();
    if (!app.isConnected || app.isClosing || !app.db)
        return {};
    if (!statement_ || preparedOn_ != app.db.get()) {
        statement_.reset();
        statement_ = app.db->Prepare(sql_);
        preparedOn_ = app.db.get();
        // The new statement's columns may sit elsewhere, so their positions are found again by
        // name.
        columns_ = PersonColumns();
    }
    std::unique_ptr<platform::RowSet> rows = query(*statement_, params);
    if (rows->AfterLastRow()) {
        rows->Close();
        return {};
    }
    return {std::move(rows), &columns_};
}
