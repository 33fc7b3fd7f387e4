/*
 * Tests the File menu actions: choosing the output folder, opening a database, exiting, and what
 * each action does when its dialog cannot be shown. A test starts the program on a fixture
 * database, queues dialog answers and triggers an action inside RunEntry. It then checks the
 * dialogs shown, the options file lines, the App state and the notes text. WatchedDialogs replaces
 * the dialogs that AppTest installs. It lets a test run a callback as each dialog comes up, for
 * example to read the options file at that moment, or make file dialogs throw.
 */
#include "support/AppTest.h"
#include "support/FixtureDb.h"
#include "ui/StatementTrace.h"

#include "platform/Runtime.h"
#include "ui/Main.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QList>

#include <functional>
#include <stdexcept>

using platform::DialogButton;

namespace {

QString eol() {
    return platform::EndOfLine();
}
QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Scripted dialogs that let the test look around while a dialog is up, or fail to show a file dialog.
class WatchedDialogs : public ScriptedDialogs {
public:
    // Runs as a message box, open-file or select-folder dialog comes up, before the dialog is
    // recorded or answered; SaveFile is not overridden, so it runs no callback.
    std::function<void()> onShow;
    // When set, OpenFile and SelectFolder throw after onShow runs, before the dialog is recorded
    // or takes an answer.
    bool fileDialogsFail = false;

    DialogButton ShowMessage(const platform::MessageBoxSpec& spec) override {
        if (onShow)
            onShow();
        return ScriptedDialogs::ShowMessage(spec);
    }
    std::optional<QString> OpenFile(const platform::FileDialogSpec& spec) override {
        before();
        return ScriptedDialogs::OpenFile(spec);
    }
    std::optional<QString> SelectFolder(const platform::FileDialogSpec& spec) override {
        before();
        return ScriptedDialogs::SelectFolder(spec);
    }

private:
    void before() {
        if (onShow)
            onShow();
        if (fileDialogsFail)
            throw std::runtime_error("the dialog cannot be shown");
    }
};

} // namespace

class FileActionsTest : public AppTest {
protected:
    // AppTest::SetUp has already installed a plain ScriptedDialogs. This installs a WatchedDialogs
    // in its place and points dialogs at it, so queued answers and TearDown's check for unused
    // answers both use the new one. The registry owns it, and watched keeps the typed pointer.
    void SetUp() override {
        AppTest::SetUp();
        auto owned = std::make_unique<WatchedDialogs>();
        watched = owned.get();
        dialogs = owned.get();
        platform::Dialogs::Install(std::move(owned));
    }

    QString MakeFolder(const QString& name) {
        const QString path = Home() + "/" + name;
        QDir().mkpath(path);
        return path;
    }
    // The notes expected when a database opens: its path, the output folder, a prompt and a dashed
    // line, each ending with the platform line end.
    QString OpeningBlock(const QString& dbPath, const QString& outputFolder) {
        return "Database: " + native(dbPath) + eol() + "Output to: " + native(outputFolder) + eol() +
               "Select export option from top menu" + eol() + "----------" + eol();
    }
    // Chooses the File menu entry as the user does; true when the program quit.
    bool Choose(QAction* (Main::*entry)() const) {
        // entry is a pointer to one of Main's QAction getters, called on the singleton; trigger
        // runs the action as a menu click would.
        return RunEntry([entry] { (Main::Instance().*entry)()->trigger(); });
    }

    WatchedDialogs* watched = nullptr;
};

struct OutputLocationCase {
    const char* what;
    // Stored names a folder that exists, NoneStored leaves the setting empty, and StoredIsGone
    // names a folder that is never created.
    enum { Stored, NoneStored, StoredIsGone } stored;
    bool answerExists; // the dialog returns a folder that exists
    bool cancel;       // the dialog is cancelled
};

// Gives gtest the case name to show when it prints a parameter.
void PrintTo(const OutputLocationCase& c, std::ostream* os) {
    *os << c.what;
}

class OutputLocationTest : public FileActionsTest,
                           public ::testing::WithParamInterface<OutputLocationCase> {};

