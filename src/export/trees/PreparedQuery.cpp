#include "export/trees/PreparedQuery.h"

#include "core/App.h"
#include "platform/Database.h"

PreparedQuery::PreparedQuery(QString sql) : sql_(std::move(sql)) {}

PreparedQuery::~PreparedQuery() = default;

std::unique_ptr<platform::RowSet> PreparedQuery::Rows(const std::vector<QString>& params) {
    App& app = App::Instance();
    return app.GetData([&] {
        if (!statement_ || preparedOn_ != app.db.get()) {
            statement_.reset();
            statement_ = app.db->Prepare(sql_);
            preparedOn_ = app.db.get();
        }
        return statement_->Query(params);
    });
}
