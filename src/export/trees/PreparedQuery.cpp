#include "export/trees/PreparedQuery.h"

#include "core/App.h"
#include "core/FileMethods.h"
#include "platform/Database.h"

PreparedQuery::PreparedQuery(QString sql) : sql_(std::move(sql)) {}

PreparedQuery::~PreparedQuery() = default;

std::unique_ptr<platform::RowSet> PreparedQuery::Rows(const std::vector<QString>& params) {
    App& app = App::Instance();
    if (!app.isConnected || app.isClosing || !app.db)
        return nullptr;
    try {
        if (!statement_ || preparedOn_ != app.db.get()) {
            statement_.reset();
            statement_ = app.db->Prepare(sql_);
            preparedOn_ = app.db.get();
        }
        std::unique_ptr<platform::RowSet> rows = statement_->Query(params);
        if (rows->AfterLastRow()) {
            rows->Close();
            return nullptr;
        }
        return rows;
    } catch (const platform::DatabaseError& e) {
        FileMethods::myDatabaseException(QStringLiteral("App.GetData"), e.Message(), false);
        return nullptr;
    }
}
