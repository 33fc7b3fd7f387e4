#include "platform/Application.h"

#include "platform/Runtime.h"

#include <QApplication>
#include <QTimer>

namespace platform {

int RunApplication(int& argc, char** argv, const std::function<std::unique_ptr<Application>()>& create,
                   const std::function<void()>& lateStartup) {
    QApplication qtApp(argc, argv);
    // The program quits through its window's close event. Qt's own automatic quit would also fire
    // while the main window is hidden behind a question, so it stays off.
    QApplication::setQuitOnLastWindowClosed(false);

    std::unique_ptr<Application> app = create();
    QCoreApplication::setApplicationName(app->PackageInfo);
    QCoreApplication::setApplicationVersion(app->ShortVersion);
    Application* raw = app.get();
    SetUnhandledExceptionHandler([raw](const QString& message) { raw->Event_UnhandledException(message); });
    QObject::connect(&qtApp, &QGuiApplication::applicationStateChanged, [raw](Qt::ApplicationState state) {
        RunEntryPoint([&] {
            if (state == Qt::ApplicationActive)
                raw->Event_Activate();
            else
                raw->Event_Deactivate();
        });
    });

    QTimer::singleShot(0, [&] { RunEntryPoint(lateStartup); });
    QTimer::singleShot(0, [raw] {
        if (!QuitWasCalled())
            RunEntryPoint([raw] { raw->Event_Open(); });
    });
    int status = QuitWasCalled() ? 0 : qtApp.exec();
    SetUnhandledExceptionHandler(nullptr);
    return status;
}

} // namespace platform
