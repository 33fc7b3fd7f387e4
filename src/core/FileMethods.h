#pragma once

#include "platform/Dialogs.h"
#include "platform/FileRef.h"

#include <QString>

#include <optional>

namespace FileMethods {

struct OpenFileDialog {
    platform::FileDialogSpec spec;
};
struct SaveFileDialog {
    platform::FileDialogSpec spec;
};

// The main window is hidden while an open-file dialog is up.
std::optional<platform::FileRef> GetFile(const OpenFileDialog& dialog);
std::optional<platform::FileRef> GetFile(const SaveFileDialog& dialog);

// "<where> Database Error: <text>"; `rollback` rolls back the connection's open transaction.
void myDatabaseException(const QString& where, const QString& errorText, bool rollback);

// Runs before every file is created; it changes no permission.
void SetPermissions(const platform::FileRef& file);

} // namespace FileMethods