// Trace of the Cancelled case: a folder is stored, and Cancel is queued. Because answerExists is
// false, an OK press for the message is also queued. The expected result is one "No folder
// selected" message and no change to the options, the setting or the notes.
TEST_P(OutputLocationTest, StoresAndShowsOnlyAnExistingChosenFolder) {
    const OutputLocationCase& c = GetParam();
    QString stored;
    if (c.stored == OutputLocationCase::Stored)
        stored = MakeFolder("old-output");
    else if (c.stored == OutputLocationCase::StoredIsGone)
        stored = Home() + "/gone-output";
    const QString chosen = Home() + "/new-output";
    // The chosen folder is created only when answerExists is set, so in ChosenFolderIsGone the
    // dialog returns a path that does not exist.
    if (c.answerExists)
        MakeFolder("new-output");
    const QString dbPath = MakeDatabase("Vantrel.db");
    StartWithDatabase(dbPath, native(stored));
    const QString notesBefore = Notes();
    const QStringList optionsBefore = ReadOptionsLines();

    if (c.cancel)
        dialogs->Cancel();
    else
        dialogs->Choose(native(chosen));
    // Both a cancelled dialog and a missing folder lead to the "No folder selected" message, which
    // takes one OK press.
    if (!c.answerExists)
        dialogs->PressOkay();
    bool handled = false;
    const bool quit = RunEntry([&handled] { handled = Main::Instance().FileOutputLocation_Action(); });
    EXPECT_FALSE(quit);
    EXPECT_TRUE(handled);

    ASSERT_GE(dialogs->Shown().size(), 1u);
    const ShownDialog& folderDialog = dialogs->Shown()[0];
    EXPECT_EQ(folderDialog.kind, ShownDialog::SelectFolder);
    EXPECT_EQ(folderDialog.file.title, "Output Directory");
    // The dialog opens at the stored setting even when that folder is gone or the setting is
    // empty.
    EXPECT_EQ(folderDialog.file.initialFolder, native(stored));
    EXPECT_EQ(folderDialog.file.suggestedName, "");
    EXPECT_EQ(folderDialog.file.filter, "comma separated values/csv (*.csv)");
    EXPECT_TRUE(folderDialog.mainWindowVisible);

    if (c.answerExists) {
        EXPECT_TRUE(dialogs->Messages().isEmpty());
        // On success the options file keeps its database lines and takes the chosen folder as its
        // third line.
        EXPECT_EQ(ReadOptionsLines(), (QStringList{"Vantrel.db", native(dbPath), native(chosen)}));
        EXPECT_EQ(app().Options->OutputFolder, native(chosen));
        EXPECT_EQ(Notes(), notesBefore + "Output to: " + native(chosen) + eol());
    } else {
        EXPECT_EQ(dialogs->Messages(), (QStringList{"No folder selected"}));
        EXPECT_EQ(ReadOptionsLines(), optionsBefore);
        EXPECT_EQ(app().Options->OutputFolder, native(stored));
        EXPECT_EQ(Notes(), notesBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputLocationTest,
    ::testing::Values(OutputLocationCase{"FolderChosen", OutputLocationCase::Stored, true, false},
                      OutputLocationCase{"FolderChosenWhileNoneIsStored", OutputLocationCase::NoneStored,
                                         true, false},
                      OutputLocationCase{"FolderChosenWhileTheStoredOneIsGone",
                                         OutputLocationCase::StoredIsGone, true, false},
                      OutputLocationCase{"Cancelled", OutputLocationCase::Stored, false, true},
                      OutputLocationCase{"ChosenFolderIsGone", OutputLocationCase::Stored, false, false}),
    [](const auto& info) { return std::string(info.param.what); });

// A line break in a chosen path would shift the settings below it in the options file.
class LineBreakPathTest : public FileActionsTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The parameter is the break character itself, either a line feed or a carriage return.
    QString Break() const { return QString::fromLatin1(GetParam()); }
};

TEST_P(LineBreakPathTest, OutputFolderIsRefusedAndTheEarlierOneKept) {
    const QString earlier = MakeFolder("old-output");
    // A folder whose name holds the break is actually created, so the refusal comes from the path
    // text and not from a missing folder.
    const QString chosen = MakeFolder("new" + Break() + "output");
    StartWithDatabase(MakeDatabase("Vantrel.db"), native(earlier));
    const QString notesBefore = Notes();
    const QStringList optionsBefore = ReadOptionsLines();
    dialogs->Choose(native(chosen));
    dialogs->PressOkay();

    bool handled = false;
    EXPECT_FALSE(RunEntry([&handled] { handled = Main::Instance().FileOutputLocation_Action(); }));

    EXPECT_TRUE(handled);
    EXPECT_EQ(dialogs->Messages(),
              QStringList{"This folder cannot be used: its path holds a line break, which VantrelOptions.txt "
                          "cannot store.  Choose another folder or rename it."});
    EXPECT_EQ(ReadOptionsLines(), optionsBefore);
    EXPECT_EQ(app().Options->OutputFolder, native(earlier));
    EXPECT_EQ(Notes(), notesBefore);

    // A row gives the ICW export something to write; the export must land in the earlier folder
    // and leave the chosen one empty.
    ASSERT_TRUE(app().dbExecute("INSERT INTO GM_ICW (kita, kitb, totalCM) VALUES ('A', 'B', 1)"));
    EXPECT_FALSE(Choose(&Main::GedMatchICWs));
    EXPECT_TRUE(QFileInfo::exists(earlier + "/GedMatch_ICWs.csv"));
    EXPECT_TRUE(QDir(chosen).isEmpty());
}

// Answers are queued in order: the refused path, an OK for the refusal message, then a good
// database. The action must ask again instead of quitting.
TEST_P(LineBreakPathTest, OpenDatabaseRefusesTheFileAndAsksAgain) {
    const QString first = MakeDatabase("First.db");
    const QString output = MakeFolder("output");
    const QString refused = MakeFolder("data" + Break() + "base") + "/Refused.db";
    { FixtureDb db(refused); }
    const QString good = MakeDatabase("Good.db");
    StartWithDatabase(first, native(output));
    QList<QStringList> optionsAtEachDialog;
    // Takes a snapshot of the options file at each of the three dialogs.
    watched->onShow = [&] { optionsAtEachDialog << ReadOptionsLines(); };
    dialogs->Choose(native(refused));
    dialogs->PressOkay();
    dialogs->Choose(native(good));

    EXPECT_FALSE(Choose(&Main::FileOpenDatabase));

    const std::vector<ShownDialog>& shown = dialogs->Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].kind, ShownDialog::OpenFile);
    EXPECT_EQ(shown[1].kind, ShownDialog::Message);
    EXPECT_EQ(shown[1].message.message,
              "This database file cannot be used: its path holds a line break, which VantrelOptions.txt "
              "cannot store.  Choose another file or rename it.");
    EXPECT_EQ(shown[2].kind, ShownDialog::OpenFile);
    for (const ShownDialog* open : {&shown[0], &shown[2]}) {
        EXPECT_EQ(open->file.title, "Open Vantrel Database");
        EXPECT_EQ(open->file.filter, "database/db (*.db)");
        EXPECT_EQ(open->file.initialFolder, "");
        EXPECT_EQ(open->file.suggestedName, "");
    }
    // Nothing of the refused file reaches the options file, not even while the user is asked again.
    EXPECT_EQ(optionsAtEachDialog, QList<QStringList>(3, QStringList{"", "", native(output)}));
    EXPECT_TRUE(app().isConnected);
    EXPECT_EQ(app().dbFile.NativePath(), native(good));
    EXPECT_EQ(ReadOptionsLines(), (QStringList{"Good.db", native(good), native(output)}));
    // Two opening blocks are expected, one for the first database and one for the good one; the
    // refused file adds nothing to the notes.
    EXPECT_EQ(NotesAfterHelp(), OpeningBlock(first, output) + OpeningBlock(good, output));
}

