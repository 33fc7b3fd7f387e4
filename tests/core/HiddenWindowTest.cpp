/*
 * Checks that the main window is visible again after a dialog fails by throwing. ThrowingDialogs
 * replaces the platform dialogs, records the window's visibility at the moment a dialog is
 * requested, and then throws. Each DialogCase names a call that shows a dialog, the HideWindow
 * option to set, and whether the window should be hidden while that dialog is up.
 */
#include "support/AppTest.h"

#include "core/FileMethods.h"
#include "core/Utilities.h"
#include "platform/Dialogs.h"
#include "ui/Main.h"

#include <memory>
#include <stdexcept>

namespace {

// Every dialog fails while it is up, as a platform error would; it notes whether the window showed.
class ThrowingDialogs : public platform::Dialogs {
public:
    explicit ThrowingDialogs(bool& windowVisibleWhileUp) : visible_(windowVisibleWhileUp) {}
    platform::DialogButton ShowMessage(const platform::MessageBoxSpec&) override { fail(); }
    std::optional<QString> OpenFile(const platform::FileDialogSpec&) override { fail(); }
    std::optional<QString> SaveFile(const platform::FileDialogSpec&) override { fail(); }
    std::optional<QString> SelectFolder(const platform::FileDialogSpec&) override { fail(); }

private:
    // Visibility is read before throwing, so the flag holds the state while the dialog would be
    // up, not the state after the caller's cleanup.
    [[noreturn]] void fail() {
        visible_ = Main::Instance().Visible();
        throw std::runtime_error("the dialog failed");
    }
    bool& visible_;
};

struct DialogCase {
    const char* what;
    bool hideWindowOption;
    void (*show)();
    bool hiddenWhileUp;
};

void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.what;
}

} // namespace

class HiddenWindowTest : public AppTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(HiddenWindowTest, WindowIsShownAgainWhenTheDialogThrows) {
    const DialogCase& c = GetParam();
    // RunEntry returns true when the entry ended the app, so initialization must complete without
    // quitting before the case runs.
    ASSERT_FALSE(RunEntry([this] { app().InitializeApp(); }));
    app().Options->HideWindow = c.hideWindowOption;
    ASSERT_TRUE(Main::Instance().Visible());
    // Starts true; fail overwrites it with the window's visibility at the moment the dialog was
    // requested.
    bool visibleWhileUp = true;
    platform::Dialogs::Install(std::make_unique<ThrowingDialogs>(visibleWhileUp));
    dialogs = nullptr; // replaced, and destroyed with it

    EXPECT_THROW(c.show(), std::runtime_error);

    // A case expecting the window hidden needs false here, and one leaving it shown needs true.
    EXPECT_EQ(visibleWhileUp, !c.hiddenWhileUp);
    // Whatever the case hid, the window must be shown again once the exception has left the dialog
    // call.
    EXPECT_TRUE(Main::Instance().Visible());
}

// The message hides the window only when HideWindow is set, while the question and the open-file
// dialog hide it with the option off.
INSTANTIATE_TEST_SUITE_P(
    EachDialog, HiddenWindowTest,
    ::testing::Values(
        DialogCase{"MessageHidingTheWindow", true, [] { Utilities::ShowMsg(Main::Instance(), "Message"); },
                   true},
        DialogCase{"MessageLeavingTheWindow", false, [] { Utilities::ShowMsg(Main::Instance(), "Message"); },
                   false},
        DialogCase{"Question", false,
                   [] { App::Instance().YesNoQuit("Title", "Question", "", "Yes", "No", ""); }, true},
        DialogCase{"OpenFile", false, [] { FileMethods::GetFile(FileMethods::OpenFileDialog{}); }, true}),
    [](const auto& info) { return std::string(info.param.what); });
