/*
 * Tests the app's start-up. The options file holds three lines, the database name, the database
 * path and the output folder, and it is created, read and saved. The stored database opens without
 * questions; when it is absent or unusable, the user is asked to open another, retry or quit. File
 * dialogs start in the stored database's folder. Each test queues dialog answers on the scripted
 * dialogs in the order they will be asked, then runs an entry through RunEntry, whose result is
 * true when the app quit.
 */
#include "support/AppTest.h"
#include "support/FixtureDb.h"

#include "platform/Runtime.h"
#include "ui/Main.h"

#include <QDir>
#include <QFile>

using platform::DialogButton;

namespace {
// The platform line ending, which joins the note lines and the parts of some messages.
QString eol() {
    return platform::EndOfLine();
}
} // namespace

class StartupTest : public AppTest {};

TEST_F(StartupTest, FirstStartWritesDefaultsThenAsksForADatabase) {
    // The only dialog is the open-or-quit question; answering Quit ends the entry.
    dialogs->Press(DialogButton::Alternate); // "Quit"
    const bool quit = RunEntry([this] { app().Event_Open(); });
    EXPECT_TRUE(quit);
    // A first start writes the default options before asking: no database name, the program's
    // folder as the database folder and no output folder.
    EXPECT_EQ(ReadOptionsLines(), (QStringList{"", QDir::toNativeSeparators(ProgramFolder()), ""}));
    ASSERT_EQ(dialogs->Shown().size(), 1u);
    const auto& question = dialogs->Shown()[0].message;
    EXPECT_EQ(question.title, "Vantrel Database");
    EXPECT_EQ(question.message, "Select Open to select an existing database or Quit to exit.");
    EXPECT_EQ(question.actionCaption, "Open");
    EXPECT_EQ(question.alternateCaption, "Quit");
    EXPECT_TRUE(question.cancelCaption.isEmpty());
    EXPECT_EQ(question.icon, platform::DialogIcon::Question);
    // The window is hidden while the question is up and shown again afterwards.
    EXPECT_FALSE(dialogs->Shown()[0].mainWindowVisible);
    EXPECT_TRUE(Main::Instance().Visible());
}

TEST_F(StartupTest, StoredDatabaseOpensWithoutAQuestion) {
    const QString dbPath = Home() + "/data/Vantrel.db";
    QDir().mkpath(Home() + "/data");
    {
        FixtureDb db(dbPath);
        db.Exec("CREATE TABLE GM_ICW (kita varchar, kitb varchar)");
    }
    StartWithDatabase(dbPath);
    const QString native = QDir::toNativeSeparators(dbPath);
    // The title embeds the database path with native separators, and the footer receives the
    // version text.
    EXPECT_EQ(Main::Instance().Title(), "Vantrel DB Vuzazir (" + native + ")");
    EXPECT_EQ(Main::Instance().VersionFooter().Text(), "Vuzazir 2026r01");
    // The notes list the database and output folders, then the help prompt and a dashed line, each
    // line ended by the platform line ending.
    EXPECT_EQ(NotesAfterHelp(), "Database: " + native + eol() +
                                    "Output to: " + QDir::toNativeSeparators(ProgramFolder()) + eol() +
                                    "Select export option from top menu" + eol() + "----------" + eol());
    // The options file now names the opened file and its full path, with the output folder still
    // empty.
    EXPECT_EQ(ReadOptionsLines(), (QStringList{"Vantrel.db", native, ""}));
    EXPECT_TRUE(dialogs->Shown().empty());
}

namespace {
// A file that SQLite cannot treat as a database: every schema statement fails.
QString makeNonDatabase(const QString& path) {
    // Repeated plain text rather than database bytes, so the schema statements get SQLite's "file
    // is not a database" error.
    WriteBytes(
        path,
        QByteArray("this is not a database, just some text that is long enough to matter\n").repeated(80));
    return path;
}
} // namespace

