/*
 * Makes the options object, with dbFolder first set to the program folder's path.
 */
#include "core/UserOptions.h"

#include "core/App.h"

UserOptions::UserOptions() : dbFolder(App::Instance().GetDefaultFolder().NativePath()) {}
