/*
 * Test helpers that build a database from fixture SQL, open it through the program with an output
 * folder, run menu items while capturing only the notes text each one appends, and build expected
 * file bytes and notes text using the platform line end.
 */
#include "MatchExportTest.h"

#include "support/FixtureDb.h"

#include "platform/Runtime.h"
#include "ui/Main.h"

#include <QDir>

void MatchExportTest::Open(const QStringList& fixture, const QStringList& rows) {
    ASSERT_TRUE(QDir().mkpath(OutFolder()));
    {
        FixtureDb db(DbPath());
        for (const QString& sql : fixture)
            db.Exec(sql);
    }
    StartWithDatabase(DbPath(), QDir::toNativeSeparators(OutFolder()));
    for (const QString& sql : rows)
        app().db->Execute(sql);
}

QString MatchExportTest::Choose(const QString& item) {
    const QString before = Notes();
    EXPECT_TRUE(Main::Instance().Choose(item)) << item.toStdString();
    const QString after = Notes();
    EXPECT_TRUE(after.startsWith(before)) << "the notes changed above the export's lines";
    return after.mid(before.size());
}

QByteArray Lines(const QStringList& lines) {
    QByteArray bytes;
    const QByteArray eol = platform::EndOfLine().toUtf8();
    for (const QString& line : lines)
        bytes += line.toUtf8() + eol;
    return bytes;
}

QString NotesText(const QStringList& lines) {
    return lines.join(platform::EndOfLine());
}