INSTANTIATE_TEST_SUITE_P(Breaks, LineBreakPathTest, ::testing::Values("\n", "\r"), [](const auto& info) {
    // Names the two instances LineFeed and CarriageReturn after their break character.
    return std::string(info.param[0] == '\n' ? "LineFeed" : "CarriageReturn");
});

TEST_F(FileActionsTest, OpenDatabaseOfAnotherFileSwitchesToIt) {
    const QString first = MakeDatabase("First.db");
    const QString second = MakeDatabase("Second.db");
    const QString output = MakeFolder("output");
    StartWithDatabase(first, native(output));
    QStringList optionsWhileAsked;
    // Read while the open dialog is up: by then the first two options lines are already blank,
    // while the output folder is kept.
    watched->onShow = [&] { optionsWhileAsked = ReadOptionsLines(); };
    dialogs->Choose(native(second));

    EXPECT_FALSE(Choose(&Main::FileOpenDatabase));

    ASSERT_EQ(dialogs->Shown().size(), 1u);
    EXPECT_EQ(dialogs->Shown()[0].kind, ShownDialog::OpenFile);
    EXPECT_EQ(dialogs->Shown()[0].file.title, "Open Vantrel Database");
    // The main window is hidden while the open dialog is up, and it is visible again afterwards.
    EXPECT_FALSE(dialogs->Shown()[0].mainWindowVisible);
    EXPECT_EQ(optionsWhileAsked, (QStringList{"", "", native(output)}));
    EXPECT_TRUE(app().isConnected);
    EXPECT_EQ(app().dbFile.NativePath(), native(second));
    EXPECT_EQ(ReadOptionsLines(), (QStringList{"Second.db", native(second), native(output)}));
    // The title carries the native path of the new database.
    EXPECT_EQ(Main::Instance().Title(), "Vantrel DB Vuzazir (" + native(second) + ")");
    EXPECT_EQ(NotesAfterHelp(), OpeningBlock(first, output) + OpeningBlock(second, output));
    EXPECT_TRUE(Main::Instance().Visible());
}

