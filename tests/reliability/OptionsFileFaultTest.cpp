// An options file that holds garbage, lines of a megabyte, or paths into a folder the user may not
// read: the program starts, finds no stored database and asks for one. An options file that cannot
// be read ends with its message; one that cannot be saved keeps its earlier lines.

#include "reliability/Reliability.h"

#include "support/AppTest.h"
#include "support/FixtureDb.h"

#include "platform/Runtime.h"
#include "ui/Main.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <random>
#include <string>

namespace {

using platform::DialogButton;

QString eol() {
    return platform::EndOfLine();
}
QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

const QString kAskForDatabase = QStringLiteral("Select Open to select an existing database or Quit to exit.");

class OptionsFileFaultTest : public AppTest {
public:
    QString Database() const { return Home() + "/data/Vantrel.db"; }
    QString Locked() const { return Home() + "/locked"; }

protected:
    void SetUp() override {
        AppTest::SetUp();
        QDir().mkpath(Home() + "/data");
        FixtureDb db(Database());
        db.Exec("CREATE TABLE GM_ICW (kita varchar, kitb varchar)");
    }
};

struct OptionsFault {
    std::string name;
    std::function<QByteArray(const OptionsFileFaultTest& test)> bytes;
    bool permissionsApply = false;
};

void PrintTo(const OptionsFault& c, std::ostream* os) {
    *os << c.name;
}

class BadOptionsTest : public OptionsFileFaultTest, public ::testing::WithParamInterface<OptionsFault> {};

TEST_P(BadOptionsTest, AsksForTheDatabaseAndWritesToTheProgramsFolder) {
    const OptionsFault& c = GetParam();
    std::unique_ptr<Reliability::PermissionsApply> permissions;
    if (c.permissionsApply) {
        // A folder only its owner could enter, and he may not any more: it holds a database.
        QDir().mkpath(Locked() + "/out");
        QFile::copy(Database(), Locked() + "/Vantrel.db");
        QFile::setPermissions(Locked(), QFileDevice::Permissions());
        permissions = std::make_unique<Reliability::PermissionsApply>();
        if (!permissions->Enforced())
            GTEST_SKIP() << "file permissions cannot be enforced here: "
                         << permissions->WhyNot().toStdString();
    }
    WriteBytes(OptionsPath(), c.bytes(*this));
    dialogs->Press(DialogButton::Action); // "Open"
    dialogs->Choose(native(Database()));

    EXPECT_FALSE(RunEntry([this] { app().Event_Open(); }));

    EXPECT_EQ(dialogs->Messages(), QStringList{kAskForDatabase});
    EXPECT_TRUE(app().isConnected);
    EXPECT_EQ(ReadOptionsLines().mid(0, 2), (QStringList{"Vantrel.db", native(Database())}));
    EXPECT_TRUE(NotesAfterHelp().contains("Output to: " + native(ProgramFolder()) + eol()))
        << NotesAfterHelp().left(300).toStdString();
    if (permissions)
        permissions.reset();
    QFile::setPermissions(Locked(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray noise(int bytes) {
    std::mt19937 random(11);
    QByteArray out(bytes, '\0');
    for (char& c : out)
        c = static_cast<char>(random() & 0xff);
    return out;
}

INSTANTIATE_TEST_SUITE_P(OptionsFile, BadOptionsTest,
                         ::testing::Values(
                             // Bytes of every value: NUL characters, line ends of every kind, no valid UTF-8.
                             OptionsFault{"Garbage", [](const OptionsFileFaultTest&) { return noise(4096); }},
                             OptionsFault{"MegabyteLines",
                                          [](const OptionsFileFaultTest&) {
                                              const QByteArray line(1 << 20, 'x');
                                              return line + "\n/" + line + "\n/" + line + "\n";
                                          }},
                             OptionsFault{"PathsIntoAFolderTheUserCannotRead",
                                          [](const OptionsFileFaultTest& t) {
                                              return ("Vantrel.db\n" + native(t.Locked() + "/Vantrel.db") +
                                                      "\n" + native(t.Locked() + "/out") + "\n")
                                                  .toUtf8();
                                          },
                                          true}),
                         [](const ::testing::TestParamInfo<OptionsFault>& info) { return info.param.name; });

TEST_F(OptionsFileFaultTest, OptionsFileTheUserCannotReadEndsWithItsMessage) {
    WriteOptions({"Vantrel.db", native(Database()), ""});
    QFile::setPermissions(OptionsPath(), QFileDevice::Permissions());
    Reliability::PermissionsApply permissions;
    if (!permissions.Enforced())
        GTEST_SKIP() << "file permissions cannot be enforced here: " << permissions.WhyNot().toStdString();
    dialogs->PressOkay();
    EXPECT_TRUE(RunEntry([this] { app().Event_Open(); }));
    EXPECT_EQ(dialogs->Messages(), QStringList{"Error loading VantrelOptions file"});
    EXPECT_FALSE(app().isConnected);
}

// Saving the options on a full disk shows its message and the program goes on; the options file
// keeps its earlier lines whole rather than a part of the new ones.
TEST_F(OptionsFileFaultTest, FullDiskWhileSavingKeepsTheEarlierOptions) {
    const QString chosen = Home() + "/chosen";
    QDir().mkpath(chosen);
    WriteOptions({"Vantrel.db", native(Database()), ""});
    EXPECT_FALSE(RunEntry([this] { app().Event_Open(); }));
    ASSERT_TRUE(app().isConnected);
    const QByteArray earlier = ReadBytes(OptionsPath());
    dialogs->Choose(native(chosen));
    dialogs->PressOkay();
    {
        Reliability::FileSizeLimit limit(8);
        if (!limit.Active())
            GTEST_SKIP() << "the file size limit cannot be set here";
        EXPECT_TRUE(Main::Instance().Choose("FileOutputLocation"));
    }
    EXPECT_FALSE(platform::QuitWasCalled());
    EXPECT_EQ(dialogs->Messages(), QStringList{"Save Options failed"});
    EXPECT_EQ(ReadBytes(OptionsPath()), earlier);
    EXPECT_TRUE(Notes().endsWith("Output to: " + native(chosen) + eol()));
    EXPECT_EQ(QDir(ProgramFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"VantrelOptions.txt"});
}

} // namespace