TEST_F(StartupTest, RetryYesOpensTheSameFileTwiceMoreThenQuitDeletesTheOptions) {
    const QString bad = makeNonDatabase(Home() + "/bad.db");
    WriteOptions({"bad.db", QDir::toNativeSeparators(bad), ""});
    // Each failed opening shows the schema error; "Yes" retries at once and again at the next pass.
    const QString schemaError = "file is not a database";
    // Answers follow the order the app asks them: each "Yes" leads to one retry at once and
    // another at the next pass, both failing, before the question returns.
    dialogs->PressOkay();                 // first opening's error
    dialogs->Press(DialogButton::Action); // "Yes"
    dialogs->PressOkay();                 // retry right after "Yes"
    dialogs->PressOkay();                 // next pass
    dialogs->Press(DialogButton::Action); // "Yes" again
    dialogs->PressOkay();
    dialogs->PressOkay();
    dialogs->Press(DialogButton::Alternate); // "Quit"
    EXPECT_TRUE(RunEntry([this] { app().Event_Open(); }));
    const QStringList messages = dialogs->Messages();
    const QString question = "Unable to open database.  Do you want to try again?";
    // Eight messages in all: the first error, then for each of the two "Yes" answers two errors
    // and the question again, the last one answered Quit.
    EXPECT_EQ(messages, (QStringList{schemaError, question, schemaError, schemaError, question, schemaError,
                                     schemaError, question}));
    const auto& retry = dialogs->Shown()[1].message;
    EXPECT_EQ(retry.title, "Database Open Issue");
    EXPECT_EQ(retry.explanation, "If No then the app will close.");
    EXPECT_EQ(retry.actionCaption, "Yes");
    EXPECT_EQ(retry.alternateCaption, "Quit");
    EXPECT_TRUE(retry.cancelCaption.isEmpty());
    // Quitting from the retry question deletes the options file.
    EXPECT_EQ(ReadBytes(OptionsPath()), "<missing>");
    // No opening succeeded, so neither the title nor the notes were ever set.
    EXPECT_TRUE(Main::Instance().Title().isEmpty());
    EXPECT_EQ(NotesAfterHelp(), "");
}

// SQLite cannot open a folder; the retry question is all the user is shown.
TEST_F(StartupTest, DatabaseThatCannotBeOpenedAsksOnlyTheRetryQuestion) {
    const QString folder = Home() + "/data/Vantrel.db";
    QDir().mkpath(folder);
    WriteOptions({"Vantrel.db", QDir::toNativeSeparators(folder), ""});
    dialogs->Press(DialogButton::Alternate); // "Quit"
    // A folder cannot be opened at all, so no schema statement is reached, the retry question is
    // the only message and isConnected stays false.
    EXPECT_TRUE(RunEntry([this] { app().Event_Open(); }));
    EXPECT_EQ(dialogs->Messages(), QStringList{"Unable to open database.  Do you want to try again?"});
    EXPECT_FALSE(app().isConnected);
    EXPECT_EQ(ReadBytes(OptionsPath()), "<missing>");
}

TEST_F(StartupTest, VanishedDatabaseAsksAgainAndStoresTheNewChoice) {
    const QString gone = Home() + "/moved/Vantrel.db";
    WriteOptions({"Vantrel.db", QDir::toNativeSeparators(gone), ""});
    const QString other = Home() + "/other.db";
    { FixtureDb db(other); }
    // The stored file is missing, so the open-or-quit question comes first, then the open dialog,
    // which picks the other database.
    dialogs->Press(DialogButton::Action); // "Open"
    dialogs->Choose(QDir::toNativeSeparators(other));
    EXPECT_FALSE(RunEntry([this] { app().Event_Open(); }));
    ASSERT_EQ(dialogs->Shown().size(), 2u);
    const auto& open = dialogs->Shown()[1];
    EXPECT_EQ(open.kind, ShownDialog::OpenFile);
    EXPECT_EQ(open.file.title, "Open Vantrel Database");
    EXPECT_EQ(open.file.filter, "database/db (*.db)");
    EXPECT_TRUE(open.file.suggestedName.isEmpty());
    EXPECT_FALSE(open.mainWindowVisible);
    // The initial folder is the stored path less the file name.
    EXPECT_EQ(open.file.initialFolder, QDir::toNativeSeparators(Home() + "/moved"));
    // The new choice is saved with its own file name and path in place of the vanished one.
    EXPECT_EQ(ReadOptionsLines(), (QStringList{"other.db", QDir::toNativeSeparators(other), ""}));
    EXPECT_TRUE(app().isConnected);
    EXPECT_TRUE(Main::Instance().Visible());
}

struct FirstFolderCase {
    const char* what;
    QString name, path; // as stored in the options file; %H is HOME, %R the file system's root
    QString folder;     // the first folder of the file dialogs
};

