#pragma once
// A query of the tree exports prepared once and re-run with new values: a walk runs it once per
// ancestor, so preparing it per lookup would cost more than the lookup itself.

#include <QString>

#include <memory>
#include <vector>

namespace platform {
class Connection;
class RowSet;
class Statement;
} // namespace platform

class PreparedQuery {
public:
    explicit PreparedQuery(QString sql);
    ~PreparedQuery();
    PreparedQuery(const PreparedQuery&) = delete;
    PreparedQuery& operator=(const PreparedQuery&) = delete;

    // The rows for these text values, standing on the first, or nothing for an empty result, a
    // failed query (reported as App.GetData reports it), an unconnected database or a closing
    // application. Only one row set of a query may be open at a time.
    std::unique_ptr<platform::RowSet> Rows(const std::vector<QString>& params);

private:
    QString sql_;
    std::unique_ptr<platform::Statement> statement_;
    const platform::Connection* preparedOn_ = nullptr;
};
