#include "ui/StatementTrace.h"

#include <sqlite3.h>

#include <stdexcept>

namespace {

// Shared state: constructing a second StatementTrace wipes whatever the first had gathered.
QStringList recorded;
QStringList refused;
bool refuseTemporaryTables = false;
long long fullScanSteps = 0;

int onTrace(unsigned type, void*, void* statement, void* text) {
    // Taken, and reset, each time a run of a statement ends.
    if (type == SQLITE_TRACE_PROFILE)
        fullScanSteps +=
            sqlite3_stmt_status(static_cast<sqlite3_stmt*>(statement), SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
    if (type == SQLITE_TRACE_STMT) {
        const QString sql = QString::fromUtf8(static_cast<const char*>(text));
        // Trigger bodies show up as comments; only what the program sent counts.
        if (!sql.startsWith(QLatin1String("--")))
            recorded << sql;
    }
    return 0;
}

int onAuthorize(void*, int action, const char* first, const char*, const char*, const char*) {
    if (action == SQLITE_PRAGMA && first && refused.contains(QString::fromUtf8(first), Qt::CaseInsensitive))
        return SQLITE_DENY;
    if (action == SQLITE_CREATE_TEMP_TABLE && refuseTemporaryTables)
        return SQLITE_DENY;
    return SQLITE_OK;
}

int watchConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, onTrace, nullptr);
    sqlite3_set_authorizer(db, onAuthorize, nullptr);
    return SQLITE_OK;
}

using EntryPoint = void (*)();

// sqlite3_auto_extension takes a plain void function pointer and calls it with the extension
// signature, hence the cast.
EntryPoint entryPoint() {
    return reinterpret_cast<EntryPoint>(&watchConnection);
}

} // namespace

StatementTrace::StatementTrace() {
    recorded.clear();
    refused.clear();
    refuseTemporaryTables = false;
    fullScanSteps = 0;
    // Only connections opened after this call are watched.
    if (sqlite3_auto_extension(entryPoint()) != SQLITE_OK)
        throw std::runtime_error("cannot watch SQLite connections");
}

StatementTrace::~StatementTrace() {
    // Connections opened earlier keep their trace and authorizer, but with the lists cleared they
    // refuse nothing.
    sqlite3_cancel_auto_extension(entryPoint());
    recorded.clear();
    refused.clear();
    refuseTemporaryTables = false;
}

QStringList StatementTrace::Statements() const {
    return recorded;
}

void StatementTrace::Clear() {
    recorded.clear();
    fullScanSteps = 0;
}

void StatementTrace::RefusePragma(const QString& name) {
    refused << name;
}

void StatementTrace::RefuseTemporaryTables() {
    refuseTemporaryTables = true;
}

long long StatementTrace::FullScanSteps() const {
    return fullScanSteps;
}
