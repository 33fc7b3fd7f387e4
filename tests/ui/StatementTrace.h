#pragma once
// Watches every SQLite connection opened while it lives: records the statements they run, counts
// the rows their full scans step through, and can refuse chosen pragmas or temporary tables, so
// that a test sees what the program sends to its database and what it costs.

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
    // Statements that create a temporary table fail to compile with "not authorized", as when
    // there is no room for temporary storage.
    void RefuseTemporaryTables();
    // Rows stepped through by full scans of tables since the last Clear().
    long long FullScanSteps() const;
};
