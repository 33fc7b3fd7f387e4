// Faults while an export writes its file: the disk fills, the output folder may not be written,
// or a folder stands where the file should be. The earlier file stays whole, no other file is
// touched, and the program ends through its unexpected-error path with the options file deleted.

#include "reliability/Reliability.h"

#include "export/MatchExportTest.h"

#include "platform/Runtime.h"
#include "ui/Main.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <string>
#include <tuple>

namespace {

using Reliability::Differences;
using Reliability::TakePicture;

const QString kUnexpected =
    QStringLiteral("An unexpected error has been encountered and the app needs to shut down.  "
                   "Insure that one of the files is not open in another app.");

QString eol() {
    return platform::EndOfLine();
}

QString numbered(const QString& insertSelect, int rows) {
    return insertSelect.arg(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
            .arg(rows));
}

// Exports of both kinds of run, with enough rows that a file outgrows a few kilobytes: the large
// one is still being written when the disk fills, the small ones fail as they are closed.
struct Target {
    const char* item;
    const char* file;
    QStringList rows;
};

std::vector<Target> Targets() {
    return {
        {"GedMatchICWs",
         "GedMatch_ICWs.csv",
         {numbered("INSERT INTO GM_ICW (kita, kitb, totalCM) %1SELECT printf('A%08d', i), printf('B%08d', "
                   "i), i FROM n",
                   40000)}},
        {"MyHeritageRelatives",
         "MyHeritage_Relatives.csv",
         {numbered("INSERT INTO MH_Match (testid, matchid, name, totalCM) %1SELECT 'T', 'M' || i, 'ann lee', "
                   "i FROM n",
                   300)}},
        // The pedigree run creates its file before its query.
        {"FTDNATrees",
         "FTDNA_Trees.csv",
         {numbered("INSERT INTO VantrelTree (matchID, source) %1SELECT 'M' || i, 'FTDNA' FROM n", 300),
          numbered(
              "INSERT INTO VantrelIndividual (matchid, personId, given, surname) %1SELECT 'M' || i, 'P' || i,"
              " 'Ann', 'Lee' FROM n",
              300)}},
        {"OtherTrees",
         "Other_Trees.csv",
         {numbered(
             "INSERT INTO Ancestry_matchTrees (matchid, relid, given, surname, birthplace) %1SELECT 'M' || i,"
             " '1', 'Ann', 'Lee', 'York' FROM n",
             300)}},
    };
}

struct Fault {
    std::string name;
    // Makes the fault; what it returns is held while the export runs. Sets `skip` when the fault
    // cannot be made here.
    std::function<std::shared_ptr<void>(const QString& folder, const QString& file, QString& skip)> make;
    // The error's text for the file at this native path.
    std::function<QString(const QString& nativePath)> error;
};

void PrintTo(const Fault& fault, std::ostream* os) {
    *os << fault.name;
}
void PrintTo(const Target& target, std::ostream* os) {
    *os << target.item;
}

class WriteFaultTest : public MatchExportTest,
                       public ::testing::WithParamInterface<std::tuple<Fault, Target>> {};

TEST_P(WriteFaultTest, EarlierFileStaysWholeAndTheProgramEndsThroughItsErrorPath) {
    const Fault& fault = std::get<0>(GetParam());
    const Target& target = std::get<1>(GetParam());
    Open({}, target.rows);
    const QString file = OutFile(QLatin1String(target.file));
    const QByteArray earlier = "earlier file\r\n";
    WriteBytes(file, earlier);
    dialogs->PressOkay();

    QString notes;
    Reliability::Picture before;
    {
        QString skip;
        std::shared_ptr<void> held = fault.make(OutFolder(), file, skip);
        if (!skip.isEmpty())
            GTEST_SKIP() << skip.toStdString();
        before = TakePicture(Home());
        notes = Choose(QLatin1String(target.item));
    }

    EXPECT_EQ(dialogs->Messages(),
              QStringList{kUnexpected + eol() + eol() + fault.error(QDir::toNativeSeparators(file))});
    EXPECT_TRUE(platform::QuitWasCalled());
    EXPECT_TRUE(notes.startsWith("Writing to " + QLatin1String(target.file) + " " + eol()))
        << notes.toStdString();
    EXPECT_FALSE(notes.contains("written")) << notes.toStdString();
    EXPECT_EQ(Differences(before, TakePicture(Home())),
              QStringList{"removed Documents/Corvane/VantrelOptions.txt"});
    if (QFileInfo(file).isFile()) {
        EXPECT_EQ(ReadBytes(file), earlier);
    }
}

const Fault kFaults[] = {
    // Room for a few kilobytes of new data: less than any of the files.
    {"DiskFills",
     [](const QString&, const QString&, QString& skip) -> std::shared_ptr<void> {
         auto limit = std::make_shared<Reliability::FileSizeLimit>(4096);
         if (!limit->Active())
             skip = "the file size limit cannot be set here";
         return limit;
     },
     [](const QString& path) { return "Cannot write " + path + ": File too large"; }},
    {"FolderReadOnly",
     [](const QString& folder, const QString&, QString& skip) -> std::shared_ptr<void> {
         QFile::setPermissions(folder,
                               QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
         auto permissions = std::make_shared<Reliability::PermissionsApply>();
         if (!permissions->Enforced())
             skip = "file permissions cannot be enforced here: " + permissions->WhyNot();
         return permissions;
     },
     [](const QString& path) { return "Cannot create " + path + ": Permission denied"; }},
    // Someone made a folder of the file's name, with something in it.
    {"FileReplacedByAFolder",
     [](const QString&, const QString& file, QString&) -> std::shared_ptr<void> {
         QFile::remove(file);
         QDir().mkpath(file);
         WriteBytes(file + "/inside.txt", "keep me");
         return nullptr;
     },
     [](const QString& path) { return "Cannot create " + path + ": a folder of that name is in the way"; }},
};

INSTANTIATE_TEST_SUITE_P(Faults, WriteFaultTest,
                         ::testing::Combine(::testing::ValuesIn(kFaults), ::testing::ValuesIn(Targets())),
                         [](const ::testing::TestParamInfo<std::tuple<Fault, Target>>& info) {
                             return std::get<0>(info.param).name + "_" + std::get<1>(info.param).item;
                         });

// The stored output folder is gone at the next run: the program's own folder takes its place, as
// it always does for a missing output folder, and nothing else is touched.
class OutputFolderTest : public MatchExportTest {};

TEST_F(OutputFolderTest, GoneBetweenRunsTheProgramsFolderTakesItsPlace) {
    Open({}, {"INSERT INTO GM_ICW (kita, kitb, totalCM) VALUES ('A', 'B', 1)"});
    Choose("GedMatchICWs");
    ASSERT_TRUE(QFileInfo::exists(OutFile("GedMatch_ICWs.csv")));
    ASSERT_TRUE(QDir(OutFolder()).removeRecursively());
    const Reliability::Picture before = TakePicture(Home());

    EXPECT_EQ(Choose("GedMatchICWs"),
              "Writing to GedMatch_ICWs.csv " + eol() + ".1 written" + eol() + "----------" + eol());

    EXPECT_EQ(Differences(before, TakePicture(Home())),
              QStringList{"added Documents/Corvane/GedMatch_ICWs.csv"});
    EXPECT_EQ(ReadBytes(Home() + "/Documents/Corvane/GedMatch_ICWs.csv"),
              Lines({"Relative Key 1,Relative Key 2,Total cMs,Segments,Largest Segment", "A,B,1.0,0,0.0"}));
    EXPECT_EQ(ReadOptionsLines().value(2), QDir::toNativeSeparators(OutFolder()))
        << "the stored folder is kept";
    EXPECT_TRUE(dialogs->Shown().empty());
}

} // namespace
