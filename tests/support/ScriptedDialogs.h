#pragma once
// Dialogs that answer from a queue and record what was shown; an unexpected dialog fails the test.

#include "platform/Dialogs.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <variant>
#include <vector>

struct ShownDialog {
    enum Kind { Message, OpenFile, SaveFile, SelectFolder } kind;
    platform::MessageBoxSpec message; // for Message
    platform::FileDialogSpec file;    // for the file dialogs
    bool mainWindowVisible = true;    // whether the main window was visible while it was up
};

class ScriptedDialogs : public platform::Dialogs {
public:
    // Installs a fresh scripted instance and returns it (owned by the Dialogs registry).
    static ScriptedDialogs& Install();

    // Answers, consumed in order. A message box takes a button; a file dialog takes a path or
    // nothing (cancelled).
    void Press(platform::DialogButton button);
    void PressOkay() { Press(platform::DialogButton::Action); }
    void Choose(const QString& path);
    void Cancel();

    const std::vector<ShownDialog>& Shown() const { return shown_; }
    // The message texts of every message box shown, in order.
    QStringList Messages() const;
    bool AllAnswersUsed() const { return answers_.empty(); }

    platform::DialogButton ShowMessage(const platform::MessageBoxSpec& spec) override;
    std::optional<QString> OpenFile(const platform::FileDialogSpec& spec) override;
    std::optional<QString> SaveFile(const platform::FileDialogSpec& spec) override;
    std::optional<QString> SelectFolder(const platform::FileDialogSpec& spec) override;

private:
    std::optional<QString> fileAnswer(ShownDialog::Kind kind, const platform::FileDialogSpec& spec);
    using Answer = std::variant<platform::DialogButton, std::optional<QString>>;
    std::deque<Answer> answers_;
    std::vector<ShownDialog> shown_;
};
