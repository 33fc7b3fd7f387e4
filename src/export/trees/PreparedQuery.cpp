/*
 * Prepares a row lookup once on the application's connection and returns bare row sets, with no
 * column cache. The two query overloads only choose between binding text and binding SQLite's
 * bytes.
 */
#include "export/trees/PreparedQuery.h"

#include "core/App.h"
#include "platform/Database.h"

PreparedQuery::PreparedQuery(QString sql) : sql_(std::move(sql)) {}

PreparedQuery::~PreparedQuery() = default;

std::unique_ptr<platform::RowSet> PreparedQuery::Rows(const std::vector<QString>& params) {
    return rows(params);
}

std::unique_ptr<platform::RowSet> PreparedQuery::RowsUtf8(const std::vector<QByteArray>& utf8Params) {
    return rows(utf8Params);
}

namespace {
std::unique_ptr<platform::RowSet> query(platform::Statement& statement, const std::vector<QString>& params) {
    return statement.Query(params);
}
std::unique_ptr<platform::RowSet> query(platform::Statement& statement,
                                        const std::vector<QByteArray>& params) {
    return statement.QueryUtf8(params);
}
} // namespace

template <typename Text>
std::unique_ptr<platform::RowSet> PreparedQuery::rows(const std::vector<Text>& params) {
    App& app = App::Instance();
    if (!app.isConnected || app.isClosing || !app.db)
        return nullptr;
    // A new connection object means the old statement belongs to a connection that is gone, so it
    // is released before preparing on the current one.
    if (!statement_ || preparedOn_ != app.db.get()) {
        statement_.reset();
        statement_ = app.db->Prepare(sql_);
        preparedOn_ = app.db.get();
    }
    std::unique_ptr<platform::RowSet> found = query(*statement_, params);
    // An empty result is closed and dropped here, so any non-null result stands on a row.
    if (found->AfterLastRow()) {
        found->Close();
        return nullptr;
    }
    return found;
}
