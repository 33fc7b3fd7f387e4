#include "export/Exports.h"

// Placeholders until the match-data exports land.
namespace Exports {
bool andMeRelatives() { return true; }
bool andMeSegments() { return true; }
bool andMeICWs() { return true; }
bool FTDNARelatives() { return true; }
bool FTDNASegments() { return true; }
bool FTDNAICWs() { return true; }
bool GedMatchRelatives() { return true; }
bool GedMatchSegments() { return true; }
bool GedMatchICWs() { return true; }
bool MyHeritageRelatives() { return true; }
bool MyHeritageSegments() { return true; }
bool MyHeritageICWs() { return true; }
bool OtherRelatives() { return true; }
bool OtherICWs() { return true; }
} // namespace Exports
