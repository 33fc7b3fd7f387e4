#pragma once
// Every modal dialog of the program goes through this interface: the program installs the Qt
// implementation, tests install a scripted one.

#include <QString>

#include <memory>
#include <optional>

namespace platform {

enum class DialogIcon { None, Note, Caution, Stop, Question };

struct MessageBoxSpec {
    QString title; // empty: the platform's default
    QString message;
    QString explanation; // smaller text below the message; empty for none
    DialogIcon icon = DialogIcon::None;
    // A button is shown only when its caption is set.
    QString actionCaption;
    QString alternateCaption;
    QString cancelCaption;
};

enum class DialogButton { Action, Alternate, Cancel, None };

struct FileDialogSpec {
    QString title;
    QString filter;        // e.g. "database/db (*.db)"
    QString initialFolder; // native path; empty lets the platform choose
    QString suggestedName;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual DialogButton ShowMessage(const MessageBoxSpec& spec) = 0;
    // Each returns the chosen native path, or nothing when cancelled.
    virtual std::optional<QString> OpenFile(const FileDialogSpec& spec) = 0;
    virtual std::optional<QString> SaveFile(const FileDialogSpec& spec) = 0;
    virtual std::optional<QString> SelectFolder(const FileDialogSpec& spec) = 0;

    // The installed implementation (the Qt one unless a test installed another).
    static Dialogs& Current();
    static void Install(std::unique_ptr<Dialogs> dialogs);
};

std::unique_ptr<Dialogs> MakeQtDialogs();

} // namespace platform