TEST_F(FileActionsTest, OpenDatabaseOfTheSameFileReopensIt) {
    const QString dbPath = MakeDatabase("Vantrel.db");
    const QString output = MakeFolder("output");
    StartWithDatabase(dbPath, native(output));
    StatementTrace trace; // watches the new connection only
    dialogs->Choose(native(dbPath));

    EXPECT_FALSE(Choose(&Main::FileOpenDatabase));

    EXPECT_TRUE(app().isConnected);
    EXPECT_FALSE(trace.Statements().isEmpty()); // the tables were prepared on a fresh connection
    // Reopening the same file still writes a second opening block.
    EXPECT_EQ(NotesAfterHelp(), OpeningBlock(dbPath, output) + OpeningBlock(dbPath, output));
    EXPECT_EQ(ReadOptionsLines(), (QStringList{"Vantrel.db", native(dbPath), native(output)}));
}

TEST_F(FileActionsTest, OpenDatabaseOfAFileThatCannotBeConnectedSaysSoAndLeavesTheWindowAsItWas) {
    const QString dbPath = MakeDatabase("Vantrel.db");
    const QString output = MakeFolder("output");
    StartWithDatabase(dbPath, native(output));
    // Existing export content, which a later export must leave untouched.
    WriteBytes(output + "/GedMatch_ICWs.csv", "earlier\n");
    const QString notesBefore = Notes();
    const QString titleBefore = Main::Instance().Title();
    // A folder passes for an existing file but SQLite cannot open it. The "~" of a short name must
    // reach the message as it is, not as a line break.
    const QString folder = MakeFolder("BROKEN~1.db");
    // Two answers: the folder as the database path, then an OK for the error message.
    dialogs->Choose(native(folder));
    dialogs->PressOkay();

    bool handled = false;
    EXPECT_FALSE(RunEntry([&handled] { handled = Main::Instance().FileOpenDatabase_Action(); }));

    EXPECT_TRUE(handled);
    ASSERT_EQ(dialogs->Shown().size(), 2u);
    const ShownDialog& shown = dialogs->Shown()[1];
    EXPECT_EQ(shown.kind, ShownDialog::Message);
    EXPECT_EQ(shown.message.message, "This database file cannot be opened.");
    // The explanation is the native path, a blank line and SQLite's error text.
    EXPECT_EQ(shown.message.explanation, native(folder) + eol() + eol() + "unable to open database file");
    EXPECT_TRUE(Main::Instance().Visible());
    EXPECT_FALSE(app().isConnected);
    EXPECT_EQ(Main::Instance().Title(), titleBefore);
    EXPECT_EQ(Notes(), notesBefore);
    // The options file already names the refused folder, even though the connection failed.
    EXPECT_EQ(ReadOptionsLines(), (QStringList{"BROKEN~1.db", native(folder), native(output)}));
    // With no connection, GetData returns null.
    EXPECT_EQ(app().GetData("SELECT 1"), nullptr);

    // An export without a connection reports that no ICWs were found and leaves the earlier file
    // as it was.
    EXPECT_FALSE(Choose(&Main::GedMatchICWs));
    EXPECT_EQ(Notes(), notesBefore + "Writing to GedMatch_ICWs.csv " + eol() + "No GedMatch ICWs found" +
                           eol() + "----------" + eol());
    EXPECT_EQ(ReadBytes(output + "/GedMatch_ICWs.csv"), "earlier\n");
}

