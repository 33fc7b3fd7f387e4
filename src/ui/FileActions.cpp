#include "ui/Main.h"

// Placeholders until the File menu actions land.
bool Main::FileOpenDatabase_Action() { return true; }
bool Main::FileOutputLocation_Action() { return true; }
bool Main::FileQuit_Action() { return true; }
