/*
 * Builds the program's single menu bar on first request. Instance creates it, runs Constructor to
 * add the six menus in a fixed order, and only then publishes it in the file-scope pointer, which
 * the bar's destroyed signal clears again. buildMenu makes each menu from a list of name, text and
 * quit-flag entries. Each name becomes an object name, which Entry and Menu later match. Lookups
 * walk the bar's top-level actions and one level below them, so they reach menus and their direct
 * entries only.
 */
#include "ui/MainMenuBar.h"

#include <QAction>
#include <QMenu>

#include <stdexcept>

namespace {
// Null until Instance has fully built a bar, and reset to null when that bar is destroyed, so
// Exists reports false again after teardown.
MainMenuBar* shared = nullptr;
}

MainMenuBar& MainMenuBar::Instance() {
    if (!shared) {
        auto* bar = new MainMenuBar();
        // If building throws, the half-built bar is deleted and the error passed on, leaving the
        // pointer null so the next call starts over.
        try {
            bar->Constructor();
        } catch (...) {
            delete bar;
            throw;
        }
        shared = bar;
        // Clears the pointer when the bar is deleted elsewhere, so a later Instance builds a fresh
        // bar rather than returning a reference to a deleted one.
        QObject::connect(bar, &QObject::destroyed, [] { shared = nullptr; });
    }
    return *shared;
}

bool MainMenuBar::Exists() {
    return shared != nullptr;
}

MainMenuBar::MainMenuBar() : QMenuBar(nullptr) {
    // Keeps the bar as an ordinary widget of the window rather than the platform's native menu
    // bar.
    setNativeMenuBar(false);
}

// The order of these calls is the order of the menus on the bar: File first, then the five export
// menus.
void MainMenuBar::Constructor() {
    FileMenu();
    andMeMenu();
    FTDNAMenu();
    GedMatchMenu();
    MyHeritageMenu();
    OtherMenu();
}

void MainMenuBar::FileMenu() {
    buildMenu("FileMenu", "&File",
              {{"FileOpenDatabase", "Open Database", false},
               {"FileOutputLocation", "Output Location", false},
               {"UntitledSeparator", "-", false},
               {"FileQuit", "E&xit", true}});
}

void MainMenuBar::andMeMenu() {
    buildMenu("andMeMenu", "23andMe",
              {{"andMeRelatives", "Relatives", false},
               {"andMeSegments", "Segments", false},
               {"andMeICWs", "ICWs", false}});
}

void MainMenuBar::FTDNAMenu() {
    buildMenu("FTDNAMenu", "FTDNA",
              {{"FTDNARelatives", "Relatives", false},
               {"FTDNASegments", "Segments", false},
               {"FTDNAICWs", "ICWs", false},
               {"FTDNATrees", "Trees", false}});
}

void MainMenuBar::GedMatchMenu() {
    buildMenu("GedMatchMenu", "GedMatch",
              {{"GedMatchRelatives", "Relatives", false},
               {"GedMatchSegments", "Segments", false},
               {"GedMatchICWs", "ICWs", false}});
}

void MainMenuBar::MyHeritageMenu() {
    buildMenu("MyHeritageMenu", "MyHeritage",
              {{"MyHeritageRelatives", "Relatives", false},
               {"MyHeritageSegments", "Segments", false},
               {"MyHeritageICWs", "ICWs", false},
               {"MyHeritageTrees", "Trees", false}});
}

void MainMenuBar::OtherMenu() {
    buildMenu("OtherMenu", "Other",
              {{"OtherRelatives", "Relatives", false},
               {"OtherICWs", "ICWs", false},
               {"OtherTrees", "Trees", false}});
}

void MainMenuBar::buildMenu(const char* name, const char* text, std::initializer_list<ItemDef> items) {
    auto* menu = new QMenu(QString::fromLatin1(text), this);
    menu->setObjectName(QString::fromLatin1(name));
    // The menu's action gets the same object name as the menu because Child and Entry match names
    // on the bar's actions, not on the menus.
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    menu->setEnabled(true);
    menu->menuAction()->setVisible(true);
    addMenu(menu);
    for (const ItemDef& item : items) {
        auto* action = new QAction(menu);
        action->setObjectName(QString::fromLatin1(item.name));
        const QString itemText = QString::fromLatin1(item.text);
        // A text of exactly "-" turns the entry into a separator with no text, as with the File
        // menu's UntitledSeparator.
        if (itemText == QLatin1String("-")) {
            action->setSeparator(true);
        } else {
            action->setText(itemText);
            // An empty key sequence leaves the entry with no keyboard shortcut.
            action->setShortcut(QKeySequence());
        }
        action->setEnabled(true);
        action->setVisible(true);
        // Only the entry flagged quitItem, the File menu's Exit, takes the quit role; every other
        // entry gets NoRole.
        if (item.quitItem)
            action->setMenuRole(QAction::QuitRole);
        else
            action->setMenuRole(QAction::NoRole);
        // Finds the menu again by name through the bar's actions; it was added just above, so a
        // miss throws logic_error instead of dropping the entry.
        QMenu* target = Child(QString::fromLatin1(name));
        if (!target)
            throw std::logic_error("menu not found");
        target->addAction(action);
    }
}

QMenu* MainMenuBar::Child(const QString& name) const {
    // Only top-level actions that carry a menu count, so the name of an entry inside a menu yields
    // null here.
    for (QAction* action : actions())
        if (action->menu() && action->objectName() == name)
            return action->menu();
    return nullptr;
}

QMenu* MainMenuBar::Menu(const QString& name) const {
    return Child(name);
}

// The search goes one level deep, testing each top-level action and then the entries of its menu,
// so menu names and entry names both resolve, with the first match in bar order winning.
QAction* MainMenuBar::Entry(const QString& name) const {
    for (QAction* top : actions()) {
        if (top->objectName() == name)
            return top;
        if (QMenu* menu = top->menu())
            for (QAction* item : menu->actions())
                if (item->objectName() == name)
                    return item;
    }
    return nullptr;
}
