#pragma once
// Watches every SQLite connection opened while it lives: records the statements they run and can
// refuse chosen pragmas, so that a test sees what the program sends to its database.

#include <QString>
#include <QStringList>

class StatementTrace {
public:
    StatementTrace();
    ~StatementTrace();
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    // Top-level statements run since the last Clear(), in order, as the program wrote them.
    QStringList Statements() const;
    void Clear();
    // Statements that set this pragma fail to compile with "not authorized".
    void RefusePragma(const QString& name);
};
