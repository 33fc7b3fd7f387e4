#include "support/AppTest.h"
#include "support/FixtureDb.h"

#include "platform/Runtime.h"
#include "ui/Main.h"

#include <QDir>
#include <QFile>

using platform::DialogButton;

namespace {
QString eol() { return platform::EndOfLine(); }
} // namespace

class StartupTest : public AppTest {};

TEST_F(StartupTest, FirstStartWritesDefaultsThenAsksForADatabase) {
    dialogs->Press(DialogButton::Alternate); // "Quit"
    const bool quit = RunEntry([this] { app().Event_Open(); });
    EXPECT_TRUE(quit);
    EXPECT_EQ(ReadOptionsLines(), (QStringList{"", QDir::toNativeSeparators(ProgramFolder()), ""}));
    ASSERT_EQ(dialogs->Shown().size(), 1u);
    const auto& question = dialogs->Shown()[0].message;
    EXPECT_EQ(question.title, "Vantrel Database");
    EXPECT_EQ(question.message, "Select Open to select an existing database or Quit to exit.");
    EXPECT_EQ(question.actionCaption, "Open");
    EXPECT_EQ(question.alternateCaption, "Quit");
    EXPECT_TRUE(question.cancelCaption.isEmpty());
    EXPECT_EQ(question.icon, 3);
    EXPECT_FALSE(dialogs->Shown()[0].mainWindowVisible);
    EXPECT_TRUE(Main::Instance().Visible());
}

TEST_F(StartupTest, StoredDatabaseOpensWithoutAQuestion) {
    const QString dbPath = Home() + "/data/Vantrel.db";
    QDir().mkpath(Home() + "/data");
    { FixtureDb db(dbPath); db.Exec("CREATE TABLE GM_ICW (kita varchar, kitb varchar)"); }
    StartWithDatabase(dbPath);
    const QString native = QDir::toNativeSeparators(dbPath);
    EXPECT_EQ(Main::Instance().Title(), "Vantrel DB Vuzazir (" + native + ")");
    EXPECT_EQ(Main::Instance().VersionFooter().Text(), "Vuzazir 2026r01");
    EXPECT_EQ(NotesAfterHelp(), "Database: " + native + eol() + "Output to: " +
                                    QDir::toNativeSeparators(ProgramFolder()) + eol() +
                                    "Select export option from top menu" + eol() + "----------" + eol());
    EXPECT_EQ(ReadOptionsLines(), (QStringList{"Vantrel.db", native, ""}));
    EXPECT_TRUE(dialogs->Shown().empty());
}
