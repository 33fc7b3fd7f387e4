/*
 * Turns the platform's file dialogs into optional FileRef results, shows database errors to the
 * user with an optional rollback, and checks that a file has a place before it is made.
 */
#include "core/FileMethods.h"

#include "core/App.h"
#include "core/HiddenWindow.h"
#include "core/Utilities.h"

#include <stdexcept>

namespace FileMethods {

std::optional<platform::FileRef> GetFile(const OpenFileDialog& dialog) {
    std::optional<QString> chosen;
    {
        // The braces end the HiddenWindow before the path is converted, so the window is shown
        // again after the dialog closes, even if OpenFile throws; the save dialog leaves the
        // window as it is.
        HiddenWindow hidden(App::Instance().Window());
        chosen = platform::Dialogs::Current().OpenFile(dialog.spec);
    }
    if (!chosen)
        return std::nullopt;
    return platform::FileRef::FromNativePath(*chosen);
}

std::optional<platform::FileRef> GetFile(const SaveFileDialog& dialog) {
    std::optional<QString> chosen = platform::Dialogs::Current().SaveFile(dialog.spec);
    if (!chosen)
        return std::nullopt;
    return platform::FileRef::FromNativePath(*chosen);
}

void myDatabaseException(const QString& where, const QString& errorText, bool rollback) {
    Utilities::ShowMsg(App::Instance().Window(), where + QStringLiteral(" Database Error: ") + errorText);
    // The message comes first; the rollback is skipped when no connection object exists.
    if (rollback && App::Instance().db)
        App::Instance().db->Execute(QStringLiteral("ROLLBACK"));
}

void SetPermissions(const platform::FileRef& file) {
    // Only a null file is refused; any other file passes unchanged.
    if (file.IsNull())
        throw platform::IOError(QStringLiteral("No file to prepare: the folder is missing"));
}

} // namespace FileMethods