void PrintTo(const FirstFolderCase& c, std::ostream* os) {
    *os << c.what;
}

class FirstFolderTest : public AppTest, public ::testing::WithParamInterface<FirstFolderCase> {};

TEST_P(FirstFolderTest, FileDialogsStartInTheFolderOfTheStoredDatabase) {
    const FirstFolderCase& c = GetParam();
    // Expands %H and %R/ and converts to native separators; replacing "%R/" with the root path
    // keeps a single separator, so "%R/x.db" becomes "/x.db" where the root is "/".
    auto fill = [this](QString s) {
        return QDir::toNativeSeparators(s.replace("%H", Home()).replace("%R/", QDir::rootPath()));
    };
    WriteOptions({c.name, fill(c.path), ""});
    dialogs->Press(DialogButton::Action); // "Open": the stored file is not there
    dialogs->Cancel();
    dialogs->PressOkay(); // "No file.  Shutting down."
    EXPECT_TRUE(RunEntry([this] { app().Event_Open(); }));
    // The read and write helpers then show their own file dialogs, both cancelled, for five
    // dialogs in all: question, open, shutdown message, read and write.
    dialogs->Cancel();
    dialogs->Cancel();
    EXPECT_FALSE(RunEntry([this] {
        app().ReadTextFile("Read");
        app().WriteTextFile("x.txt", "Write", "", "text");
    }));

    ASSERT_EQ(dialogs->Shown().size(), 5u);
    // Positions 1, 3 and 4 are the three file dialogs; 0 and 2 are messages.
    for (int i : {1, 3, 4}) {
        SCOPED_TRACE(i);
        EXPECT_NE(dialogs->Shown()[i].kind, ShownDialog::Message);
        EXPECT_EQ(dialogs->Shown()[i].file.initialFolder, fill(c.folder));
    }
}

// With a stored name, every case expects the path less its last component, whether the name
// matches that component, differs from it or also appears in a folder earlier in the path.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstFolderTest,
    ::testing::Values(FirstFolderCase{"Plain", "data.db", "%H/x/y/data.db", "%H/x/y"},
                      FirstFolderCase{"NameInAFolderName", "data.db", "%H/a/data.db.old/data.db",
                                      "%H/a/data.db.old"},
                      FirstFolderCase{"NameTwice", "data.db", "%H/data.db/y/data.db", "%H/data.db/y"},
                      FirstFolderCase{"AtTheRoot", "vuzazir-missing.db", "%R/vuzazir-missing.db", "%R/"},
                      FirstFolderCase{"NameUnlikeTheFile", "other.db", "%H/x/y/data.db", "%H/x/y"},
                      // No stored name: the path is taken for the folder.
                      FirstFolderCase{"NoName", "", "%H/x/y/data.db", "%H/x/y/data.db"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(StartupTest, ChoiceWithALineBreakInItsPathIsRefusedAndAskedAgain) {
    const QString gone = Home() + "/moved/Vantrel.db";
    WriteOptions({"Vantrel.db", QDir::toNativeSeparators(gone), ""});
    QDir().mkpath(Home() + "/line\nbreak");
    const QString refused = Home() + "/line\nbreak/Vantrel.db";
    { FixtureDb db(refused); }
    const QString other = Home() + "/other.db";
    { FixtureDb db(other); }
    dialogs->Press(DialogButton::Action); // "Open"
    // The file whose path holds a line break is refused with a message, and the open dialog comes
    // back for a second choice.
    dialogs->Choose(QDir::toNativeSeparators(refused));
    dialogs->PressOkay();
    dialogs->Choose(QDir::toNativeSeparators(other));

    EXPECT_FALSE(RunEntry([this] { app().Event_Open(); }));

    ASSERT_EQ(dialogs->Shown().size(), 4u);
    EXPECT_EQ(dialogs->Messages(),
              (QStringList{"Select Open to select an existing database or Quit to exit.",
                           "This database file cannot be used: its path holds a line break, which "
                           "VantrelOptions.txt cannot store.  Choose another file or rename it."}));
    // Both open dialogs start in the vanished file's folder, the second as well as the first.
    for (int i : {1, 3}) {
        const auto& open = dialogs->Shown()[i];
        EXPECT_EQ(open.kind, ShownDialog::OpenFile);
        EXPECT_EQ(open.file.title, "Open Vantrel Database");
        EXPECT_EQ(open.file.initialFolder, QDir::toNativeSeparators(Home() + "/moved"));
    }
    EXPECT_EQ(ReadOptionsLines(), (QStringList{"other.db", QDir::toNativeSeparators(other), ""}));
    EXPECT_TRUE(app().isConnected);
    EXPECT_EQ(Main::Instance().Title(), "Vantrel DB Vuzazir (" + QDir::toNativeSeparators(other) + ")");
}

TEST_F(StartupTest, CancelledOrMissingChoiceShutsDownWithoutSaving) {
    // Both passes run in one fixture; fresh scripted dialogs are installed at the end of each pass
    // so each checks its own dialogs.
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "missing file");
        WriteOptions({"", "/somewhere", "/out"});
        dialogs->Press(DialogButton::Action);
        if (cancel)
            dialogs->Cancel();
        else
            dialogs->Choose(Home() + "/nothing-here.db");
        // Either way the shutdown message comes next, answered here, and the entry ends the app.
        dialogs->PressOkay();
        EXPECT_TRUE(RunEntry([this] { app().Event_Open(); }));
        EXPECT_EQ(dialogs->Messages().last(), "No file.  Shutting down.");
        // Empty stored name: the stored path is ignored, and nothing was saved on the way out.
        EXPECT_EQ(ReadOptionsLines(), (QStringList{"", "/somewhere", "/out"}));
        dialogs = &ScriptedDialogs::Install();
    }
}

