/*
 * Checks the application's main window against its expected starting state and behaviour, each
 * test running under the AppTest fixture. Main::Instance() builds the one window on demand. The
 * tests then read its controls by object name through control() and content(), and its menu
 * entries through Main's accessors or by shown text through entryByTexts(), comparing them with
 * fixed tables of geometry, fonts, colours, texts and order. Menu dispatch is watched through
 * Main's handlerProbe hook, so no real handler runs. The closing tests wrap a StatementTrace
 * around StartWithDatabase and clear it just before the close, so only the statements the close
 * itself sends are compared.
 */
#include "support/AppTest.h"
#include "support/FixtureDb.h"
#include "ui/StatementTrace.h"

#include "platform/Runtime.h"
#include "ui/Main.h"
#include "ui/MainMenuBar.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

#include <vector>

namespace {

// The notes area's text when the window has just been created.
const QString kHelpBlock = QStringLiteral(
    "\r\n"
    "Things to note when using this app:\r\n"
    "\r\n"
    ".  Copy the Vantrel.db file to the documents folder for use\r\n"
    ".  Output location should NOT be OneDrive, Dropbox, Google drive etc.\r\n"
    "\r\n"
    ".  Some indexes have been added to the Vantrel.db file to make Ahnentafel processing quicker\r\n"
    "\r\n"
    ".  It exports all of the selected data for all profiles\r\n"
    ".  To limit imports to just one profile, change the Corvane option in F11\r\n"
    "\r\n"
    ".  For large output files, use a cvs splitter app before importing to Corvane\r\n"
    "\r\n"
    ".  Use File-Open Database to select the Vantrel.db file to use\r\n"
    ".  Use File-Output Location to select the folder where results are to be written\r\n"
    "\r\n"
    ".  If difficulty restarting the app, delete the VantrelOptions.txt file\r\n"
    "________________________________________________________________________\r\n");

// Searches all descendants of the main window, not only direct children, and returns the first
// widget with that object name, or nullptr. Going through Main::Instance() also creates the window
// if it does not exist yet.
QWidget* control(const char* name) {
    return Main::Instance().Window()->findChild<QWidget*>(QString::fromLatin1(name));
}

// The central widget that parents all six controls. The 800 by 600 checks measure its size, not
// the window's, because the window also holds the menu bar.
QWidget* content() {
    return Main::Instance().Window()->centralWidget();
}

// Returns the palette colour for any role, so the tests also use it for text colours such as
// WindowText and Text.
QColor backgroundOf(QWidget* widget, QPalette::ColorRole role) {
    return widget->palette().color(role);
}

// The entry of the window's menu bar reached as a user reaches it: by the texts shown.
QAction* entryByTexts(const QString& menuText, const QString& itemText) {
    // Texts must match exactly, access-key ampersand included, so the File menu is "&File".
    // Top-level actions without a submenu are skipped, and nullptr comes back when no menu and
    // item pair matches.
    for (QAction* top : Main::Instance().Window()->menuBar()->actions()) {
        if (top->text() != menuText || !top->menu())
            continue;
        for (QAction* item : top->menu()->actions())
            if (item->text() == itemText)
                return item;
    }
    return nullptr;
}

} // namespace

// Adds nothing, so each test runs with AppTest's own setup and teardown.
class MainWindowTest : public AppTest {};

