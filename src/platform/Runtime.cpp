#include "platform/Runtime.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QSysInfo>

#include <algorithm>
#include <chrono>
#include <exception>
#include <vector>

namespace platform {

namespace {
bool quitCalled = false;
std::function<void(const QString&)> unhandledHandler;
Cursor currentCursor = Cursor::FingerPointer;
bool overrideActive = false;

PauseStats pauseStats;
std::int64_t lastPauseEndNs = -1; // -1: no reset yet, gaps are not measured
int pauseDepth = 0;

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void leaveEventLoop() {
    if (QCoreApplication::instance())
        QCoreApplication::exit(0);
}
} // namespace

void Quit() {
    quitCalled = true;
    throw QuitRequested{};
}

bool QuitWasCalled() {
    return quitCalled;
}

void ResetQuit() {
    quitCalled = false;
}

void SetUnhandledExceptionHandler(std::function<void(const QString&)> handler) {
    unhandledHandler = std::move(handler);
}

namespace {
int entryDepth = 0;
std::vector<std::function<void()>> whenIdle;

void runGuarded(const std::function<void()>& body);

// Keeps count of running entry points; the outermost one runs what waited for it.
struct EntryScope {
    EntryScope() { ++entryDepth; }
    ~EntryScope() {
        if (--entryDepth > 0)
            return;
        std::vector<std::function<void()>> waiting;
        waiting.swap(whenIdle);
        if (quitCalled)
            return;
        for (const auto& action : waiting)
            if (!quitCalled)
                runGuarded(action);
    }
};
} // namespace

void RunWhenIdle(std::function<void()> action) {
    if (entryDepth == 0)
        RunEntryPoint(action);
    else
        whenIdle.push_back(std::move(action));
}

void RunEntryPoint(const std::function<void()>& body) {
    EntryScope scope;
    runGuarded(body);
}

namespace {
void runGuarded(const std::function<void()>& body) {
    QString failure;
    try {
        body();
        return;
    } catch (const QuitRequested&) {
        leaveEventLoop();
        return;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("Unknown error");
    }
    try {
        if (unhandledHandler)
            unhandledHandler(failure);
        else
            Quit();
    } catch (const QuitRequested&) {
    } catch (...) {
        // The last-resort report itself failed: there is nothing left to tell the user with.
        quitCalled = true;
    }
    leaveEventLoop();
}
} // namespace

QString EndOfLine() {
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

void YieldFromEngine() {
    static QElapsedTimer sinceLast;
    if (!sinceLast.isValid() || sinceLast.elapsed() >= 40) {
        if (QCoreApplication::instance()) {
            PauseScope pause(PauseScope::Yield);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        sinceLast.restart();
    }
}

void YieldPoint() {
    static unsigned calls = 0;
    // Reading the clock costs more than most rows; look at it every 64 calls.
    if ((++calls & 63u) == 0)
        YieldFromEngine();
}

void ResetPauseStats() {
    pauseStats = PauseStats{};
    lastPauseEndNs = nowNs();
}

PauseStats CurrentPauseStats() {
    PauseStats stats = pauseStats;
    if (lastPauseEndNs >= 0 && pauseDepth == 0)
        stats.longestGapNs = std::max(stats.longestGapNs, nowNs() - lastPauseEndNs);
    return stats;
}

PauseScope::PauseScope(Kind kind) : kind_(kind), startNs_(0), outermost_(pauseDepth++ == 0) {
    if (!outermost_)
        return;
    startNs_ = nowNs();
    if (lastPauseEndNs >= 0)
        pauseStats.longestGapNs = std::max(pauseStats.longestGapNs, startNs_ - lastPauseEndNs);
}

PauseScope::~PauseScope() {
    --pauseDepth;
    if (!outermost_)
        return;
    const std::int64_t end = nowNs();
    if (kind_ == Yield) {
        ++pauseStats.yields;
        pauseStats.yieldNs += end - startNs_;
    } else {
        ++pauseStats.repaints;
        pauseStats.repaintNs += end - startNs_;
    }
    if (lastPauseEndNs >= 0)
        lastPauseEndNs = end;
}

void SetMouseCursor(Cursor cursor) {
    currentCursor = cursor;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (cursor == Cursor::Wait) {
        if (overrideActive)
            QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        overrideActive = true;
    } else {
        if (overrideActive)
            QApplication::changeOverrideCursor(QCursor(Qt::PointingHandCursor));
        else
            QApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
        overrideActive = true;
    }
}

Cursor CurrentMouseCursor() {
    return currentCursor;
}

QString DocumentsFolderPath() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString OSVersionText() {
    return QSysInfo::prettyProductName();
}

} // namespace platform
