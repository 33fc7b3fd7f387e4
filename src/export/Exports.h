#pragma once
// The seventeen exports, each run by its menu handler on the main window. The menu binding, the
// tests and the benchmark all take them from this one list, so that none of them can miss one.

// Each export in menu order: its menu item, which also names its run function below and the window's
// handler <item>_Action; the file it writes; its notes line when it finds nothing.
#define VUZAZIR_EXPORTS(X)                                                                                   \
    X(andMeRelatives, "23andMe_Relatives.csv", "No 23andMe Relatives found")                                 \
    X(andMeSegments, "23andMe_Segments.csv", "No 23andMe Segments found")                                    \
    X(andMeICWs, "23andMe_ICWs.csv", "No 23andMe ICWs found")                                                \
    X(FTDNARelatives, "FTDNA_Relatives.csv", "No FTDNA Relatives found")                                     \
    X(FTDNASegments, "FTDNA_Segments.csv", "No FTDNA Segments found")                                        \
    X(FTDNAICWs, "FTDNA_ICWs.csv", "No FTDNA ICWs found")                                                    \
    X(FTDNATrees, "FTDNA_Trees.csv", "No FTDNA Trees found")                                                 \
    X(GedMatchRelatives, "GedMatch_Relatives.csv", "No GedMatch Relatives found")                            \
    X(GedMatchSegments, "GedMatch_Segments.csv", "No GedMatch Segments found")                               \
    X(GedMatchICWs, "GedMatch_ICWs.csv", "No GedMatch ICWs found")                                           \
    X(MyHeritageRelatives, "MyHeritage_Relatives.csv", "No MyHeritage Relatives found")                      \
    X(MyHeritageSegments, "MyHeritage_Segments.csv", "No MyHeritage Segments found")                         \
    X(MyHeritageICWs, "MyHeritage_ICWs.csv", "No MyHeritage ICWs found")                                     \
    X(MyHeritageTrees, "MyHeritage_Trees.csv", "No MyHeritage Trees found")                                  \
    X(OtherRelatives, "Other_Relatives.csv", "No Other Relatives found")                                     \
    X(OtherICWs, "Other_ICWs.csv", "No Other ICWs found")                                                    \
    X(OtherTrees, "Other_Trees.csv", "No Other Trees found")

namespace Exports {

#define VUZAZIR_EXPORT_RUN(item, file, nothingFound) bool item();
VUZAZIR_EXPORTS(VUZAZIR_EXPORT_RUN)
#undef VUZAZIR_EXPORT_RUN

enum class Id {
#define VUZAZIR_EXPORT_ID(item, file, nothingFound) item,
    VUZAZIR_EXPORTS(VUZAZIR_EXPORT_ID)
#undef VUZAZIR_EXPORT_ID
};

struct Export {
    const char* item;
    const char* file;
    const char* nothingFound;
    bool (*run)();
};

// All seventeen, in menu order (the order of Id).
inline constexpr Export kAll[] = {
#define VUZAZIR_EXPORT_ENTRY(item, file, nothingFound) {#item, file, nothingFound, &item},
    VUZAZIR_EXPORTS(VUZAZIR_EXPORT_ENTRY)
#undef VUZAZIR_EXPORT_ENTRY
};

constexpr const Export& Of(Id id) {
    return kAll[static_cast<int>(id)];
}

} // namespace Exports