TEST_F(MainWindowTest, AccessorCreatesOneWindowInItsStartingState) {
    // Exists() must be false before the first Instance() call, and a second call must return the
    // same object, so the window is made once and on demand.
    EXPECT_FALSE(Main::Exists());
    Main& window = Main::Instance();
    EXPECT_EQ(&Main::Instance(), &window);
    // Counting the top-level QMainWindows shows that Instance() made exactly one window.
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows += qobject_cast<QMainWindow*>(w) != nullptr;
    EXPECT_EQ(windows, 1);

    EXPECT_TRUE(window.Visible());
    EXPECT_EQ(window.Title(), "");
    EXPECT_EQ(window.VersionFooter().Text(), "Version");
    // The footer carries the fixed word "Version" while OSVersion shows the platform's text, and
    // the two must differ.
    EXPECT_EQ(window.OSVersion().Text(), platform::OSVersionText());
    EXPECT_NE(window.OSVersion().Text(), "Version");
    // Text() keeps the help block's carriage returns while the widget shows only line feeds, so
    // each "\r\n" stored appears as one "\n" on screen.
    EXPECT_EQ(window.Notes().Text(), kHelpBlock);
    EXPECT_EQ(window.Notes().Widget()->toPlainText(), QString(kHelpBlock).remove('\r'));
}

TEST_F(MainWindowTest, ControlsStandWhereTheyBelong) {
    // One row per control. The text, alignment and boldItalic fields apply only to labels. A null
    // text skips the exact text check but still requires the label to be non-empty.
    struct Case {
        const char* name;
        const char* kind;
        QRect geometry;
        const char* text; // nullptr: not a label
        Qt::Alignment alignment;
        bool boldItalic;
        bool opaque;
    };
    const Case cases[] = {
        {"VersionFooter", "QLabel", {648, 580, 150, 20}, "Version", Qt::AlignRight, false, false},
        {"OSVersion", "QLabel", {2, 580, 145, 20}, nullptr, Qt::AlignLeft, false, false},
        {"Rectangle1", "QFrame", {540, 0, 200, 24}, nullptr, {}, false, true},
        {"PageName",
         "QLabel",
         {2, 0, 796, 22},
         "Vuzazir Corvane Compatible Files from a Vantrel Database",
         Qt::AlignHCenter,
         true,
         true},
        {"Status", "QLabel", {150, 580, 500, 20}, nullptr, Qt::AlignHCenter, false, false},
        {"Notes", "QPlainTextEdit", {2, 20, 796, 560}, nullptr, {}, false, false},
    };
    // children() lists widgets in creation order, which is also their stacking order; non-widget
    // children are left out.
    std::vector<QString> order;
    for (QObject* child : content()->children())
        if (child->isWidgetType())
            order.push_back(child->objectName());
    // Created back to front, each drawn over the ones before it.
    EXPECT_EQ(order, (std::vector<QString>{"VersionFooter", "OSVersion", "Rectangle1", "PageName", "Status",
                                           "Notes"}));

    for (const Case& c : cases) {
        // Tags every failure in this iteration with the control's name.
        SCOPED_TRACE(c.name);
        QWidget* widget = control(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->inherits(c.kind));
        EXPECT_EQ(widget->parentWidget(), content());
        // Positions are exact pixels within the content. Notes spans y 20 to 580, where the three
        // bottom labels begin. Across the bottom, OSVersion takes x 2 to 147, Status 150 to 650
        // and VersionFooter 648 to 798, so where Status and the footer meet, Status, created
        // later, is drawn on top.
        EXPECT_EQ(widget->geometry(), c.geometry);
        EXPECT_TRUE(widget->isEnabled());
        EXPECT_TRUE(widget->isVisible());
        // Every control uses Georgia; only PageName is both bold and italic.
        EXPECT_EQ(widget->font().family(), "Georgia");
        EXPECT_EQ(widget->font().bold(), c.boldItalic);
        EXPECT_EQ(widget->font().italic(), c.boldItalic);
        EXPECT_FALSE(widget->font().underline());
        EXPECT_EQ(widget->autoFillBackground(), c.opaque);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (c.text) {
                EXPECT_EQ(label->text(), c.text);
            }
            EXPECT_FALSE(label->text().isEmpty());
            // Vertical alignment bits are masked off, so only the horizontal choice is compared.
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, c.alignment);
            // Labels take no focus and allow no text selection, so Tab never stops on them.
            EXPECT_EQ(label->textInteractionFlags(), Qt::NoTextInteraction);
            EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
            EXPECT_FALSE(label->wordWrap());
            EXPECT_EQ(backgroundOf(label, QPalette::WindowText), QColor(0, 0, 0));
        }
    }
    EXPECT_EQ(backgroundOf(control("Rectangle1"), QPalette::Window), QColor(255, 255, 255));
    // PageName's shade is the same 170, 213, 213 that the content background is checked for later.
    EXPECT_EQ(backgroundOf(control("PageName"), QPalette::Window), QColor(170, 213, 213));
    EXPECT_EQ(backgroundOf(control("Notes"), QPalette::Base), QColor(235, 235, 235));
    EXPECT_EQ(backgroundOf(control("Notes"), QPalette::Text), QColor(0, 0, 0));
}