struct OptionsCase {
    const char* name;
    QByteArray bytes;                   // "<none>" for no file; %P is the program's folder
    QString database, dbFolder, output; // expected after loading; %P as above
};

void PrintTo(const OptionsCase& c, std::ostream* os) {
    *os << c.name;
}

class OptionsFileTest : public AppTest, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(OptionsFileTest, LoadsTheLinesItHas) {
    const OptionsCase& c = GetParam();
    const QString folder = QDir::toNativeSeparators(ProgramFolder());
    auto fill = [&](QString s) { return s.replace("%P", folder); };
    // Without a file, CreateOptionsFile writes the defaults, which LoadOptions then reads.
    if (c.bytes != "<none>")
        WriteBytes(OptionsPath(), fill(QString::fromUtf8(c.bytes)).toUtf8());
    EXPECT_FALSE(RunEntry([this] {
        app().InitializeApp();
        app().GetDefaultFolder();
        app().CreateOptionsFile();
        app().LoadOptions();
    }));
    EXPECT_EQ(app().Options->CurrentDatabase, fill(c.database));
    EXPECT_EQ(app().Options->dbFolder, fill(c.dbFolder));
    EXPECT_EQ(app().Options->OutputFolder, fill(c.output));
    EXPECT_TRUE(dialogs->Shown().empty());
}

