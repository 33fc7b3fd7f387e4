#pragma once
// An opened database with an output folder, and the notes and files of the exports chosen on it.

#include "support/AppTest.h"

#include <QString>
#include <QStringList>

class MatchExportTest : public AppTest {
protected:
    QString DbPath() const { return Home() + QStringLiteral("/Vantrel.db"); }
    QString OutFolder() const { return Home() + QStringLiteral("/out"); }
    QString OutFile(const QString& name) const { return OutFolder() + QLatin1Char('/') + name; }

    // Creates the database with `fixture` run before opening (tables the opening must not make),
    // opens it as the program does, then runs `rows` on the opened connection.
    void Open(const QStringList& fixture = {}, const QStringList& rows = {});
    // Chooses the menu item and returns what it appended to the notes.
    QString Choose(const QString& item);
};

// The lines, each followed by the platform's line end.
QByteArray Lines(const QStringList& lines);
// The lines joined by the platform's line end (notes text carries its own line ends).
QString NotesText(const QStringList& lines);