TEST_F(MainWindowTest, NotesAreaIsReadOnlyAndScrollsOnlyVertically) {
    QPlainTextEdit* edit = Main::Instance().Notes().Widget();
    // The notes area is read-only yet reachable by Tab, and Tab moves focus out instead of
    // inserting a tab character.
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(edit->tabChangesFocus());
    EXPECT_EQ(edit->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    EXPECT_NE(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_NE(edit->frameShape(), QFrame::NoFrame);

    // A typed letter and Return are sent straight to the focused editor; afterwards both the
    // widget and Text() must still hold exactly the help block.
    edit->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(edit, &press);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(edit, &enter);
    EXPECT_EQ(edit->toPlainText(), QString(kHelpBlock).remove('\r'));
    EXPECT_EQ(Main::Instance().Notes().Text(), kHelpBlock);
}

TEST_F(MainWindowTest, AppendTextAddsNoLineEndAndLeavesTheInsertionPointAtTheEnd) {
    Main& window = Main::Instance();
    QPlainTextEdit* edit = window.Notes().Widget();
    // Moving the cursor to the start first shows that AppendText itself puts it back at the end,
    // even when the appended text is empty and nothing changes.
    edit->moveCursor(QTextCursor::Start);
    window.AppendText(QString());
    EXPECT_EQ(window.Notes().Text(), kHelpBlock);
    EXPECT_TRUE(edit->textCursor().atEnd());

    edit->moveCursor(QTextCursor::Start);
    // Appends are joined with no separator: "first" then "second" gives "firstsecond", placed
    // straight after the help block's last line feed.
    window.AppendText("first");
    window.AppendText("second");
    EXPECT_EQ(NotesAfterHelp(), "firstsecond");
    EXPECT_TRUE(edit->textCursor().atEnd());
    EXPECT_TRUE(edit->toPlainText().endsWith("_\nfirstsecond"));
}

TEST_F(MainWindowTest, ContentIs800By600AndResizingMovesNoControl) {
    QMainWindow* window = Main::Instance().Window();
    // Lets pending layout and show events run before any size is read.
    QApplication::processEvents();
    EXPECT_EQ(content()->size(), QSize(800, 600));
    // The content area is opaque and shares PageName's colour.
    EXPECT_EQ(backgroundOf(content(), QPalette::Window), QColor(170, 213, 213));
    EXPECT_TRUE(content()->autoFillBackground());
    // The title bar keeps close, minimise and maximise buttons but offers no full-screen button.
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowFullscreenButtonHint);
    EXPECT_FALSE(window->isFullScreen());

    std::vector<QRect> before;
    for (const char* name : {"VersionFooter", "OSVersion", "Rectangle1", "PageName", "Status", "Notes"})
        before.push_back(control(name)->geometry());

    // bar is whatever the window holds above the content, so asking for 1200 by 900 plus bar gives
    // exactly a 1200 by 900 content area.
    const int bar = window->height() - content()->height();
    window->resize(1200, 900 + bar);
    QApplication::processEvents();
    EXPECT_EQ(content()->size(), QSize(1200, 900));
    std::vector<QRect> after;
    for (const char* name : {"VersionFooter", "OSVersion", "Rectangle1", "PageName", "Status", "Notes"})
        after.push_back(control(name)->geometry());
    // Controls keep their fixed rectangles after the resize; nothing stretches or moves them.
    EXPECT_EQ(after, before);

    window->resize(10, 10);
    QApplication::processEvents();
    // A 10 by 10 request still leaves the content at 64 by 64.
    EXPECT_EQ(content()->size(), QSize(64, 64));
    // Hidden, so that no screen-sized backing store is painted.
    window->hide();
    // The request is clamped so the content is at most 32000 by 32000, with bar added on top for
    // the window; the hidden window takes the new size without an event pass.
    window->resize(40000, 40000);
    EXPECT_EQ(window->size(), QSize(32000, 32000 + bar));
}

TEST_F(MainWindowTest, MenuBarHoldsSixMenusInOrderWithoutShortcuts) {
    struct Entry {
        const char* name;
        const char* text;
        // Pointer to the Main accessor that must return this very action.
        QAction* (Main::*accessor)() const;
    };
    struct MenuCase {
        Entry menu;
        std::vector<Entry> items;
    };
    // Expected menus and items in on-screen order; the separator's text is empty.
    const std::vector<MenuCase> tree = {
        {{"FileMenu", "&File", &Main::FileMenu},
         {{"FileOpenDatabase", "Open Database", &Main::FileOpenDatabase},
          {"FileOutputLocation", "Output Location", &Main::FileOutputLocation},
          {"UntitledSeparator", "", &Main::UntitledSeparator},
          {"FileQuit", "E&xit", &Main::FileQuit}}},
        {{"andMeMenu", "23andMe", &Main::andMeMenu},
         {{"andMeRelatives", "Relatives", &Main::andMeRelatives},
          {"andMeSegments", "Segments", &Main::andMeSegments},
          {"andMeICWs", "ICWs", &Main::andMeICWs}}},
        {{"FTDNAMenu", "FTDNA", &Main::FTDNAMenu},
         {{"FTDNARelatives", "Relatives", &Main::FTDNARelatives},
          {"FTDNASegments", "Segments", &Main::FTDNASegments},
          {"FTDNAICWs", "ICWs", &Main::FTDNAICWs},
          {"FTDNATrees", "Trees", &Main::FTDNATrees}}},
        {{"GedMatchMenu", "GedMatch", &Main::GedMatchMenu},
         {{"GedMatchRelatives", "Relatives", &Main::GedMatchRelatives},
          {"GedMatchSegments", "Segments", &Main::GedMatchSegments},
          {"GedMatchICWs", "ICWs", &Main::GedMatchICWs}}},
        {{"MyHeritageMenu", "MyHeritage", &Main::MyHeritageMenu},
         {{"MyHeritageRelatives", "Relatives", &Main::MyHeritageRelatives},
          {"MyHeritageSegments", "Segments", &Main::MyHeritageSegments},
          {"MyHeritageICWs", "ICWs", &Main::MyHeritageICWs},
          {"MyHeritageTrees", "Trees", &Main::MyHeritageTrees}}},
        {{"OtherMenu", "Other", &Main::OtherMenu},
         {{"OtherRelatives", "Relatives", &Main::OtherRelatives},
          {"OtherICWs", "ICWs", &Main::OtherICWs},
          {"OtherTrees", "Trees", &Main::OtherTrees}}},
    };

    // MainMenuBar is one shared bar, and it must be the bar installed in the window.
    MainMenuBar& shared = MainMenuBar::Instance();
    EXPECT_EQ(&MainMenuBar::Instance(), &shared);
    Main& window = Main::Instance();
    ASSERT_EQ(window.Window()->menuBar(), &shared);
    EXPECT_TRUE(shared.isVisible());

    const QList<QAction*> menus = shared.actions();
    ASSERT_EQ(menus.size(), static_cast<qsizetype>(tree.size()));
    for (size_t m = 0; m < tree.size(); ++m) {
        const MenuCase& expected = tree[m];
        QAction* menu = menus[static_cast<qsizetype>(m)];
        SCOPED_TRACE(expected.menu.name);
        EXPECT_EQ(menu->objectName(), expected.menu.name);
        EXPECT_EQ(menu->text(), expected.menu.text);
        // Calls the accessor through the member pointer and compares identity, not text.
        EXPECT_EQ((window.*expected.menu.accessor)(), menu);
        EXPECT_TRUE(menu->isEnabled());
        EXPECT_TRUE(menu->isVisible());
        ASSERT_NE(menu->menu(), nullptr);
        EXPECT_TRUE(menu->menu()->isEnabled());
        const QList<QAction*> items = menu->menu()->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(expected.items.size()));
        for (size_t i = 0; i < expected.items.size(); ++i) {
            const Entry& e = expected.items[i];
            QAction* item = items[static_cast<qsizetype>(i)];
            SCOPED_TRACE(e.name);
            EXPECT_EQ(item->objectName(), e.name);
            EXPECT_EQ(item->text(), e.text);
            EXPECT_EQ((window.*e.accessor)(), item);
            EXPECT_TRUE(item->shortcut().isEmpty());
            EXPECT_TRUE(item->isEnabled());
            EXPECT_TRUE(item->isVisible());
            // Only the separator entry is a separator and only Exit has QuitRole. Both are checked
            // as two-way equalities, so any other item with either trait fails too.
            EXPECT_EQ(item->isSeparator(), QString(e.name) == "UntitledSeparator");
            EXPECT_EQ(item->menuRole() == QAction::QuitRole, QString(e.name) == "FileQuit");
        }
    }
    // Only "&File" and "E&xit" carry an access key.
    int accessKeys = 0;
    for (QAction* menu : menus) {
        // Each text that contains an ampersand adds one through the bool-to-int conversion.
        accessKeys += menu->text().contains('&');
        for (QAction* item : menu->menu()->actions())
            accessKeys += item->text().contains('&');
    }
    EXPECT_EQ(accessKeys, 2);
}

