#pragma once

#include <QString>

// The three stored settings (and one that lives in memory only).
class UserOptions {
public:
    // Sets dbFolder to the program's folder, which creates that folder when it is missing.
    UserOptions();
    virtual ~UserOptions() = default;

    QString CurrentDatabase; // the database file's name
    QString dbFolder;        // the database file's full path, despite the name
    bool HideWindow = false;
    QString OutputFolder;
};
