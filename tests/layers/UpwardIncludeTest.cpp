// The linker refuses a call from a lower layer into a higher one, but not an include whose types or
// inline code need nothing from the higher library; this reads the sources to catch those.
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One scanned layer and the layers above it; a folder with no rule, such as ui, is never scanned.
struct LayerRule {
    std::string layer;              // a folder of src/
    std::vector<std::string> above; // folders of src/ it must not include from
};

// Each layer lists every layer above it, not only the next one, so platform including ui is caught
// directly rather than through core.
const std::vector<LayerRule> layerRules = {
    {"platform", {"core", "export", "ui"}},
    {"core", {"export", "ui"}},
    {"export", {"ui"}},
};

// One finding: the file as the directory walk named it, its line counted from 1, and that line's
// full text for the failure message.
struct UpwardInclude {
    fs::path file;
    int line;
    std::string text;
};

// Both paths are normalized lexically, so ".." resolves without touching the disk:
// src/core/../ui/Main.h gives "ui/Main.h" and so "ui"; a path outside srcRoot starts with "..",
// which matches no folder.
std::string topFolder(const fs::path& srcRoot, const fs::path& path) {
    const fs::path relative = path.lexically_normal().lexically_relative(srcRoot.lexically_normal());
    return relative.empty() ? std::string() : relative.begin()->string();
}

// A name counts by the folder it starts with, as a reader (or grep) sees it, and for a quoted name
// also by where the compiler looks first, next to the including file, so that "../ui/x.h" counts too.
bool reachesAny(const fs::path& srcRoot, const fs::path& includer, bool quoted, const std::string& name,
                const std::vector<std::string>& folders) {
    // An angle-bracket name is judged from srcRoot alone; "../ui/Main.h" from srcRoot starts with
    // "..", but beside src/core/App.cpp it resolves into ui.
    std::vector<fs::path> targets{srcRoot / name};
    if (quoted)
        targets.push_back(includer.parent_path() / name);
    return std::any_of(targets.begin(), targets.end(), [&](const fs::path& target) {
        return std::find(folders.begin(), folders.end(), topFolder(srcRoot, target)) != folders.end();
    });
}

std::vector<UpwardInclude> upwardIncludes(const fs::path& srcRoot, const LayerRule& rule) {
    // Group 1 is the opener and group 2 the name; the closer accepts either sign, and spaces may
    // follow "#", as in "#  include <ui/Main.h>".
    static const QRegularExpression include(R"(#\s*include\s*([<"])([^">]*)[">])");
    std::vector<UpwardInclude> found;
    // The walk throws if the layer folder is missing, so both tests check or create every layer
    // folder first.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(srcRoot / rule.layer)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            for (const QRegularExpressionMatch& m : include.globalMatch(QString::fromStdString(text))) {
                if (reachesAny(srcRoot, entry.path(), m.captured(1) == "\"", m.captured(2).toStdString(),
                               rule.above)) {
                    found.push_back({entry.path(), line, text});
                    // One finding per line, however many includes the line holds.
                    break;
                }
            }
        }
    }
    return found;
}

std::vector<UpwardInclude> allUpwardIncludes(const fs::path& srcRoot) {
    std::vector<UpwardInclude> found;
    for (const LayerRule& rule : layerRules) {
        const std::vector<UpwardInclude> inLayer = upwardIncludes(srcRoot, rule);
        found.insert(found.end(), inLayer.begin(), inLayer.end());
    }
    return found;
}

} // namespace

TEST(LayerIncludes, NoFileIncludesFromALayerAboveIt) {
    const fs::path srcRoot = VUZAZIR_SOURCE_DIR;
    for (const LayerRule& rule : layerRules)
        ASSERT_TRUE(fs::is_directory(srcRoot / rule.layer)) << (srcRoot / rule.layer) << " is missing";
    // Each finding is reported at its own file and line, and the loop goes on so every finding is
    // listed.
    for (const UpwardInclude& found : allUpwardIncludes(srcRoot))
        ADD_FAILURE_AT(found.file.string().c_str(), found.line)
            << "includes from a layer above its own: " << found.text;
}

TEST(LayerIncludes, PlantedIncludesAreFoundWithTheirFileAndLine) {
    struct Case {
        const char* file;
        const char* include;
        bool upward;
    };
    // The false cases cover same-layer and lower-layer includes, a sibling "../ExportRun.h" that
    // stays inside export, and <QString>, whose top folder "QString" matches no layer.
    const Case cases[] = {
        {"core/App.cpp", "#include \"ui/Main.h\"", true},
        {"core/App.h", "#  include <ui/Main.h>", true},
        {"core/App.cpp", "#include \"../ui/Main.h\"", true},
        {"core/App.cpp", "#include \"export/Exports.h\"", true},
        {"core/Utilities.h", "#include \"../export/trees/ParentWalk.h\"", true},
        {"export/trees/Ancestor.cpp", "#include \"ui/Main.h\"", true},
        {"export/matches/Match.cpp", "#include \"../../ui/MainMenuBar.h\"", true},
        {"platform/Database.cpp", "#include \"core/App.h\"", true},
        {"platform/Database.h", "#include \"export/Exports.h\"", true},
        {"platform/Database.cpp", "#include \"ui/Main.h\"", true},
        {"platform/Database.cpp", "#include \"../core/App.h\"", true},
        {"platform/Database.cpp", "#include \"platform/FileRef.h\"", false},
        {"platform/Database.cpp", "#include \"FileRef.h\"", false},
        {"core/App.cpp", "#include \"platform/Database.h\"", false},
        {"export/ExportRun.cpp", "#include \"core/App.h\"", false},
        {"export/matches/Match.cpp", "#include \"../ExportRun.h\"", false},
        {"core/App.cpp", "#include <QString>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.include);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const fs::path srcRoot = fs::path(dir.path().toStdString()) / "src";
        // Every layer folder exists in each fresh tree, since the scan walks the folder of each
        // rule.
        for (const char* layer : {"platform", "core", "export", "ui"})
            fs::create_directories(srcRoot / layer);
        const fs::path file = srcRoot / c.file;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "// planted\n\n" << c.include << "\n";

        const std::vector<UpwardInclude> found = allUpwardIncludes(srcRoot);
        if (!c.upward) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        EXPECT_EQ(found.size(), 1u);
        // Skips the element checks when the count is wrong, so found[0] is never read from an
        // empty list.
        if (found.size() != 1u)
            continue;
        EXPECT_EQ(found[0].file, file);
        EXPECT_EQ(found[0].line, 3);
        EXPECT_EQ(found[0].text, c.include);
    }
}
