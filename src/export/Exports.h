#pragma once
// The seventeen exports, each run by its menu handler on the main window.

namespace Exports {

bool andMeRelatives();
bool andMeSegments();
bool andMeICWs();
bool FTDNARelatives();
bool FTDNASegments();
bool FTDNAICWs();
bool FTDNATrees();
bool GedMatchRelatives();
bool GedMatchSegments();
bool GedMatchICWs();
bool MyHeritageRelatives();
bool MyHeritageSegments();
bool MyHeritageICWs();
bool MyHeritageTrees();
bool OtherRelatives();
bool OtherICWs();
bool OtherTrees();

} // namespace Exports
