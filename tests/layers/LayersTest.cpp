/*
 * Checks the include order of the source folders twice over: once on the real tree and once on
 * small trees made up in memory. Both tests turn a document's text into a layering with
 * ReadLayering, hand it to Check with a list of files, and look at the fault lines that come back.
 * The first test fills that list by walking the disk, so it fails when someone adds an upward
 * include. The second pins the exact wording and order of the faults, so a change in the checker
 * shows up there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "layers/LayerCheck.h"

namespace fs = std::filesystem;
using layers::Check;
using layers::Layering;
using layers::SourceFile;

namespace {

// A file that cannot be opened gives an empty string, not an error, so a missing document shows up
// at the size check on the order below.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

}  // namespace

// The repository as it stands keeps the order written in docs/LAYERS.md.
TEST(Layers, NoIncludeGoesUpTheOrderOfDocsLayers) {
    const fs::path root = MW_SOURCE_DIR;
    const Layering layering = layers::ReadLayering(Read(root / "docs" / "LAYERS.md"));
    // Stops here because Check against an empty order would bury the real cause under other
    // faults.
    ASSERT_GE(layering.order.size(), 3u) << "no ```layers block in docs/LAYERS.md";
    std::vector<SourceFile> files;
    for (const char* top : {"engine", "sdk", "src"}) {
        for (const auto& e : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".in")) continue;
            // Paths are made relative to the root and written with forward slashes on every
            // platform, since the folder is read from prefixes such as "src/ui/".
            files.push_back({fs::relative(e.path(), root).generic_string(), Read(e.path())});
        }
    }
    // Guards against a walk that found next to nothing, where a lack of faults would mean little.
    ASSERT_GT(files.size(), 100u);
    const auto faults = Check(layering, files);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// The checker itself on small trees: order engine < core < ui < levels.
TEST(Layers, CheckerFindsWhatBreaksTheOrder) {
    const std::string doc =
        "# x\n```layers\nengine\ncore\nui\nlevels\n```\ntext\n```layers-allow\nsrc/core/Old.cpp -> ui/Menu.h\n```\n";
    const Layering layering = layers::ReadLayering(doc);
    ASSERT_EQ(layering.order, (std::vector<std::string>{"engine", "core", "ui", "levels"}));

    struct Case {
        const char* name;
        std::vector<SourceFile> files;
        std::vector<std::string> faults;
    };
    // Its include is the one on the allow-list. Cases about something else carry this file along,
    // because an allow-list entry that matches nothing is a fault of its own.
    const SourceFile allowed{"src/core/Old.cpp", "#include \"ui/Menu.h\"\n"};
    const std::vector<Case> cases = {
        {"down, beside and sideways into a sub-folder are fine",
         {allowed,
          {"src/ui/widgets/B.cpp",
           "#include \"ui/widgets/B.h\"\n#include \"core/Log.h\"\n#include \"engine/x.h\"\n#include \"B2.h\"\n"
           "#include <levels/Angle.h>\n"},
          {"src/levels/story/C.h", "#include \"ui/Menu.h\"\n#include \"../Level.h\"\n"}},
         {}},
        {"an upward include is named with its line",
         {allowed, {"src/ui/Menu.cpp", "#include \"ui/Menu.h\"\n  #  include \"levels/Level.h\"\n"}},
         {"src/ui/Menu.cpp:2 -> levels/Level.h (ui is below levels)"}},
        {"the engine includes no game folder",
         {allowed, {"engine/core/Object.cpp", "#include \"core/Log.h\"\n"}},
         {"engine/core/Object.cpp:1 -> core/Log.h (engine is below core)"}},
        {"a relative include is resolved from the including file",
         {allowed, {"src/core/A.cpp", "#include \"../levels/L.h\"\n"}},
         {"src/core/A.cpp:1 -> levels/L.h (core is below levels)"}},
        {"the allow-list covers its own entry only",
         {{"src/core/Old.cpp", "#include \"ui/Menu.h\"\n#include \"ui/Other.h\"\n"}},
         {"src/core/Old.cpp:2 -> ui/Other.h (core is below ui)"}},
        {"an allow-list entry nothing matches is reported",
         {{"src/core/Old.cpp", "#include \"core/Log.h\"\n"}},
         {"allowed but not found: src/core/Old.cpp -> ui/Menu.h"}},
        {"a folder the order does not name is reported",
         {allowed, {"src/social/S.cpp", "#include \"core/Log.h\"\n"}},
         {"src/social/S.cpp: folder 'social' is not in the order"}},
    };
    // The lists are compared whole, so an extra fault fails a case just as a missing one does.
    for (const Case& c : cases) EXPECT_EQ(Check(layering, c.files), c.faults) << c.name;
}
