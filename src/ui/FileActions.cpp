#include "ui/Main.h"

#include "core/App.h"
#include "core/Utilities.h"
#include "platform/Dialogs.h"
#include "platform/FileRef.h"
#include "platform/Runtime.h"

#include <exception>
#include <optional>

// Only std::exception is caught here: a quit (platform::QuitRequested) must pass through untouched.

bool Main::FileOpenDatabase_Action() {
    App& app = App::Instance();
    try {
        if (app.db)
            app.db->Close();
        app.isConnected = false;
        app.Options->CurrentDatabase = QString();
        app.Options->dbFolder = QString();
        // Saved before asking, so that a cancelled choice leaves no stale database in the options file.
        app.SaveOptions();
        app.dbFile = app.AskUser(false);
        app.isConnected = app.OpenDatabase();
        // A connection that opened but whose tables failed has shown its error already. The path
        // goes in the explanation, which is shown as given: a "~" in it stays a "~".
        if (!app.isConnected && app.db && !app.db->IsOpen()) {
            const QString eol = platform::EndOfLine();
            Utilities::ShowMsg(*this, QStringLiteral("This database file cannot be opened."),
                               app.dbFile.NativePath() + eol + eol + app.db->OpenError());
        }
        return true;
    } catch (const std::exception&) {
        platform::SetMouseCursor(platform::Cursor::FingerPointer);
        Utilities::ShowMsg(*this, QStringLiteral("Invalid database file or restricted location.  "
                                                 "Move db file to documents folder."));
        platform::Quit();
    }
}

bool Main::FileOutputLocation_Action() {
    App& app = App::Instance();
    try {
        platform::FileDialogSpec spec;
        // An empty or vanished folder gives an empty path: the dialog then opens where the platform likes.
        spec.initialFolder = platform::FileRef::FromNativePath(app.Options->OutputFolder).NativePath();
        spec.suggestedName = QString();
        spec.title = QStringLiteral("Output Directory");
        spec.filter = app.csvType ? app.csvType->FilterText() : QString();
        const std::optional<QString> chosen = platform::Dialogs::Current().SelectFolder(spec);
        const platform::FileRef folder =
            chosen ? platform::FileRef::FromNativePath(*chosen) : platform::FileRef();
        if (folder.Exists() && !App::FitsOptionsLine(folder.NativePath())) {
            Utilities::ShowMsg(*this,
                               QStringLiteral("This folder cannot be used: its path holds a line break, "
                                              "which VantrelOptions.txt cannot store.  Choose another "
                                              "folder or rename it."));
        } else if (folder.Exists()) {
            app.Options->OutputFolder = folder.NativePath();
            app.SaveOptions();
            Notes().AppendText(QStringLiteral("Output to: ") + app.GetOutputtFolder().NativePath() +
                               platform::EndOfLine());
        } else {
            Utilities::ShowMsg(*this, QStringLiteral("No folder selected"));
        }
        return true;
    } catch (const std::exception&) {
        platform::SetMouseCursor(platform::Cursor::FingerPointer);
        Utilities::ShowMsg(*this, QStringLiteral("Invalid output file location."));
        platform::Quit();
    }
}

bool Main::FileQuit_Action() {
    platform::Quit();
}
