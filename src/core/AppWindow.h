#pragma once
// What the application and the exports ask of the main window. The window implements it and
// start-up connects the two (App::ConnectWindow), so nothing below the window includes it; tests
// connect a recording window instead.

#include <QString>

class AppWindow {
public:
    virtual ~AppWindow() = default;
    // Appends exactly this text to the notes area; nothing is added to it.
    virtual void AppendNotes(const QString& text) = 0;
    // Repaints at once; calls closer together than a display frame may be merged.
    virtual void RepaintNow() = 0;
    virtual void SetTitle(const QString& title) = 0;
    virtual void SetVersionFooter(const QString& text) = 0;
    virtual void SetVisible(bool visible) = 0;
};
