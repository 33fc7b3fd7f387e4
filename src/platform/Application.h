#pragma once
// The framework's application object as the program sees it: its events, the automatic quit and
// the version data. The program's App derives from it.

#include <QString>

#include <functional>
#include <memory>

namespace platform {

class Application {
public:
    Application() = default;
    virtual ~Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual void Event_Activate() {}
    virtual void Event_Deactivate() {}
    virtual void Event_Open() {}
    virtual bool Event_UnhandledException(const QString& message) = 0;

    bool AllowAutoQuit = false;

    int MajorVersion = 0;
    int MinorVersion = 0;
    int BugVersion = 0;
    int NonReleaseVersion = 0;
    int StageCode = 0;
    QString ShortVersion;
    QString LongVersion;
    QString PackageInfo;
};

// Process entry: sets up the framework, creates the application object, then, once the event loop
// runs, calls `lateStartup` (the default window) and the application's open event, each inside
// the entry-point guard. Returns the event loop's exit status.
int RunApplication(int& argc, char** argv, const std::function<std::unique_ptr<Application>()>& create,
                   const std::function<void()>& lateStartup);

} // namespace platform
