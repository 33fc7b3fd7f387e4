#pragma once

#include <QMenuBar>
#include <QString>

class QAction;
class QMenu;

// The one menu bar: six menus, twenty-one entries, built on first request and never changed.
class MainMenuBar : public QMenuBar {
    Q_OBJECT

public:
    static MainMenuBar& Instance();
    static bool Exists();

    // The menu or entry of that name (a menu is found by its own name as well as its action's).
    QAction* Entry(const QString& name) const;
    QMenu* Menu(const QString& name) const;

private:
    MainMenuBar();
    void Constructor();
    void FileMenu();
    void andMeMenu();
    void FTDNAMenu();
    void GedMatchMenu();
    void MyHeritageMenu();
    void OtherMenu();

    struct ItemDef {
        const char* name;
        const char* text;
        bool quitItem;
    };
    void buildMenu(const char* name, const char* text, std::initializer_list<ItemDef> items);
    QMenu* Child(const QString& name) const;
};
