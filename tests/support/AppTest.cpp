/*
 * Gives each application test a fresh setting: SetUp points HOME at a new temporary folder,
 * installs scripted dialogs, builds a new App whose window is the Main singleton, and routes
 * unhandled exceptions to that App. TearDown undoes these steps and restores HOME. The helpers
 * find the options file inside that home, write and read it line by line with the platform line
 * end, and start the program on a database through the open event.
 */
#include "support/AppTest.h"

#include "support/FixtureDb.h"

#include "platform/Runtime.h"
#include "ui/Main.h"

#include <QDir>
#include <QFile>

// A file that is absent or cannot be opened yields the marker text rather than empty bytes, so
// callers can tell it apart from an empty file; ReadOptionsLines compares against the same marker.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<missing>");
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

void AppTest::SetUp() {
    ASSERT_TRUE(home_.isValid());
    oldHome_ = qgetenv("HOME");
    qputenv("HOME", home_.path().toUtf8());
    // The quit flag is cleared before the App exists, so a quit recorded by an earlier test does
    // not carry over.
    platform::ResetQuit();
    dialogs = &ScriptedDialogs::Install();
    app_ = std::make_unique<App>();
    app_->ConnectWindow([]() -> AppWindow& { return Main::Instance(); });
    App* raw = app_.get();
    // The handler holds a raw App pointer; TearDown removes the handler before resetting app_, so
    // it never reaches a destroyed App.
    platform::SetUnhandledExceptionHandler(
        [raw](const QString& message) { raw->Event_UnhandledException(message); });
}

// Unused scripted answers mean that an expected dialog never appeared, so they fail the test; the
// window is destroyed before the App, and HOME is restored last.
void AppTest::TearDown() {
    if (dialogs && !dialogs->AllAnswersUsed())
        ADD_FAILURE() << "scripted answers left unused";
    platform::SetUnhandledExceptionHandler(nullptr);
    Main::DestroyInstance();
    app_.reset();
    platform::Dialogs::Install(nullptr);
    platform::ResetQuit();
    qputenv("HOME", oldHome_);
}

QString AppTest::ProgramFolder() const {
    return home_.path() + QStringLiteral("/Documents/Corvane");
}

QString AppTest::OptionsPath() const {
    return ProgramFolder() + QStringLiteral("/VantrelOptions.txt");
}

// Every line gets the platform line end, the last one included: {"a","b"} with CR LF becomes
// "a\r\nb\r\n".
void AppTest::WriteOptions(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + platform::EndOfLine().toUtf8();
    WriteBytes(OptionsPath(), bytes);
}

QStringList AppTest::ReadOptionsLines() const {
    const QByteArray bytes = ReadBytes(OptionsPath());
    if (bytes == "<missing>")
        return {QStringLiteral("<missing>")};
    QString text = QString::fromUtf8(bytes);
    // Splitting that text leaves a trailing empty piece, which is dropped below: "a\r\nb\r\n"
    // splits into a, b and an empty piece, and {a, b} is returned.
    QStringList lines = text.split(platform::EndOfLine());
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

RecordingWindow& AppTest::UseRecordingWindow() {
    recording_ = std::make_unique<RecordingWindow>();
    RecordingWindow* window = recording_.get();
    // Replaces the window factory set in SetUp; from then on Notes reads this window's text.
    app_->ConnectWindow([window]() -> AppWindow& { return *window; });
    return *window;
}

bool AppTest::RunEntry(const std::function<void()>& body) {
    // Cleared first so that the result reflects only a quit requested by this body.
    platform::ResetQuit();
    platform::RunEntryPoint(body);
    return platform::QuitWasCalled();
}

void AppTest::StartWithDatabase(const QString& dbPath, const QString& outputFolder) {
    // The three options lines are the file name, its absolute native path and the output folder.
    WriteOptions({QFileInfo(dbPath).fileName(),
                  QDir::toNativeSeparators(QFileInfo(dbPath).absoluteFilePath()), outputFolder});
    const bool quit = RunEntry([this] { app().Event_Open(); });
    ASSERT_FALSE(quit) << "the program quit while opening " << dbPath.toStdString();
    ASSERT_TRUE(app().isConnected);
}

QString AppTest::MakeDatabase(const QString& name) {
    const QString path = Home() + "/data/" + name;
    QDir().mkpath(Home() + "/data");
    FixtureDb db(path);
    db.Exec("CREATE TABLE GM_ICW (kita varchar, kitb varchar)");
    return path;
}

QString AppTest::Notes() const {
    return recording_ ? recording_->notes : Main::Instance().Notes().Text();
}

QString AppTest::NotesAfterHelp() const {
    const QString all = Notes();
    // The marker is 72 underscores followed by CR LF; when the marker is absent, the whole notes
    // text is returned.
    const QString marker = QString(72, QLatin1Char('_')) + QStringLiteral("\r\n");
    const qsizetype at = all.indexOf(marker);
    return at < 0 ? all : all.mid(at + marker.size());
}
