#pragma once
// A window that only records what the program asks of it, for tests that need no real window.

#include "core/AppWindow.h"

#include <QString>

class RecordingWindow : public AppWindow {
public:
    void AppendNotes(const QString& text) override { notes += text; }
    void RepaintNow() override { ++repaints; }
    void SetTitle(const QString& text) override { title = text; }
    void SetVersionFooter(const QString& text) override { versionFooter = text; }
    void SetVisible(bool shown) override { visible = shown; }

    QString notes;
    QString title;
    QString versionFooter;
    bool visible = true;
    int repaints = 0;
};
