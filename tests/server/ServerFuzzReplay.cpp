// Replays the committed corpus of the request fuzz target (and its crash
// reproducers) through the same entry in the normal build.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "ServerFuzz.h"

namespace fs = std::filesystem;

TEST(ServerFuzzReplay, CorpusAndReproducersStayClean) {
    const fs::path root = fs::path(MW_SOURCE_DIR) / "tests" / "fuzz";
    std::vector<fs::path> inputs;
    for (const char* folder : {"corpus/server_request", "crashes/server_request"}) {
        std::error_code ec;
        for (fs::directory_iterator it(root / folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file()) inputs.push_back(it->path());
    }
    std::sort(inputs.begin(), inputs.end());
    ASSERT_GE(inputs.size(), 10u) << "no seed corpus";
    for (const fs::path& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(serverfuzz::FuzzRequest({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}), "") << p;
    }
}
