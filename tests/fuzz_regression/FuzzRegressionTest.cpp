// Replays the committed fuzz corpus and crash reproducers (tests/fuzz/corpus/<target>,
// tests/fuzz/crashes/<target>) through the fuzz entry points, in the normal build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "fuzz/FuzzTargets.h"

namespace fs = std::filesystem;

namespace {

// A directory that is missing or can't be read gives an empty or shorter list, since the
// error_code overloads report through ec instead of throwing. Directory order is unspecified, so
// the sort keeps the replay order the same between runs.
std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzReplay : public ::testing::TestWithParam<fuzz::Target> {
protected:
    // Runs once before the whole set of targets, not once per target.
    static void SetUpTestSuite() { fuzz::Quiet(); }
    static void TearDownTestSuite() {
        engine::Log::SetSink(nullptr);
        engine::SetCoreLogSink(nullptr);
    }
};

// The corpus folder must hold at least one file, so a misnamed target can't pass by replaying
// nothing; the crashes folder may be absent. EXPECT lets the remaining inputs run after one fails.
TEST_P(FuzzReplay, CorpusAndReproducersStayClean) {
    const fs::path root = fs::path(MW_SOURCE_DIR) / "tests" / "fuzz";
    const std::vector<fs::path> corpus = FilesIn(root / "corpus" / GetParam().name);
    ASSERT_FALSE(corpus.empty()) << "no seed corpus for " << GetParam().name;
    std::vector<fs::path> inputs = corpus;
    for (const fs::path& p : FilesIn(root / "crashes" / GetParam().name)) inputs.push_back(p);
    for (const fs::path& p : inputs) {
        const std::vector<uint8_t> bytes = engine::BinaryArchive::ReadBytes(p);
        EXPECT_EQ(GetParam().entry(bytes), "") << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(fuzz::kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
