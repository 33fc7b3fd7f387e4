#pragma once
// The program's one window: title line, notes area, footer labels and the twenty menu handlers.
// Widgets stay behind this class so that the rest of the program sees only its operations.

#include "core/AppWindow.h"
#include "export/Exports.h"

#include <QString>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMainWindow;
class QPlainTextEdit;
class QWidget;

class TextLabel {
public:
    explicit TextLabel(QLabel* label) : label_(label) {}
    QString Text() const;
    void SetText(const QString& text);
    QLabel* Widget() const { return label_; }

private:
    QLabel* label_;
};

// Keeps the exact text appended (tests compare it byte for byte) and mirrors it read-only on screen.
// The screen copy catches up at the next repaint or pass of the event loop, so that a run of
// thousands of progress dots does not lay the growing line out again for each dot.
class NotesArea {
public:
    explicit NotesArea(QPlainTextEdit* edit);
    void AppendText(const QString& text);
    const QString& Text() const { return text_; }
    // Brings the widget up to date with the text.
    void Sync();
    QPlainTextEdit* Widget() {
        Sync();
        return edit_;
    }

private:
    QPlainTextEdit* edit_;
    QString text_;
    qsizetype shown_ = 0;
    bool syncPending_ = false;
};

class Main : public AppWindow {
public:
    // The one window, created (and shown) on first use.
    static Main& Instance();
    static bool Exists();
    // Tests start each case with a fresh window.
    static void DestroyInstance();

    NotesArea& Notes();
    TextLabel& VersionFooter();
    TextLabel& OSVersion();
    TextLabel& PageName();
    TextLabel& Status();
    QWidget* Rectangle1() const;

    QString Title() const;
    void SetTitle(const QString& title) override;
    bool Visible() const;
    void SetVisible(bool visible) override;
    // Immediate repaint; calls closer together than a display frame are merged.
    void Refresh();

    void AppendNotes(const QString& text) override;
    void RepaintNow() override;
    void SetVersionFooter(const QString& text) override;
    QMainWindow* Window() const;

    // The menus and entries of the window's menu bar, by their names.
    QAction* OtherMenu() const;
    QAction* OtherTrees() const;
    QAction* OtherICWs() const;
    QAction* OtherRelatives() const;
    QAction* MyHeritageMenu() const;
    QAction* MyHeritageTrees() const;
    QAction* MyHeritageICWs() const;
    QAction* MyHeritageSegments() const;
    QAction* MyHeritageRelatives() const;
    QAction* GedMatchMenu() const;
    QAction* GedMatchICWs() const;
    QAction* GedMatchSegments() const;
    QAction* GedMatchRelatives() const;
    QAction* FTDNAMenu() const;
    QAction* FTDNATrees() const;
    QAction* FTDNAICWs() const;
    QAction* FTDNASegments() const;
    QAction* FTDNARelatives() const;
    QAction* andMeMenu() const;
    QAction* andMeICWs() const;
    QAction* andMeSegments() const;
    QAction* andMeRelatives() const;
    QAction* FileMenu() const;
    QAction* FileQuit() const;
    QAction* UntitledSeparator() const;
    QAction* FileOutputLocation() const;
    QAction* FileOpenDatabase() const;

    // Registers the twenty handlers under their menu items' names; once per window.
    void AddMenuHandlers();
    void Event_Close();
    void Event_Open();
    // Runs the handler registered under a menu item's name inside the entry-point guard; false when
    // no handler has that name. A choice made while a handler runs is ignored.
    bool Choose(const QString& itemName);
    // The menu entry of that name in the window's menu bar.
    QAction* MenuItem(const QString& name) const;

    bool FileOpenDatabase_Action();
    bool FileOutputLocation_Action();
    bool FileQuit_Action();
    // One handler per export, <item>_Action, which runs Exports::<item>.
#define VUZAZIR_EXPORT_ACTION(item, file, nothingFound) bool item##_Action();
    VUZAZIR_EXPORTS(VUZAZIR_EXPORT_ACTION)
#undef VUZAZIR_EXPORT_ACTION

    void AppendText(const QString& text);

    using Handler = bool (Main::*)();
    // For tests: sees the handler that a menu choice is about to run; false skips it.
    std::function<bool(Handler)> handlerProbe;

    struct Impl;

private:
    Main();
    ~Main() override;
    std::unique_ptr<Impl> d;
};
