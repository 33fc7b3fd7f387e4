/*
 * Routes every modal dialog through one replaceable implementation behind Dialogs::Current, which
 * makes the Qt one on first use unless Install put another there first. The Qt implementation
 * builds each message box or file dialog on the stack with no parent and runs it with exec. It
 * then maps the outcome back: a message box to the role of the clicked button, a file dialog to
 * one native path or nothing.
 */
#include "platform/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

// A function-local static, so the slot exists at the first call to Current or Install, whatever
// the order of static initialization.
std::unique_ptr<Dialogs>& installed() {
    static std::unique_ptr<Dialogs> dialogs;
    return dialogs;
}

class QtDialogs : public Dialogs {
public:
    DialogButton ShowMessage(const MessageBoxSpec& spec) override {
        // Parentless: the box stands on its own, not attached to a window.
        QMessageBox box;
        if (!spec.title.isEmpty())
            box.setWindowTitle(spec.title);
        box.setText(spec.message);
        if (!spec.explanation.isEmpty())
            box.setInformativeText(spec.explanation);
        switch (spec.icon) {
        case DialogIcon::Note:
            box.setIcon(QMessageBox::Information);
            break;
        case DialogIcon::Caution:
            box.setIcon(QMessageBox::Warning);
            break;
        case DialogIcon::Stop:
            box.setIcon(QMessageBox::Critical);
            break;
        case DialogIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case DialogIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        }
        // Each stays null when its caption is empty, so a click can only match a button that was
        // added.
        QAbstractButton* action = nullptr;
        QAbstractButton* alternate = nullptr;
        QAbstractButton* cancel = nullptr;
        if (!spec.actionCaption.isEmpty())
            action = box.addButton(spec.actionCaption, QMessageBox::AcceptRole);
        if (!spec.alternateCaption.isEmpty())
            alternate = box.addButton(spec.alternateCaption, QMessageBox::DestructiveRole);
        if (!spec.cancelCaption.isEmpty())
            cancel = box.addButton(spec.cancelCaption, QMessageBox::RejectRole);
        // Only the action button is made the default, the one Return presses; without an action
        // caption Qt keeps its own choice.
        if (action)
            box.setDefaultButton(qobject_cast<QPushButton*>(action));
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        if (clicked && clicked == action)
            return DialogButton::Action;
        if (clicked && clicked == alternate)
            return DialogButton::Alternate;
        if (clicked && clicked == cancel)
            return DialogButton::Cancel;
        // Reached when the box closes without any added button, such as on Escape with no cancel
        // button, or on the OK button Qt adds to a box given none.
        return DialogButton::None;
    }

    std::optional<QString> OpenFile(const FileDialogSpec& spec) override {
        return run(spec, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
    }
    std::optional<QString> SaveFile(const FileDialogSpec& spec) override {
        return run(spec, QFileDialog::AcceptSave, QFileDialog::AnyFile);
    }
    std::optional<QString> SelectFolder(const FileDialogSpec& spec) override {
        return run(spec, QFileDialog::AcceptOpen, QFileDialog::Directory);
    }

private:
    static std::optional<QString> run(const FileDialogSpec& spec, QFileDialog::AcceptMode mode,
                                      QFileDialog::FileMode fileMode) {
        QFileDialog dialog(nullptr, spec.title);
        dialog.setAcceptMode(mode);
        dialog.setFileMode(fileMode);
        if (fileMode == QFileDialog::Directory)
            dialog.setOption(QFileDialog::ShowDirsOnly, true);
        else if (!spec.filter.isEmpty())
            dialog.setNameFilter(spec.filter);
        // A starting folder that is not an existing directory is dropped, leaving the platform's
        // default.
        if (!spec.initialFolder.isEmpty() && QFileInfo(spec.initialFolder).isDir())
            dialog.setDirectory(spec.initialFolder);
        if (!spec.suggestedName.isEmpty())
            dialog.selectFile(spec.suggestedName);
        // Cancel, or acceptance with nothing selected, gives nothing; otherwise the first selected
        // path comes back with native separators.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return QDir::toNativeSeparators(dialog.selectedFiles().first());
    }
};

} // namespace

Dialogs& Dialogs::Current() {
    auto& d = installed();
    // Install(nullptr) empties the slot, so the next call makes a new Qt implementation.
    if (!d)
        d = MakeQtDialogs();
    return *d;
}

void Dialogs::Install(std::unique_ptr<Dialogs> dialogs) {
    installed() = std::move(dialogs);
}

std::unique_ptr<Dialogs> MakeQtDialogs() {
    return std::make_unique<QtDialogs>();
}

} // namespace platform