TEST_F(MainWindowTest, EachItemRunsItsOwnHandlerAndNothingElse) {
    struct Binding {
        const char* menu;
        const char* item;
        Main::Handler handler;
    };
    // Listed by menu text rather than on-screen order; the order does not matter because ran is
    // emptied before each trigger.
    const Binding bindings[] = {
        {"23andMe", "ICWs", &Main::andMeICWs_Action},
        {"23andMe", "Relatives", &Main::andMeRelatives_Action},
        {"23andMe", "Segments", &Main::andMeSegments_Action},
        {"&File", "Open Database", &Main::FileOpenDatabase_Action},
        {"&File", "Output Location", &Main::FileOutputLocation_Action},
        {"&File", "E&xit", &Main::FileQuit_Action},
        {"FTDNA", "ICWs", &Main::FTDNAICWs_Action},
        {"FTDNA", "Relatives", &Main::FTDNARelatives_Action},
        {"FTDNA", "Segments", &Main::FTDNASegments_Action},
        {"FTDNA", "Trees", &Main::FTDNATrees_Action},
        {"GedMatch", "ICWs", &Main::GedMatchICWs_Action},
        {"GedMatch", "Relatives", &Main::GedMatchRelatives_Action},
        {"GedMatch", "Segments", &Main::GedMatchSegments_Action},
        {"MyHeritage", "ICWs", &Main::MyHeritageICWs_Action},
        {"MyHeritage", "Relatives", &Main::MyHeritageRelatives_Action},
        {"MyHeritage", "Segments", &Main::MyHeritageSegments_Action},
        {"MyHeritage", "Trees", &Main::MyHeritageTrees_Action},
        {"Other", "ICWs", &Main::OtherICWs_Action},
        {"Other", "Relatives", &Main::OtherRelatives_Action},
        {"Other", "Trees", &Main::OtherTrees_Action},
    };
    Main& window = Main::Instance();
    std::vector<Main::Handler> ran;
    // Only watched: the handlers themselves would open dialogs or quit.
    window.handlerProbe = [&ran](Main::Handler handler) {
        ran.push_back(handler);
        return false;
    };
    for (const Binding& b : bindings) {
        SCOPED_TRACE(std::string(b.menu) + " > " + b.item);
        QAction* item = entryByTexts(b.menu, b.item);
        ASSERT_NE(item, nullptr);
        ran.clear();
        item->trigger();
        // Exactly one handler must run per trigger, and it must be this item's own.
        ASSERT_EQ(ran.size(), 1u);
        EXPECT_TRUE(ran[0] == b.handler);
    }
    ran.clear();
    // Triggering the separator or any of the six top-level menu actions must reach no handler.
    window.UntitledSeparator()->trigger();
    for (QAction* menu : window.Window()->menuBar()->actions())
        menu->trigger();
    EXPECT_TRUE(ran.empty());
    // Nothing but the menu reaches a handler by a name that no item has.
    EXPECT_FALSE(window.Choose("GedMatchMenu"));
    EXPECT_TRUE(ran.empty());
}

