#include "core/App.h"

#include "core/FileMethods.h"
#include "core/HiddenWindow.h"
#include "core/Schema.h"
#include "core/StringFunctions.h"
#include "core/Utilities.h"
#include "platform/Dialogs.h"
#include "platform/Runtime.h"
#include "platform/TextFile.h"

#include <cassert>
#include <stdexcept>

namespace {

// Points at the one live App: the constructor sets it, the destructor clears it, and Instance and
// Exists read it.
App* theApp = nullptr;

// Name of the three-line options file kept in the program folder.
const QString kOptionsFileName = QStringLiteral("VantrelOptions.txt");

} // namespace

QString FileType::FilterText() const {
    QStringList patterns;
    for (const QString& ext : Extensions)
        patterns << QStringLiteral("*.") + ext;
    return Name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// Registers this object as the single instance; the assert stops a second App only in debug
// builds.
App::App() {
    assert(!theApp);
    theApp = this;
    MajorVersion = 2021;
    MinorVersion = 1;
    BugVersion = 0;
    NonReleaseVersion = 0;
    StageCode = 3;
    ShortVersion = QStringLiteral("2021.1.0");
    PackageInfo = QStringLiteral("Vantrel Vuzazir");
    LongVersion = QStringLiteral("Vantrel Vuzazir 2021.1.0");
}

// Clears the registration only when it still points at this object.
App::~App() {
    if (theApp == this)
        theApp = nullptr;
}

// Precondition: an App has been constructed and not yet destroyed; callers that cannot be sure
// should check Exists first.
App& App::Instance() {
    assert(theApp);
    return *theApp;
}

bool App::Exists() {
    return theApp != nullptr;
}

// Stores a callable rather than a window, so the window is looked up again on every Window call.
void App::ConnectWindow(std::function<AppWindow&()> window) {
    window_ = std::move(window);
}

// Throws until ConnectWindow has run, and every message and question goes through here, so the
// window must be connected before any step that can show one.
AppWindow& App::Window() {
    if (!window_)
        throw std::logic_error("no window is connected to the application");
    return window_();
}

// ------------------------------------------------------------------ events

void App::Event_Activate() {
    IsAppActive = true;
}

void App::Event_Deactivate() {
    IsAppActive = false;
}

// InitializeApp must come first because it creates Options, which every later step dereferences;
// CreateOptionsFile then writes the empty defaults when no file exists, so LoadOptions always
// finds a file on a first run.
void App::Event_Open() {
    InitializeApp();
    GetDefaultFolder();
    CreateOptionsFile();
    LoadOptions();
    GetDBFileLocation();
    while (!isConnected) {
        isConnected = OpenDatabase();
        if (!isConnected) {
            // On Yes the stored name is cleared and the open is retried at once; on Quit the
            // options file is deleted so the next start begins from empty options.
            if (YesNoQuit(QStringLiteral("Database Open Issue"),
                          QStringLiteral("Unable to open database.  Do you want to try again?"),
                          QStringLiteral("If No then the app will close."), QStringLiteral("Yes"),
                          QStringLiteral("Quit"), QString())) {
                Options->CurrentDatabase.clear();
                isConnected = OpenDatabase();
            } else {
                DeleteOptionsFile();
                platform::Quit();
            }
        }
        platform::YieldPoint();
    }
}

// Two line ends separate the fixed text from the message; the options file is deleted so the next
// start asks for the database again.
bool App::Event_UnhandledException(const QString& message) {
    const QString eol = platform::EndOfLine();
    Utilities::ShowMsg(
        Window(), QStringLiteral("An unexpected error has been encountered and the app needs to shut down.  "
                                 "Insure that one of the files is not open in another app.") +
                      eol + eol + message);
    DeleteOptionsFile();
    platform::Quit();
}

// Replaces any earlier options with fresh defaults; dbType and textType supply the filters used by
// AskUser and ReadTextFile.
void App::InitializeApp() {
    AllowAutoQuit = true;
    Options = std::make_unique<UserOptions>();
    dbType = FileType{
        QStringLiteral("database/db"), QStringLiteral("db"), QStringLiteral("db"), {QStringLiteral("db")}};
    csvType = FileType{QStringLiteral("comma separated values/csv"),
                       QStringLiteral("csv"),
                       QStringLiteral("csv"),
                       {QStringLiteral("csv")}};
    textType = FileType{QStringLiteral("text file/txt"),
                        QStringLiteral("TXT"),
                        QStringLiteral("txt"),
                        {QStringLiteral("txt")}};
}

// ------------------------------------------------------------------ settings and folders

platform::FileRef App::programFolder(const QString& failureMessage) {
    // Any failure, including an empty documents path raised as IOError, shows failureMessage and
    // quits instead of returning a folder.
    try {
        const QString documents = platform::DocumentsFolderPath();
        if (documents.isEmpty())
            throw platform::IOError(QStringLiteral("No documents folder"));
        platform::FileRef folder =
            platform::FileRef::FromNativePath(documents).Child(QStringLiteral("Corvane"));
        // The folder is created on first use, so callers can write into it directly.
        if (!folder.Exists())
            folder.CreateAsFolder();
        return folder;
    } catch (const std::exception&) {
        Utilities::ShowMsg(Window(), failureMessage);
        platform::Quit();
    }
}

platform::FileRef App::GetDefaultFolder() {
    return programFolder(QStringLiteral("GetDefaultFolder error"));
}

platform::FileRef App::GetOutputtFolder() {
    // Options can still be null before InitializeApp, so an empty path is used then; a stored
    // folder is used only while it exists, otherwise the program folder is returned.
    platform::FileRef stored = platform::FileRef::FromNativePath(Options ? Options->OutputFolder : QString());
    if (stored.Exists())
        return stored;
    return programFolder(QStringLiteral("GetOutputFolder error"));
}

platform::FileRef App::optionsFile() {
    return GetDefaultFolder().Child(kOptionsFileName);
}

// Writes the file only when it is missing, so existing settings survive; at startup SaveOptions
// writes the empty defaults from InitializeApp.
void App::CreateOptionsFile() {
    platform::FileRef folder = GetDefaultFolder();
    if (folder.IsNull()) {
        Utilities::ShowMsg(Window(), QStringLiteral("Options file setup issue"));
        return;
    }
    try {
        platform::FileRef file = folder.Child(kOptionsFileName);
        if (!file.Exists()) {
            FileMethods::SetPermissions(file);
            SaveOptions();
        }
    } catch (const std::exception&) {
        Utilities::ShowMsg(Window(), QStringLiteral("Create Options file failed"));
    }
}

// Each option occupies one line of the file, so a carriage return or line feed would push later
// values into the wrong slots on reload; a path holding a newline would move OutputFolder onto
// line four, which LoadOptions ignores.
bool App::FitsOptionsLine(const QString& value) {
    return !value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n'));
}

void App::LoadOptions() {
    try {
        platform::FileRef file = optionsFile();
        if (!file.Exists())
            return;
        platform::TextReader reader(file);
        int number = 0;
        while (!reader.AtEnd()) {
            const QString line = reader.ReadLine();
            ++number;
            if (number == 1)
                Options->CurrentDatabase = line;
            else if (number == 2)
                Options->dbFolder = line;
            else if (number == 3)
                Options->OutputFolder = line;
            platform::YieldPoint();
        }
        reader.Close();
    } catch (const std::exception&) {
        Utilities::ShowMsg(Window(), QStringLiteral("Error loading VantrelOptions file"));
        platform::Quit();
    }
}

// The WriteLine order must match the line positions LoadOptions reads; a failure only shows a
// message and keeps the options in memory.
void App::SaveOptions() {
    try {
        platform::FileRef file = optionsFile();
        FileMethods::SetPermissions(file);
        platform::TextWriter writer(file);
        writer.WriteLine(Options->CurrentDatabase);
        writer.WriteLine(Options->dbFolder);
        writer.WriteLine(Options->OutputFolder);
        writer.Close();
    } catch (const std::exception&) {
        Utilities::ShowMsg(Window(), QStringLiteral("Save Options failed"));
    }
}

void App::DeleteOptionsFile() {
    platform::FileRef file = optionsFile();
    if (file.Exists())
        file.Remove();
}

// ------------------------------------------------------------------ database file and opening

platform::FileRef App::folderOfDatabase() const {
    // Once a file has been chosen, dbFolder holds the full path of the database file itself, so
    // its parent is the folder.
    const platform::FileRef stored = platform::FileRef::FromNativePath(Options->dbFolder);
    // Without a stored name the path is a folder already (the program's folder on first use).
    if (Options->CurrentDatabase.isEmpty())
        return stored;
    return stored.Parent();
}

platform::FileRef App::AskUser(bool ask) {
    // With ask true, the user confirms before the dialog opens, and Quit exits the program.
    if (ask && !YesNoQuit(QStringLiteral("Vantrel Database"),
                          QStringLiteral("Select Open to select an existing database or Quit to exit."),
                          QString(), QStringLiteral("Open"), QStringLiteral("Quit"), QString()))
        platform::Quit();

    FileMethods::OpenFileDialog dialog;
    dialog.spec.initialFolder = folderOfDatabase().NativePath();
    dialog.spec.suggestedName = QString();
    dialog.spec.title = QStringLiteral("Open Vantrel Database");
    dialog.spec.filter = dbType ? dbType->FilterText() : QString();

    // Only a path holding a line break reopens the dialog; a cancel or a file that does not exist
    // ends the loop, shows a message and quits.
    for (;;) {
        std::optional<platform::FileRef> chosen = FileMethods::GetFile(dialog);
        if (!chosen || !chosen->Exists())
            break;
        if (FitsOptionsLine(chosen->NativePath())) {
            // Storing the name and full path and saving them makes the choice the default on the
            // next start.
            Options->CurrentDatabase = chosen->Name();
            Options->dbFolder = chosen->NativePath();
            SaveOptions();
            return *chosen;
        }
        Utilities::ShowMsg(Window(),
                           QStringLiteral("This database file cannot be used: its path holds a line break, "
                                          "which VantrelOptions.txt cannot store.  Choose another file or "
                                          "rename it."));
    }
    Utilities::ShowMsg(Window(), QStringLiteral("No file.  Shutting down."));
    platform::Quit();
}

void App::GetDBFileLocation() {
    // When a name is stored, dbFolder (the full file path) becomes the candidate file; the loop
    // keeps asking until the file exists, then both fields are rewritten from it and saved.
    if (Options->CurrentDatabase.size() > 0)
        dbFile = platform::FileRef::FromNativePath(Options->dbFolder);
    while (dbFile.IsNull() || !dbFile.Exists()) {
        dbFile = AskUser(true);
        platform::YieldPoint();
    }
    Options->CurrentDatabase = dbFile.Name();
    Options->dbFolder = dbFile.NativePath();
    SaveOptions();
}

bool App::OpenDatabase() {
    // Asks for the file again if it has disappeared since it was located.
    if (!dbFile.Exists())
        GetDBFileLocation();
    // No database error comes out of here: Open answers false and CreateDatabaseTables shows its own.
    db = std::make_unique<platform::Connection>();
    if (!db->Open(dbFile.NativePath()))
        return false;
    // Set before the schema step; Event_Open overwrites it with this method's result.
    isConnected = true;
    if (!CreateDatabaseTables())
        return false;
    // Shows the wait cursor while the window is filled, then sets the pointer cursor again before
    // returning.
    platform::SetMouseCursor(platform::Cursor::Wait);
    AppWindow& window = Window();
    window.SetTitle(QStringLiteral("Vantrel DB Vuzazir (") + dbFile.NativePath() + QStringLiteral(")"));
    window.SetVersionFooter(QStringLiteral("Vuzazir 2026r01"));
    const QString eol = platform::EndOfLine();
    window.AppendNotes(QStringLiteral("Database: ") + dbFile.NativePath() + eol);
    window.AppendNotes(QStringLiteral("Output to: ") + GetOutputtFolder().NativePath() + eol);
    window.AppendNotes(QStringLiteral("Select export option from top menu"));
    StringFunctions::EndofExtract(-1);
    platform::SetMouseCursor(platform::Cursor::FingerPointer);
    return true;
}

// ------------------------------------------------------------------ schema

bool App::CreateDatabaseTables() {
    try {
        db->Execute(QStringLiteral("PRAGMA foreign_keys = ON"));
        db->Execute(QStringLiteral("PRAGMA page_size = 4096"));
        db->Execute(QStringLiteral("PRAGMA cache_size = 20000"));
        // For each table: create it, then add its missing columns, then its indexes. Rows are
        // matched to the table by comparing C strings. AddColumn and CreateIndex return true on
        // failure, so a true answer ends the whole step with false.
        for (const Schema::Table& table : Schema::kTables) {
            db->Execute(Schema::CreateTableStatement(table));
            for (const Schema::AddedColumn& added : Schema::kAddedColumns)
                if (qstrcmp(added.table, table.name) == 0 &&
                    AddColumn(QString::fromLatin1(added.column), QString::fromLatin1(added.table),
                              QString::fromLatin1(added.type)))
                    return false;
            for (const Schema::Index& index : Schema::kIndexes)
                if (qstrcmp(index.table, table.name) == 0 &&
                    CreateIndex(QString::fromLatin1(index.name), Schema::IndexTarget(index)))
                    return false;
        }
        return true;
    } catch (const platform::DatabaseError& e) {
        Utilities::ShowMsg(Window(), e.Message());
        return false;
    }
}

// Returns true only when the column is missing and the Alter Table fails; false means the column
// was already there or has just been added.
bool App::AddColumn(const QString& column, const QString& table, const QString& type) {
    try {
        // Compiling the probe is enough to know the column is there; running it would read the table.
        db->Prepare(QStringLiteral("Select ") + column + QStringLiteral(" from ") + table);
        return false;
    } catch (const platform::DatabaseError&) {
    }
    // Reached only when the probe failed to compile, which is taken to mean the column is missing.
    try {
        db->Execute(QStringLiteral("Alter Table ") + table + QStringLiteral(" Add Column ") + column +
                    QStringLiteral(" ") + type);
        return false;
    } catch (const platform::DatabaseError& e) {
        Utilities::ShowMsg(Window(), e.Message());
        return true;
    }
}

// Uses the same true-on-failure convention; "if not exists" lets this run on every open without
// error.
bool App::CreateIndex(const QString& name, const QString& target) {
    try {
        db->Execute(QStringLiteral("create index if not exists ") + name + QStringLiteral(" on ") + target);
        return false;
    } catch (const platform::DatabaseError& e) {
        Utilities::ShowMsg(Window(), e.Message());
        return true;
    }
}

// ------------------------------------------------------------------ statements and queries

std::unique_ptr<platform::RowSet> App::GetData(const QString& sql, const std::vector<QString>& params) {
    // Null means no rows, a failure or no open connection; only Query's outcome tells these apart.
    return Query(sql, params).rows;
}

QueryAnswer App::Query(const QString& sql, const std::vector<QString>& params) {
    QueryAnswer answer;
    // While not connected, closing or without a connection, the answer is returned
    // default-constructed and nothing is run.
    if (!isConnected || isClosing || !db)
        return answer;
    try {
        answer.rows = db->Query(sql, params);
        // An empty result is closed and released here, so rows is non-null only when it is
        // positioned on at least one row.
        if (answer.rows->AfterLastRow()) {
            answer.rows->Close();
            answer.rows.reset();
            answer.outcome = QueryAnswer::NoRows;
        } else {
            answer.outcome = QueryAnswer::Rows;
        }
    } catch (const platform::DatabaseError& e) {
        answer.rows.reset();
        answer.outcome = QueryAnswer::Failed;
        FileMethods::myDatabaseException(QStringLiteral("App.GetData"), e.Message(), false);
    }
    return answer;
}

bool App::dbExecute(const QString& sql) {
    try {
        // A missing connection is reported like any other database error, through NotOpen.
        if (!db)
            throw platform::DatabaseError::NotOpen();
        db->Execute(sql);
        return true;
    } catch (const platform::DatabaseError& e) {
        FileMethods::myDatabaseException(QStringLiteral("dbExecute"), e.Message(), false);
        return false;
    }
}

// Strips double quotes from each value of the column that the LIKE filter built from Quotes()
// matches; each row is updated through one prepared statement bound as value then rowid, and a
// null result means there is nothing to change.
void App::RemoveQuotes(const QString& table, const QString& column) {
    // Rows are edited by their row id; the names come from the program, never from data.
    std::unique_ptr<platform::RowSet> rows = GetData(
        QStringLiteral("Select rowid, ") + column + QStringLiteral(" from ") + table +
        QStringLiteral(" where ") + column + QStringLiteral(" LIKE ('%") + Quotes() + QStringLiteral("%')"));
    if (!rows)
        return;
    std::unique_ptr<platform::Statement> update =
        db->Prepare(QStringLiteral("Update ") + table + QStringLiteral(" set ") + column +
                    QStringLiteral(" = ? where rowid = ?"));
    while (!rows->AfterLastRow()) {
        QString value = rows->Text(1);
        value.remove(QLatin1Char('"'));
        // The update's result is closed at once, since only the side effect matters.
        update->Query({value, rows->Text(0)})->Close();
        rows->MoveToNextRow();
        platform::YieldPoint();
    }
    rows->Close();
}

// ------------------------------------------------------------------ messages, questions, text files

bool App::YesNoQuit(const QString& title, const QString& message, const QString& explanation,
                    const QString& actionCaption, const QString& alternateCaption,
                    const QString& cancelCaption) {
    platform::SetMouseCursor(platform::Cursor::FingerPointer);
    platform::MessageBoxSpec spec;
    spec.title = title;
    spec.icon = platform::DialogIcon::Question;
    // Empty captions leave the spec's default captions in place.
    if (actionCaption.size() > 0)
        spec.actionCaption = actionCaption;
    if (alternateCaption.size() > 0)
        spec.alternateCaption = alternateCaption;
    if (cancelCaption.size() > 0)
        spec.cancelCaption = cancelCaption;
    spec.message = message;
    spec.explanation = explanation;
    platform::DialogButton pressed;
    {
        // The hidden window is held only while the dialog is shown; the inner block ends it before
        // the answer is handled.
        HiddenWindow hidden(Window());
        pressed = platform::Dialogs::Current().ShowMessage(spec);
    }
    // Action answers true, Cancel quits the program, and any other button, such as the alternate
    // one, answers false.
    switch (pressed) {
    case platform::DialogButton::Action:
        return true;
    case platform::DialogButton::Cancel:
        platform::Quit();
    default:
        return false;
    }
}

// Cancelling, picking a file that does not exist, or a read error all give an empty string, the
// same as an empty file.
QString App::ReadTextFile(const QString& title) {
    FileMethods::OpenFileDialog dialog;
    dialog.spec.initialFolder = folderOfDatabase().NativePath();
    try {
        dialog.spec.suggestedName = QString();
        dialog.spec.title = title;
        dialog.spec.filter = textType ? textType->FilterText() : QString();
        std::optional<platform::FileRef> chosen = FileMethods::GetFile(dialog);
        if (chosen && chosen->Exists()) {
            platform::TextReader reader(*chosen);
            QString text = reader.ReadAll();
            reader.Close();
            return text;
        }
        return QString();
    } catch (const std::exception&) {
        Utilities::ShowMsg(Window(), QStringLiteral("ReadTextFile failure"));
        return QString();
    }
}

// Returns false on cancel or any error without showing a message, unlike ReadTextFile.
bool App::WriteTextFile(const QString& suggestedName, const QString& title, const QString& filter,
                        const QString& text) {
    FileMethods::SaveFileDialog dialog;
    dialog.spec.initialFolder = folderOfDatabase().NativePath();
    try {
        dialog.spec.suggestedName = suggestedName;
        dialog.spec.title = title;
        dialog.spec.filter = filter;
        std::optional<platform::FileRef> chosen = FileMethods::GetFile(dialog);
        if (!chosen)
            return false;
        // The new text replaces the old file whole, so nothing is removed before it is written.
        platform::TextWriter writer(*chosen);
        writer.Write(text);
        writer.Close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
