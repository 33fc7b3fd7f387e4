#include "platform/Runtime.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QSysInfo>

#include <exception>

namespace platform {

namespace {
bool quitCalled = false;
std::function<void(const QString&)> unhandledHandler;
Cursor currentCursor = Cursor::FingerPointer;
bool overrideActive = false;

void leaveEventLoop() {
    if (QCoreApplication::instance())
        QCoreApplication::exit(0);
}
} // namespace

void Quit() {
    quitCalled = true;
    throw QuitRequested{};
}

bool QuitWasCalled() { return quitCalled; }

void ResetQuit() { quitCalled = false; }

void SetUnhandledExceptionHandler(std::function<void(const QString&)> handler) {
    unhandledHandler = std::move(handler);
}

void RunEntryPoint(const std::function<void()>& body) {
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

QString EndOfLine() {
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

void YieldPoint() {
    static QElapsedTimer sinceLast;
    static unsigned calls = 0;
    // Reading the clock costs more than most rows; look at it every 64 calls.
    if ((++calls & 63u) != 0)
        return;
    if (!sinceLast.isValid() || sinceLast.elapsed() >= 30) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        sinceLast.restart();
    }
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

Cursor CurrentMouseCursor() { return currentCursor; }

QString DocumentsFolderPath() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString OSVersionText() { return QSysInfo::prettyProductName(); }

} // namespace platform