TEST_F(MainWindowTest, ClosingWhileConnectedOptimisesThenQuitsWithStatusZero) {
    StatementTrace trace;
    // Opens a fixture database so the app is connected, then clears the trace so the opening
    // statements are not compared.
    StartWithDatabase(MakeDatabase("Vantrel.db"));
    trace.Clear();
    // The close runs once the event loop starts. The exit with 99 after 10 seconds ends a close
    // that never quits the loop, and that status then fails the check.
    QTimer::singleShot(0, [] { Main::Instance().Window()->close(); });
    QTimer::singleShot(10000, [] { QApplication::exit(99); });
    const int status = QApplication::exec();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(platform::QuitWasCalled());
    EXPECT_EQ(trace.Statements(), (QStringList{"PRAGMA analysis_limit=400", "PRAGMA optimize"}));
    EXPECT_TRUE(app().isClosing);
    // Once closed, the app answers no query, and no dialog was shown on the way out.
    EXPECT_EQ(app().GetData("SELECT 1"), nullptr);
    EXPECT_TRUE(dialogs->Shown().empty());
}

TEST_F(MainWindowTest, AFailedFirstPragmaIsReportedAndTheSecondStillRuns) {
    StatementTrace trace;
    StartWithDatabase(MakeDatabase("Vantrel.db"));
    trace.Clear();
    trace.RefusePragma("analysis_limit");
    // Queues a press of OK for that message box so that the close can go on.
    dialogs->PressOkay();
    const bool quit = RunEntry([] { Main::Instance().Window()->close(); });
    EXPECT_TRUE(quit);
    EXPECT_EQ(dialogs->Messages(), (QStringList{"dbExecute Database Error: not authorized"}));
    EXPECT_EQ(trace.Statements(), (QStringList{"PRAGMA optimize"}));
    EXPECT_TRUE(app().isClosing);
}

TEST_F(MainWindowTest, ClosingWhileNotConnectedRunsNoStatement) {
    StatementTrace trace;
    StartWithDatabase(MakeDatabase("Vantrel.db"));
    // A folder passes for an existing file but SQLite cannot open it.
    const QString folder = Home() + "/data/not-a-database.db";
    QDir().mkpath(folder);
    // Queues the folder as the path the open dialog returns, in native separator form.
    dialogs->Choose(QDir::toNativeSeparators(folder));
    dialogs->PressOkay(); // "This database file cannot be opened."
    // The failed open neither quits the app nor leaves a connection.
    ASSERT_FALSE(RunEntry([] { Main::Instance().FileOpenDatabase()->trigger(); }));
    ASSERT_FALSE(app().isConnected);
    // Cleared after the failed open, so only the close's statements count, and none are expected.
    trace.Clear();
    const bool quit = RunEntry([] { Main::Instance().Window()->close(); });
    EXPECT_TRUE(quit);
    EXPECT_TRUE(trace.Statements().isEmpty());
    EXPECT_TRUE(app().isClosing);
}
