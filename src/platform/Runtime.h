#pragma once
// The program's runtime seen through the few operations it uses: quitting, the cooperative
// yield point, the mouse cursor, the documents folder and the operating system's version text.

#include <QString>

#include <cstdint>
#include <functional>

namespace platform {

// Thrown by Quit(). It deliberately does not derive from std::exception, so that no handler meant
// for errors can swallow a quit; only the entry-point guard catches it.
struct QuitRequested {};

// Ends the program: nothing after the call runs in the calling operation. The exception unwinds to
// the entry-point guard, which leaves the event loop with status 0.
[[noreturn]] void Quit();
bool QuitWasCalled();
void ResetQuit(); // for tests that run several entry points in one process

// Runs one entry point that the framework calls (open step, menu handler, window close).
// A quit ends the event loop with status 0; any other exception goes to `unhandled` with its text.
void RunEntryPoint(const std::function<void()>& body);
void SetUnhandledExceptionHandler(std::function<void(const QString& message)> handler);
// Runs `action` as an entry point of its own: now when none is running, otherwise once the running
// one has returned (dropped if it quit). A window close that arrives at a yield point in the middle
// of an export must not run its statements inside the export's query.
void RunWhenIdle(std::function<void()> action);

// The platform's line end ("\r\n" on Windows, "\n" elsewhere).
QString EndOfLine();

// Lets the framework repaint and handle timers without dispatching user input. Cheap enough to
// call per row: it does real work at most every few tens of milliseconds.
void YieldPoint();
// The same, for the database engine's progress callback inside one long statement (a sort, an index).
void YieldFromEngine();

class PauseObserver;

// Marks a pause that long work makes for the window (events processed at the yield point, an
// immediate repaint) while it is in scope, for an installed PauseObserver.
class PauseScope {
public:
    enum Kind { Yield, Repaint };
    explicit PauseScope(Kind kind);
    ~PauseScope();
    PauseScope(const PauseScope&) = delete;
    PauseScope& operator=(const PauseScope&) = delete;

private:
    Kind kind_;
    PauseObserver* observer_; // the one installed when the pause began
};

// Told of the pauses, for the benchmark. Nested pauses reach it as one, the outermost, so begins
// and ends alternate. With none installed a pause costs a null check.
class PauseObserver {
public:
    virtual void PauseBegins(PauseScope::Kind kind) = 0;
    virtual void PauseEnds(PauseScope::Kind kind) = 0;

protected:
    ~PauseObserver() = default;
};
// nullptr removes it. A pause open while the observer changes reaches neither the new one nor,
// with its end, the old one.
void SetPauseObserver(PauseObserver* observer);

enum class Cursor { Wait, FingerPointer };
void SetMouseCursor(Cursor cursor);
Cursor CurrentMouseCursor();

// Full path of the user's documents folder (it may not exist yet).
QString DocumentsFolderPath();

// The operating system's version as a short text.
QString OSVersionText();

} // namespace platform
