#pragma once

#include "core/AppWindow.h"
#include "core/UserOptions.h"
#include "platform/Application.h"
#include "platform/Database.h"
#include "platform/FileRef.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What a query gave: its rows, or why there are none.
struct QueryAnswer {
    enum Outcome {
        Rows,
        NoRows,
        Failed,       // a database error, already reported
        NotConnected, // no open database, or the application is closing: nothing ran
    };
    Outcome outcome = NotConnected;
    std::unique_ptr<platform::RowSet> rows; // standing on the first row; set only for Rows
};

// A file type used as a dialog filter.
struct FileType {
    QString Name;
    QString MacType;
    QString MacCreator;
    QStringList Extensions;
    // "database/db (*.db)"
    QString FilterText() const;
};

class App : public platform::Application {
public:
    App();
    ~App() override;

    // The one application object; it exists from start-up to the end of the run.
    static App& Instance();
    static bool Exists();

    // The main window, made by `window` when it is first asked for: a message of the open event may
    // come before the window's own start-up step.
    void ConnectWindow(std::function<AppWindow&()> window);
    AppWindow& Window();

    void Event_Activate() override;
    void Event_Deactivate() override;
    void Event_Open() override;
    bool Event_UnhandledException(const QString& message) override;

    // True when adding the column failed.
    bool AddColumn(const QString& column, const QString& table, const QString& type);
    platform::FileRef AskUser(bool ask);
    bool CreateDatabaseTables();
    // True when creating the index failed.
    bool CreateIndex(const QString& name, const QString& target);
    void CreateOptionsFile();
    bool dbExecute(const QString& sql);
    void DeleteOptionsFile();
    // The rows of a query, or nothing for an empty result, a failed query (reported), an
    // unconnected database or a closing application. Values go in `params`, never into `sql`.
    std::unique_ptr<platform::RowSet> GetData(const QString& sql, const std::vector<QString>& params = {});
    // The same query, for a caller that must tell those apart.
    QueryAnswer Query(const QString& sql, const std::vector<QString>& params = {});
    void GetDBFileLocation();
    platform::FileRef GetDefaultFolder();
    platform::FileRef GetOutputtFolder();
    void InitializeApp();
    void LoadOptions();
    bool OpenDatabase();
    QString ReadTextFile(const QString& title);
    void RemoveQuotes(const QString& table, const QString& column);
    void SaveOptions();
    bool WriteTextFile(const QString& suggestedName, const QString& title, const QString& filter,
                       const QString& text);
    bool YesNoQuit(const QString& title, const QString& message, const QString& explanation,
                   const QString& actionCaption, const QString& alternateCaption,
                   const QString& cancelCaption);

    static QString Comma() { return QString(QChar(44)); }
    static QString CR() { return QString(QChar(13)); }
    static QString LF() { return QString(QChar(10)); }
    static QString CRLF() { return CR() + LF(); }
    static QString Quotes() { return QString(QChar(34)); }
    static QString Tab() { return QString(QChar(9)); }
    static QString EOL() { return CR(); }
    // The options file keeps one setting a line, so a value with a line break cannot be stored.
    static bool FitsOptionsLine(const QString& value);

    std::unique_ptr<platform::Connection> db;
    platform::FileRef dbFile;
    std::unique_ptr<UserOptions> Options;
    bool isConnected = false;
    bool isClosing = false;
    bool IsAppActive = true;
    std::optional<FileType> dbType;
    std::optional<FileType> csvType;
    std::optional<FileType> textType;

private:
    std::function<AppWindow&()> window_;
    // The documents folder's "Corvane", made when it is missing; failing that, shows
    // `failureMessage` and quits.
    platform::FileRef programFolder(const QString& failureMessage);
    platform::FileRef optionsFile();
    platform::FileRef folderOfDatabase() const;
};
