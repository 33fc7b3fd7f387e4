#pragma once
// Base of every test that needs the application: a fresh HOME (so the documents folder is
// $HOME/Documents), scripted dialogs, a new App and, after the test, no window left behind.

#include "core/App.h"
#include "support/QtPrinters.h"
#include "support/RecordingWindow.h"
#include "support/ScriptedDialogs.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString Home() const { return home_.path(); }
    // $HOME/Documents/Corvane
    QString ProgramFolder() const;
    QString OptionsPath() const;
    void WriteOptions(const QStringList& lines);
    QStringList ReadOptionsLines() const;

    // Connects a recording window in place of the real one; call it before the window is first used.
    RecordingWindow& UseRecordingWindow();

    // Runs `body` as the framework runs an entry point; true when the program quit.
    bool RunEntry(const std::function<void()>& body);
    // Starts the program on `dbPath` (the options file names it) as the open event does; the
    // output folder setting is `outputFolder`. Expects the opening to succeed without a dialog.
    void StartWithDatabase(const QString& dbPath, const QString& outputFolder = QString());
    // A small database file at $HOME/data/<name> with one table of its own.
    QString MakeDatabase(const QString& name);
    QString Notes() const;
    // The notes text after the help block.
    QString NotesAfterHelp() const;

    App& app() { return *app_; }
    ScriptedDialogs* dialogs = nullptr;

private:
    QTemporaryDir home_;
    QByteArray oldHome_;
    std::unique_ptr<App> app_;
    std::unique_ptr<RecordingWindow> recording_;
};

// Reads a whole file as bytes ("<missing>" when it does not exist).
QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);
