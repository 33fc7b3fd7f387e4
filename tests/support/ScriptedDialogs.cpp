/*
 * Answers dialogs from a queue of prepared answers. Each dialog call first records what was asked,
 * along with whether the main window was visible, and then takes the front answer. When the queue
 * is empty or its front holds the other kind of answer, it adds a test failure and throws, which
 * interrupts the code under test. Install hands the instance to the platform::Dialogs registry and
 * returns only a reference.
 */
#include "support/ScriptedDialogs.h"

#include "ui/Main.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
bool mainVisible() {
    // When no main window exists at all, the dialog counts as shown over a visible one.
    return !Main::Exists() || Main::Instance().Visible();
}
} // namespace

ScriptedDialogs& ScriptedDialogs::Install() {
    auto owned = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& ref = *owned;
    platform::Dialogs::Install(std::move(owned));
    return ref;
}

void ScriptedDialogs::Press(platform::DialogButton button) {
    answers_.emplace_back(button);
}

void ScriptedDialogs::Choose(const QString& path) {
    // Choose queues an engaged optional and Cancel queues an empty one; both kinds answer only
    // file dialogs.
    answers_.emplace_back(std::optional<QString>(path));
}

void ScriptedDialogs::Cancel() {
    answers_.emplace_back(std::optional<QString>());
}

QStringList ScriptedDialogs::Messages() const {
    QStringList out;
    for (const ShownDialog& d : shown_)
        if (d.kind == ShownDialog::Message)
            out << d.message.message;
    return out;
}

platform::DialogButton ScriptedDialogs::ShowMessage(const platform::MessageBoxSpec& spec) {
    ShownDialog d{ShownDialog::Message, spec, {}, mainVisible()};
    // The dialog is recorded before its answer is checked, so an unexpected dialog still shows up
    // in Shown().
    shown_.push_back(d);
    if (answers_.empty() || !std::holds_alternative<platform::DialogButton>(answers_.front())) {
        ADD_FAILURE() << "unexpected message box: " << spec.message.toStdString();
        throw std::runtime_error("unexpected message box: " + spec.message.toStdString());
    }
    auto button = std::get<platform::DialogButton>(answers_.front());
    // The answer is removed from the queue only when it matches the dialog kind.
    answers_.pop_front();
    return button;
}

std::optional<QString> ScriptedDialogs::fileAnswer(ShownDialog::Kind kind,
                                                   const platform::FileDialogSpec& spec) {
    ShownDialog d{kind, {}, spec, mainVisible()};
    shown_.push_back(d);
    if (answers_.empty() || !std::holds_alternative<std::optional<QString>>(answers_.front())) {
        ADD_FAILURE() << "unexpected file dialog: " << spec.title.toStdString();
        throw std::runtime_error("unexpected file dialog: " + spec.title.toStdString());
    }
    auto answer = std::get<std::optional<QString>>(answers_.front());
    answers_.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::OpenFile(const platform::FileDialogSpec& spec) {
    return fileAnswer(ShownDialog::OpenFile, spec);
}
std::optional<QString> ScriptedDialogs::SaveFile(const platform::FileDialogSpec& spec) {
    return fileAnswer(ShownDialog::SaveFile, spec);
}
std::optional<QString> ScriptedDialogs::SelectFolder(const platform::FileDialogSpec& spec) {
    return fileAnswer(ShownDialog::SelectFolder, spec);
}
