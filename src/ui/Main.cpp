/*
 * Builds and drives the program's single main window. Main is a singleton whose Impl holds the
 * QMainWindow subclass, fixed-position labels, a frame and the notes area, all laid out with
 * absolute geometry on an 800 by 600 content widget. Instance() creates the window on first use,
 * binds the menu handlers, shows it and then runs Event_Open. A menu choice goes through Choose,
 * which looks up the bound member function and runs it as a platform entry point, ignoring further
 * choices while one runs; a window close is deferred through RunWhenIdle and ends the program in
 * Event_Close. Notes text collects in NotesArea and reaches the widget on a zero-delay timer or
 * through Refresh, which repaints at most once per 50 ms.
 */
#include "ui/Main.h"

#include "core/App.h"
#include "export/Exports.h"
#include "platform/Runtime.h"
#include "ui/MainMenuBar.h"

#include <QAction>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>

#include <map>
#include <stdexcept>

namespace {

// The singleton; set only by Instance and cleared by DestroyInstance.
Main* theWindow = nullptr;

// Shown at the top of the notes when the window is built, one entry per line.
const char* const kHelpLines[] = {
    "",
    "Things to note when using this app:",
    "",
    ".  Copy the Vantrel.db file to the documents folder for use",
    ".  Output location should NOT be OneDrive, Dropbox, Google drive etc.",
    "",
    ".  Some indexes have been added to the Vantrel.db file to make Ahnentafel processing quicker",
    "",
    ".  It exports all of the selected data for all profiles",
    ".  To limit imports to just one profile, change the Corvane option in F11",
    "",
    ".  For large output files, use a cvs splitter app before importing to Corvane",
    "",
    ".  Use File-Open Database to select the Vantrel.db file to use",
    ".  Use File-Output Location to select the folder where results are to be written",
    "",
    ".  If difficulty restarting the app, delete the VantrelOptions.txt file",
};

QString helpText() {
    // Each line ends in CR LF on every platform; NotesArea strips the CR before display.
    QString text;
    for (const char* line : kHelpLines)
        text += QString::fromLatin1(line) + QStringLiteral("\r\n");
    // A rule of 72 underscores closes the help block.
    text += QString(72, QLatin1Char('_')) + QStringLiteral("\r\n");
    return text;
}

class MainWindowView : public QMainWindow {
public:
    MainWindowView() = default;

protected:
    // Ignoring the event keeps the window open; the program ends through Event_Close and Quit
    // instead.
    void closeEvent(QCloseEvent* event) override {
        // The close event ends the program itself; the window stays until the event loop ends.
        event->ignore();
        // Through RunWhenIdle, a close that arrives while a menu handler is running waits until
        // that handler returns.
        platform::RunWhenIdle([] { Main::Instance().Event_Close(); });
    }
};

// Underline is cleared explicitly so every control gets the same plain face unless asked
// otherwise.
QFont georgia(bool bold = false, bool italic = false) {
    QFont font(QStringLiteral("Georgia"));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(false);
    return font;
}

// Labels are display-only: no text selection, no focus, no wrapping, black text, and the given
// horizontal alignment combined with vertical centring.
QLabel* makeLabel(QWidget* parent, const char* name, QRect geometry, const QString& text,
                  Qt::Alignment align) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(georgia());
    label->setAlignment(align | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setFocusPolicy(Qt::NoFocus);
    label->setWordWrap(false);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

} // namespace

// ------------------------------------------------------------------ controls

QString TextLabel::Text() const {
    // TextLabel only forwards to its QLabel; the label is owned by its parent widget.
    return label_->text();
}

void TextLabel::SetText(const QString& text) {
    label_->setText(text);
}

NotesArea::NotesArea(QPlainTextEdit* edit) : edit_(edit) {}

// Empty text is ignored so it schedules no timer; at most one sync is pending at a time.
void NotesArea::AppendText(const QString& text) {
    if (text.isEmpty())
        return;
    text_ += text;
    if (!syncPending_) {
        syncPending_ = true;
        // With the edit as context object, Qt drops the call if the widget is destroyed first.
        QTimer::singleShot(0, edit_, [this] { Sync(); });
    }
}

void NotesArea::Sync() {
    // Cleared first, so text appended during this call schedules a new sync; a direct call leaves
    // any pending timer to find nothing new.
    syncPending_ = false;
    // shown_ counts characters of text_, CRs included, that are already in the widget.
    if (shown_ == text_.size())
        return;
    // The widget shows line breaks; a CR of a CR LF pair has no place on screen.
    QString shown = text_.mid(shown_);
    shown.remove(QLatin1Char('\r'));
    // Example: text_ "a\r\nb" of size 4 shows as "a\nb" and sets shown_ to 4, the raw length.
    shown_ = text_.size();
    QScrollBar* bar = edit_->verticalScrollBar();
    // Read before inserting, since inserting raises the maximum.
    const bool atEnd = bar->value() >= bar->maximum();
    QTextCursor cursor(edit_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(shown);
    // Keep the latest progress in view unless the user has scrolled back to read.
    if (atEnd)
        bar->setValue(bar->maximum());
}

// ------------------------------------------------------------------ the window

struct Main::Impl {
    MainWindowView* window = nullptr;
    QWidget* content = nullptr;
    std::unique_ptr<TextLabel> versionFooter, osVersion, pageName, status;
    QFrame* rectangle = nullptr;
    std::unique_ptr<NotesArea> notes;
    // Handlers keyed by menu item name; Choose looks them up here.
    std::map<QString, Handler> handlers;
    // Set while a handler runs, so a second menu choice in the meantime is ignored.
    bool handlerRunning = false;
    // Invalid until the first Refresh, so that first call always repaints.
    QElapsedTimer sinceRepaint;
};

// Order: construct, bind handlers, show, then Event_Open; theWindow is set first so calls to
// Instance from these steps find the window.
Main& Main::Instance() {
    if (!theWindow) {
        theWindow = new Main();
        theWindow->AddMenuHandlers();
        theWindow->d->window->show();
        theWindow->Event_Open();
    }
    return *theWindow;
}

bool Main::Exists() {
    return theWindow != nullptr;
}

void Main::DestroyInstance() {
    // Deleting runs ~Main, which detaches the shared menu bar before the window goes.
    delete theWindow;
    theWindow = nullptr;
}

Main::Main() : d(std::make_unique<Impl>()) {
    auto* window = new MainWindowView();
    d->window = window;
    // Layout: the shared menu bar, then the window's own settings.
    window->setMenuBar(&MainMenuBar::Instance());
    window->setWindowTitle(QString());
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowSystemMenuHint);

    // All controls are children of this one widget and positioned by absolute geometry within it.
    auto* content = new QWidget(window);
    content->setObjectName(QStringLiteral("content"));
    content->setAutoFillBackground(true);
    QPalette background = content->palette();
    background.setColor(QPalette::Window, QColor(170, 213, 213));
    content->setPalette(background);
    content->setMinimumSize(64, 64);
    content->setMaximumSize(32000, 32000);
    window->setCentralWidget(content);
    d->content = content;

    // Created back to front: each later control is drawn over the earlier ones.
    d->versionFooter = std::make_unique<TextLabel>(makeLabel(
        content, "VersionFooter", QRect(648, 580, 150, 20), QStringLiteral("Version"), Qt::AlignRight));
    // Left-aligned in the footer row's left corner, across from the version footer on the right.
    d->osVersion = std::make_unique<TextLabel>(
        makeLabel(content, "OSVersion", QRect(2, 580, 145, 20), QStringLiteral("Version"), Qt::AlignLeft));

    // A white strip at the top right; the controls created after it are drawn over it where they
    // overlap.
    d->rectangle = new QFrame(content);
    d->rectangle->setObjectName(QStringLiteral("Rectangle1"));
    d->rectangle->setGeometry(540, 0, 200, 24);
    d->rectangle->setFrameShape(QFrame::NoFrame);
    d->rectangle->setLineWidth(0);
    d->rectangle->setFont(georgia());
    d->rectangle->setAutoFillBackground(true);
    QPalette white = d->rectangle->palette();
    white.setColor(QPalette::Window, QColor(255, 255, 255));
    d->rectangle->setPalette(white);

    // Bold italic title across the top row; its own filled background covers what lies beneath.
    QLabel* page = makeLabel(content, "PageName", QRect(2, 0, 796, 22),
                             QStringLiteral("Vuzazir Corvane Compatible Files from a Vantrel Database"),
                             Qt::AlignHCenter);
    page->setFont(georgia(true, true));
    page->setAutoFillBackground(true);
    d->pageName = std::make_unique<TextLabel>(page);

    d->status =
        std::make_unique<TextLabel>(makeLabel(content, "Status", QRect(150, 580, 500, 20),
                                              QStringLiteral("Exports for Corvane"), Qt::AlignHCenter));

    // Read-only notes fill the 560 px between the title row and the footer row at y 580.
    auto* notes = new QPlainTextEdit(content);
    notes->setObjectName(QStringLiteral("Notes"));
    notes->setGeometry(2, 20, 796, 560);
    notes->setFont(georgia());
    notes->setReadOnly(true);
    notes->setTabChangesFocus(true);
    notes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    notes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notes->setFrameShape(QFrame::StyledPanel);
    notes->setFocusPolicy(Qt::StrongFocus);
    QPalette grey = notes->palette();
    grey.setColor(QPalette::Base, QColor(235, 235, 235));
    grey.setColor(QPalette::Text, Qt::black);
    // Qt paints the selection of an unfocused text area with the inactive colours: make it invisible.
    grey.setColor(QPalette::Inactive, QPalette::Highlight, QColor(235, 235, 235));
    grey.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    notes->setPalette(grey);
    d->notes = std::make_unique<NotesArea>(notes);
    // Synced directly so the help text is there at the first show; the timer scheduled by
    // AppendText later finds nothing new.
    d->notes->AppendText(helpText());
    d->notes->Sync();

    // The sizes are those of the content below the menu bar.
    const int bar = window->menuBar()->sizeHint().height();
    window->setMinimumSize(64, 64 + bar);
    window->setMaximumSize(32000, 32000 + bar);
    window->resize(800, 600 + bar);
}

Main::~Main() {
    // The menu bar is shared and outlives the window.
    if (MainMenuBar::Exists()) {
        MainMenuBar& bar = MainMenuBar::Instance();
        if (bar.parent() == d->window) {
            bar.setParent(nullptr);
        }
    }
    // The window's child widgets are deleted with it.
    delete d->window;
}

NotesArea& Main::Notes() {
    return *d->notes;
}
TextLabel& Main::VersionFooter() {
    return *d->versionFooter;
}
TextLabel& Main::OSVersion() {
    return *d->osVersion;
}
TextLabel& Main::PageName() {
    return *d->pageName;
}
TextLabel& Main::Status() {
    return *d->status;
}
QWidget* Main::Rectangle1() const {
    return d->rectangle;
}
QMainWindow* Main::Window() const {
    return d->window;
}

QString Main::Title() const {
    return d->window->windowTitle();
}

void Main::SetTitle(const QString& title) {
    d->window->setWindowTitle(title);
}

bool Main::Visible() const {
    return d->window->isVisible();
}

void Main::SetVisible(bool visible) {
    d->window->setVisible(visible);
}

// Repaints at most once per 50 ms; a skipped call shows nothing new until the next call or the
// pending sync.
void Main::Refresh() {
    // Paints closer together than this cost an export time and show nothing new to the eye; the
    // notes catch up at the next pass of the event loop, which a running export makes often.
    if (d->sinceRepaint.isValid() && d->sinceRepaint.elapsed() < 50)
        return;
    {
        platform::PauseScope pause(platform::PauseScope::Repaint);
        // Synced before painting so the newest notes are in the painted frame; the PauseScope
        // brackets both for the observer.
        d->notes->Sync();
        d->window->repaint();
    }
    // Restarted after painting, so the 50 ms count from the end of the last paint.
    d->sinceRepaint.restart();
}

void Main::AppendNotes(const QString& text) {
    d->notes->AppendText(text);
}

// The same rationed Refresh: within 50 ms of the last paint it does nothing.
void Main::RepaintNow() {
    Refresh();
}

void Main::SetVersionFooter(const QString& text) {
    d->versionFooter->SetText(text);
}

// Unlike AppendNotes, also moves the widget's text cursor to its end; since the sync is deferred,
// that is the end of the text shown so far.
void Main::AppendText(const QString& text) {
    d->notes->AppendText(text);
    QPlainTextEdit* edit = d->notes->Widget();
    edit->moveCursor(QTextCursor::End);
}

// Throws std::logic_error when the window's menu bar is not a MainMenuBar; callers such as
// AddMenuHandlers allow for a null action.
QAction* Main::MenuItem(const QString& name) const {
    auto* bar = qobject_cast<MainMenuBar*>(d->window->menuBar());
    if (!bar)
        throw std::logic_error("the window has no menu bar");
    return bar->Entry(name);
}

// Each accessor looks its entry up by its own name, for example FileQuit() calls MenuItem with
// "FileQuit".
#define VUZAZIR_MENU_ACCESSOR(name)                                                                          \
    QAction* Main::name() const {                                                                            \
        return MenuItem(QStringLiteral(#name));                                                              \
    }
VUZAZIR_MENU_ACCESSOR(OtherMenu)
VUZAZIR_MENU_ACCESSOR(OtherTrees)
VUZAZIR_MENU_ACCESSOR(OtherICWs)
VUZAZIR_MENU_ACCESSOR(OtherRelatives)
VUZAZIR_MENU_ACCESSOR(MyHeritageMenu)
VUZAZIR_MENU_ACCESSOR(MyHeritageTrees)
VUZAZIR_MENU_ACCESSOR(MyHeritageICWs)
VUZAZIR_MENU_ACCESSOR(MyHeritageSegments)
VUZAZIR_MENU_ACCESSOR(MyHeritageRelatives)
VUZAZIR_MENU_ACCESSOR(GedMatchMenu)
VUZAZIR_MENU_ACCESSOR(GedMatchICWs)
VUZAZIR_MENU_ACCESSOR(GedMatchSegments)
VUZAZIR_MENU_ACCESSOR(GedMatchRelatives)
VUZAZIR_MENU_ACCESSOR(FTDNAMenu)
VUZAZIR_MENU_ACCESSOR(FTDNATrees)
VUZAZIR_MENU_ACCESSOR(FTDNAICWs)
VUZAZIR_MENU_ACCESSOR(FTDNASegments)
VUZAZIR_MENU_ACCESSOR(FTDNARelatives)
VUZAZIR_MENU_ACCESSOR(andMeMenu)
VUZAZIR_MENU_ACCESSOR(andMeICWs)
VUZAZIR_MENU_ACCESSOR(andMeSegments)
VUZAZIR_MENU_ACCESSOR(andMeRelatives)
VUZAZIR_MENU_ACCESSOR(FileMenu)
VUZAZIR_MENU_ACCESSOR(FileQuit)
VUZAZIR_MENU_ACCESSOR(UntitledSeparator)
VUZAZIR_MENU_ACCESSOR(FileOutputLocation)
VUZAZIR_MENU_ACCESSOR(FileOpenDatabase)
#undef VUZAZIR_MENU_ACCESSOR

// ------------------------------------------------------------------ events and handlers

void Main::Event_Open() {
    // Fills the left footer label with the operating system's version text.
    d->osVersion->SetText(platform::OSVersionText());
}

void Main::Event_Close() {
    App& app = App::Instance();
    if (app.isConnected) {
        app.dbExecute(QStringLiteral("PRAGMA analysis_limit=400"));
        app.dbExecute(QStringLiteral("PRAGMA optimize"));
    }
    app.isClosing = true;
    platform::Quit();
}

void Main::AddMenuHandlers() {
    // A second call returns here, so menu actions are never connected twice.
    if (!d->handlers.empty())
        return;
    auto bind = [this](const char* name, Handler handler) {
        const QString itemName = QString::fromLatin1(name);
        // emplace keeps the first handler bound to a name.
        d->handlers.emplace(itemName, handler);
        // A name with no menu entry still gets its handler, and Choose can run it by name.
        if (QAction* item = MenuItem(itemName))
            QObject::connect(item, &QAction::triggered, d->window, [this, itemName] { Choose(itemName); });
    };
    bind("FileOpenDatabase", &Main::FileOpenDatabase_Action);
    bind("FileOutputLocation", &Main::FileOutputLocation_Action);
    bind("FileQuit", &Main::FileQuit_Action);
// VUZAZIR_EXPORTS lists the exports; each entry binds its item name to the matching item_Action
// member.
#define VUZAZIR_EXPORT_HANDLER(item, file, nothingFound) bind(#item, &Main::item##_Action);
    VUZAZIR_EXPORTS(VUZAZIR_EXPORT_HANDLER)
#undef VUZAZIR_EXPORT_HANDLER
}

// Returns false only for an unknown name; a run, an ignored repeat and a refusal by handlerProbe
// all return true.
bool Main::Choose(const QString& itemName) {
    auto found = d->handlers.find(itemName);
    if (found == d->handlers.end())
        return false;
    if (d->handlerRunning)
        return true;
    const Handler handler = found->second;
    // When handlerProbe is set and returns false, nothing runs and the choice still counts as
    // handled.
    if (handlerProbe && !handlerProbe(handler))
        return true;
    d->handlerRunning = true;
    // As an entry point, a quit or exception in the handler stops here, and idle work queued
    // meanwhile runs before this returns.
    platform::RunEntryPoint([this, handler] { (this->*handler)(); });
    // The window may be gone if the handler ended a test's program.
    if (theWindow == this)
        d->handlerRunning = false;
    // The flag stays set if the window was replaced during the handler, since d then belongs to a
    // destroyed window.
    return true;
}

// Each export action forwards to the Exports function of the same name and returns its result.
#define VUZAZIR_EXPORT_ACTION(item, file, nothingFound)                                                      \
    bool Main::item##_Action() {                                                                             \
        return Exports::item();                                                                              \
    }
VUZAZIR_EXPORTS(VUZAZIR_EXPORT_ACTION)
#undef VUZAZIR_EXPORT_ACTION
