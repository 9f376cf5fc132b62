/*
 * Runs the built mw_pack tool over episodes 1 to 3 into a temporary folder and compares the result
 * byte for byte with the committed bundles. This holds only while the packer gives identical bytes
 * for identical content.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/Bundle.h"
#include "engine/platform/Paths.h"

namespace fs = std::filesystem;

namespace {
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

// The committed packaged bundles are what the packer makes of today's content.
TEST(PackagedContent, CommittedBundlesMatchTheContent) {
    const fs::path tool = fs::path(MW_BINARY_DIR) / "tools" / "bundles" / "mw_pack";
    ASSERT_TRUE(fs::exists(tool));
    engine::ScopedTempFolder out;
    const std::string cmd = tool.string() + " bundles --content " + MW_CONTENT_DIR + " --from 1 --to 3 --out " +
                            out.Path().string() + " >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const fs::path packaged = fs::path(MW_ASSETS_DIR) / "StreamingAssets";
    for (const char* name :
         {"episode1.level", "episode1.scene", "episode2.level", "episode2.scene", "episode3.level", "episode3.scene"}) {
        EXPECT_EQ(Bytes(out / name), Bytes(packaged / name)) << name << ": run tools/bundles/pack_content.sh";
        // Equal bytes show only that both copies agree; loading also shows that the committed one
        // can be opened.
        EXPECT_NO_THROW(engine::Bundle::LoadFromFile(packaged / name)) << name;
    }
}