TEST_F(FileActionsTest, OpenDatabaseCancelledForgetsTheFileAndEndsTheProgram) {
    const QString dbPath = MakeDatabase("Vantrel.db");
    const QString output = MakeFolder("output");
    StartWithDatabase(dbPath, native(output));
    const QString notesBefore = Notes();
    QStringList optionsAtMessage;
    // The Cancel answers the open dialog, and the OK answers the shutdown message.
    dialogs->Cancel();
    dialogs->PressOkay();
    // The callback overwrites its snapshot at each dialog, so the value kept is the one taken at
    // the shutdown message, after the open dialog's.
    watched->onShow = [&] { optionsAtMessage = ReadOptionsLines(); };

    // true means the action ended the program.
    EXPECT_TRUE(Choose(&Main::FileOpenDatabase));

    // Only AskUser's own message: the quit is not taken for a failure of the action.
    EXPECT_EQ(dialogs->Messages(), (QStringList{"No file.  Shutting down."}));
    EXPECT_EQ(optionsAtMessage, (QStringList{"", "", native(output)}));
    EXPECT_EQ(ReadOptionsLines(), (QStringList{"", "", native(output)}));
    EXPECT_FALSE(app().isConnected);
    EXPECT_EQ(Notes(), notesBefore);
}

// One File menu entry and the message it must show when its file dialog fails.
struct FailureCase {
    const char* what;
    QAction* (Main::*entry)() const;
    const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.what;
}

class FileActionFailureTest : public FileActionsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FileActionFailureTest, ShowsTheActionsMessageAndQuits) {
    StartWithDatabase(MakeDatabase("Vantrel.db"));
    // Makes the entry's file dialog throw; the one queued OK answers the action's own message.
    watched->fileDialogsFail = true;
    dialogs->PressOkay();
    // The cursor is set to Wait so the test can check that the action puts the FingerPointer
    // cursor back.
    platform::SetMouseCursor(platform::Cursor::Wait);

    EXPECT_TRUE(Choose(GetParam().entry));

    EXPECT_EQ(dialogs->Messages(), (QStringList{GetParam().message}));
    EXPECT_EQ(platform::CurrentMouseCursor(), platform::Cursor::FingerPointer);
    // Handled by the action itself: the last-resort handler would have deleted the options file.
    EXPECT_NE(ReadOptionsLines(), QStringList{"<missing>"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileActionFailureTest,
    ::testing::Values(
        FailureCase{"OpenDatabase", &Main::FileOpenDatabase,
                    "Invalid database file or restricted location.  Move db file to documents folder."},
        FailureCase{"OutputLocation", &Main::FileOutputLocation, "Invalid output file location."}),
    [](const auto& info) { return std::string(info.param.what); });

// Exit must quit without any SQL statement, any change to the options file or any dialog. It must
// also skip the closing path, so the App stays connected and isClosing stays false.
TEST_F(FileActionsTest, ExitQuitsWithoutTouchingDatabaseOrSettings) {
    const QString dbPath = MakeDatabase("Vantrel.db");
    const QString output = MakeFolder("output");
    StartWithDatabase(dbPath, native(output));
    const QByteArray optionsBefore = ReadBytes(OptionsPath());
    StatementTrace trace;

    EXPECT_TRUE(Choose(&Main::FileQuit));

    EXPECT_TRUE(trace.Statements().isEmpty());
    EXPECT_EQ(ReadBytes(OptionsPath()), optionsBefore);
    EXPECT_TRUE(dialogs->Shown().empty());
    EXPECT_TRUE(app().isConnected);
    EXPECT_FALSE(app().isClosing);
}