// Only the first three lines are read. CRLF endings and a missing final line end load the same as
// LF. An absent line leaves its default, which is the program's folder for dbFolder and empty for
// the others, while three present but empty lines give three empty values.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsFileTest,
    ::testing::Values(OptionsCase{"missing", "<none>", "", "%P", ""}, OptionsCase{"empty", "", "", "%P", ""},
                      OptionsCase{"oneLine", "x.db\n", "x.db", "%P", ""},
                      OptionsCase{"twoLines", "x.db\n/d/x.db\n", "x.db", "/d/x.db", ""},
                      OptionsCase{"threeLines", "x.db\n/d/x.db\n/out\n", "x.db", "/d/x.db", "/out"},
                      OptionsCase{"fiveLines", "x.db\n/d/x.db\n/out\nextra\nmore\n", "x.db", "/d/x.db",
                                  "/out"},
                      OptionsCase{"crlf", "x.db\r\n/d/x.db\r\n/out\r\n", "x.db", "/d/x.db", "/out"},
                      OptionsCase{"noFinalLineEnd", "x.db\n/d/x.db\n/out", "x.db", "/d/x.db", "/out"},
                      OptionsCase{"emptyLines", "\n\n\n", "", "", ""},
                      OptionsCase{"utf8", "Zoë.db\n/d/Zoë.db\n/out\n", "Zoë.db", "/d/Zoë.db", "/out"}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines past the third are dropped on save.
TEST_F(StartupTest, SaveAfterFiveLinesWritesThree) {
    WriteOptions({"x.db", "/d/x.db", "/out", "extra", "more"});
    EXPECT_FALSE(RunEntry([this] {
        app().InitializeApp();
        app().LoadOptions();
        app().SaveOptions();
    }));
    EXPECT_EQ(ReadOptionsLines(), (QStringList{"x.db", "/d/x.db", "/out"}));
}

TEST_F(StartupTest, OutputFolderFallsBackToTheProgramsFolder) {
    const QString out = Home() + "/out";
    QDir().mkpath(out);
    EXPECT_FALSE(RunEntry([this] { app().InitializeApp(); }));
    // An empty or vanished output folder falls back to the program's folder, and an existing one
    // is used as stored.
    struct Case {
        QString stored;
        QString expected;
    } cases[] = {
        {"", ProgramFolder()}, {Home() + "/gone", ProgramFolder()}, {QDir::toNativeSeparators(out), out}};
    for (const Case& c : cases) {
        app().Options->OutputFolder = c.stored;
        EXPECT_EQ(app().GetOutputtFolder().NativePath(), QDir::toNativeSeparators(c.expected));
        EXPECT_EQ(app().Options->OutputFolder, c.stored) << "the stored setting is never changed";
    }
}

TEST_F(StartupTest, UnwritableDocumentsFolderEndsWithItsMessage) {
    // A file where the documents folder should be: nothing can be created below it.
    WriteBytes(Home() + "/Documents", "not a folder");
    dialogs->PressOkay();
    // The failure ends the entry with GetDefaultFolder's own message and no other.
    EXPECT_TRUE(RunEntry([this] { app().Event_Open(); }));
    EXPECT_EQ(dialogs->Messages(), QStringList{"GetDefaultFolder error"});
}

TEST_F(StartupTest, OutputFolderThatFallsBackOnAnUnwritableDocumentsFolderEndsWithItsMessage) {
    EXPECT_FALSE(RunEntry([this] { app().InitializeApp(); }));
    // The documents folder is made unusable only after initialization, so it is the fallback
    // inside GetOutputtFolder that fails.
    QDir(Home() + "/Documents").removeRecursively();
    WriteBytes(Home() + "/Documents", "not a folder");
    dialogs->PressOkay();
    EXPECT_TRUE(RunEntry([this] { app().GetOutputtFolder(); }));
    EXPECT_EQ(dialogs->Messages(), QStringList{"GetOutputFolder error"});
}

TEST_F(StartupTest, OptionsFileThatCannotBeReadEndsWithItsMessage) {
    QDir().mkpath(OptionsPath()); // a folder in the options file's place
    dialogs->PressOkay();         // "Save Options failed" is not shown: the file "exists"
    EXPECT_TRUE(RunEntry([this] { app().Event_Open(); }));
    EXPECT_EQ(dialogs->Messages(), QStringList{"Error loading VantrelOptions file"});
}

TEST_F(StartupTest, UnhandledErrorShowsItsTextTwoLinesBelowAndDeletesTheOptions) {
    WriteOptions({"a.db", "/x/a.db", ""});
    EXPECT_FALSE(RunEntry([this] { app().InitializeApp(); }));
    dialogs->PressOkay();
    // An exception escaping the entry is caught by RunEntry's guard, shown after the fixed text
    // and two line endings, and ends the app.
    EXPECT_TRUE(RunEntry([] { throw std::runtime_error("disk on fire"); }));
    EXPECT_EQ(
        dialogs->Messages(),
        QStringList{"An unexpected error has been encountered and the app needs to shut down.  Insure that "
                    "one of the files is not open in another app." +
                    eol() + eol() + "disk on fire"});
    // As with quitting at the retry question, the options file is deleted.
    EXPECT_EQ(ReadBytes(OptionsPath()), "<missing>");
}

TEST_F(StartupTest, ConstantsAndVersion) {
    EXPECT_EQ(App::Comma(), ",");
    // EOL is a bare carriage return, while CRLF is the two-character pair.
    EXPECT_EQ(App::EOL(), "\r");
    EXPECT_EQ(App::CRLF(), "\r\n");
    EXPECT_EQ(App::Quotes(), "\"");
    EXPECT_EQ(App::Tab(), "\t");
    EXPECT_EQ(app().ShortVersion, "2021.1.0");
    EXPECT_EQ(app().PackageInfo, "Vantrel Vuzazir");
    EXPECT_EQ(app().MajorVersion, 2021);
}
