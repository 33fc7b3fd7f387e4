#pragma once
// A lookup of the tree exports prepared once and re-run with new values: a walk runs it once per
// ancestor, so preparing it per lookup would cost more than the lookup itself.

#include <QByteArray>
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

    // The rows for these text values, standing on the first, or nothing for an empty result, an
    // unconnected database or a closing application. A database error is thrown, not reported: a
    // lookup that fails must end the run rather than pass for a person who is not recorded. Only
    // one row set of a query may be open at a time.
    std::unique_ptr<platform::RowSet> Rows(const std::vector<QString>& params);
    // The same with values given as the bytes SQLite holds.
    std::unique_ptr<platform::RowSet> RowsUtf8(const std::vector<QByteArray>& utf8Params);

private:
    template <typename Text> std::unique_ptr<platform::RowSet> rows(const std::vector<Text>& params);
    QString sql_;
    std::unique_ptr<platform::Statement> statement_;
    const platform::Connection* preparedOn_ = nullptr;
};
