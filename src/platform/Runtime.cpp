/*
 * Holds the process-wide state behind quitting, entry points, yielding, pauses and the mouse
 * cursor. Every entry point runs through runGuarded, which turns a QuitRequested into leaving the
 * event loop and any other exception into a report to the installed handler, or into a quit when
 * none is installed. EntryScope counts nested entry points, so work queued by RunWhenIdle runs
 * only after the outermost one returns, and is dropped once a quit was requested. Yielding is
 * rationed by a call counter and a 40 ms clock, and each pass of event processing is bracketed by
 * a PauseScope for the observer.
 */
#include "platform/Runtime.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QSysInfo>

#include <exception>
#include <vector>

namespace platform {

namespace {
// Set by Quit and cleared only by ResetQuit; while set, queued idle work is not run.
bool quitCalled = false;
std::function<void(const QString&)> unhandledHandler;
// Remembered even without a QApplication, so CurrentMouseCursor reports the last request on a core
// application too.
Cursor currentCursor = Cursor::FingerPointer;
// After the first override cursor is pushed, later calls change it in place instead of pushing
// another.
bool overrideActive = false;

PauseObserver* pauseObserver = nullptr;
// Incremented only by scopes that began with an observer, so only the 0 to 1 and 1 to 0 steps
// reach it.
int toldPauseDepth = 0; // open pauses whose outermost one was told to the observer

// Without an application instance there is no loop to leave.
void leaveEventLoop() {
    if (QCoreApplication::instance())
        QCoreApplication::exit(0);
}
} // namespace

void Quit() {
    // Set before throwing so that QuitWasCalled is already true while the stack unwinds and queued
    // idle work gets dropped.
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
// Number of RunEntryPoint calls on the stack; zero means none is running.
int entryDepth = 0;
std::vector<std::function<void()>> whenIdle;

void runGuarded(const std::function<void()>& body);

// Keeps count of running entry points; the outermost one runs what waited for it.
struct EntryScope {
    EntryScope() { ++entryDepth; }
    ~EntryScope() {
        // Inner scopes return here; only the one bringing the depth back to zero runs the queue.
        if (--entryDepth > 0)
            return;
        std::vector<std::function<void()>> waiting;
        // The queue is emptied before any action runs, so the loop walks a list that cannot change
        // under it.
        waiting.swap(whenIdle);
        // A quit in the entry point drops every waiting action; the check inside the loop also
        // drops the rest when one of them quits.
        if (quitCalled)
            return;
        // These run through runGuarded with the depth at zero, so a RunWhenIdle call from one of
        // them runs at once rather than waiting.
        for (const auto& action : waiting)
            if (!quitCalled)
                runGuarded(action);
    }
};
} // namespace

void RunWhenIdle(std::function<void()> action) {
    // Example: a window close arriving at a yield point during an export finds the depth at 1, so
    // it waits in the queue until the export's handler returns.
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
// On success or quit it returns after the body; on any other exception it captures the text,
// reports it, and then always leaves the event loop.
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
    // A QuitRequested thrown by the handler, or by the Quit below, is absorbed here because no
    // outer code catches it; Quit has already set the flag.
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
    // The loop ends after a reported failure even when the handler returned normally.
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
    // The first call always processes events; after that at most once per 40 ms, counted from the
    // end of the previous pass.
    if (!sinceLast.isValid() || sinceLast.elapsed() >= 40) {
        if (QCoreApplication::instance()) {
            PauseScope pause(PauseScope::Yield);
            // Repaints and timers run, while mouse clicks and key presses wait for the normal
            // event loop.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        sinceLast.restart();
    }
}

void YieldPoint() {
    // Shared by every caller; since 2^32 is a multiple of 64, wrapping keeps the rhythm of one
    // clock check per 64 calls.
    static unsigned calls = 0;
    // Reading the clock costs more than most rows; look at it every 64 calls.
    if ((++calls & 63u) == 0)
        YieldFromEngine();
}

void SetPauseObserver(PauseObserver* observer) {
    pauseObserver = observer;
}

// The observer is captured here so the matching end goes to the one that heard the begin.
PauseScope::PauseScope(Kind kind) : kind_(kind), observer_(pauseObserver) {
    if (observer_ && toldPauseDepth++ == 0)
        observer_->PauseBegins(kind_);
}

PauseScope::~PauseScope() {
    // The depth drops even if the observer changed, but the end is told only to the observer still
    // installed.
    if (observer_ && --toldPauseDepth == 0 && observer_ == pauseObserver)
        observer_->PauseEnds(kind_);
}

void SetMouseCursor(Cursor cursor) {
    currentCursor = cursor;
    // Without a QApplication only the remembered value changes.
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
