#include "export/Exports.h"
#include "ui/Main.h"

// Placeholders until the family-tree exports land.
namespace Exports {
bool FTDNATrees() { return true; }
bool MyHeritageTrees() { return true; }
bool OtherTrees() { return true; }
} // namespace Exports

void Main::ProcessParents(platform::RowSet*, std::int64_t, const QString&, const QString&) {}
