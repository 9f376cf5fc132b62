/*
 * Exercises asset bundles, which are zip archives with a manifest.json that names their assets.
 * Sample archives are built with testzip, opened from a file or from memory, and read by asset
 * name, directly or through a polled request. Damaged archives must end in BundleError, either
 * when the bundle is opened or when an asset is loaded. BundleCache is tested on top of this as a
 * store on disk keyed by address and version.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ZipMaker.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/Paths.h"

using engine::AssetType;
using engine::Bundle;
using engine::BundleCache;
using engine::BundleError;
namespace fs = std::filesystem;

namespace {
struct BundleTest : ::testing::Test {
    // Each test gets its own folder, so archives and cache files with equal names do not meet.
    engine::ScopedTempFolder dir{"bundle"};
};

// Runs f and requires a BundleError whose text contains part. Other exception types are not caught
// here and fail the calling test.
void ExpectBundleError(const std::function<void()>& f, const std::string& part) {
    try {
        f();
        ADD_FAILURE() << "no BundleError, expected one mentioning " << part;
    } catch (const BundleError& e) {
        EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
    }
}
}  // namespace

TEST_F(BundleTest, LoadsFromFileAndMemoryAndListsAssetsInManifestOrder) {
    testzip::Write(dir / "a.level", testzip::SampleBundle("episode1.level"));
    const auto fromFile = Bundle::LoadFromFile(dir / "a.level");
    const auto fromMemory = Bundle::LoadFromMemory(engine::BinaryArchive::ReadBytes(dir / "a.level"));
    // Both ways of opening must give the same bundle, so they go through the same checks.
    for (const auto& b : {fromFile, fromMemory}) {
        EXPECT_EQ(b->Name(), "episode1.level");
        EXPECT_EQ(b->GetAllAssetNames(), (std::vector<std::string>{"hello", "levels/resultitem/apple.prefab"}));
        const auto hello = b->LoadAsset("hello");
        EXPECT_EQ(hello.type, AssetType::Text);
        EXPECT_EQ(hello.Text(), "Hello, bundle");
        EXPECT_EQ(b->TypeOf("levels/resultitem/apple.prefab"), AssetType::Template);
        EXPECT_FALSE(b->Contains("texts/hello.txt")) << "entries are reached by asset name only";
        ExpectBundleError([&] { b->LoadAsset("nope"); }, "has no asset nope");
    }
}

TEST_F(BundleTest, AsyncLoadCompletesOnPollAndUnloadRunsReleaseHooks) {
    auto b = Bundle::LoadFromMemory(testzip::Bytes(dir / "z", testzip::SampleBundle()));
    auto ok = b->LoadAssetAsync("hello");
    auto missing = b->LoadAssetAsync("missing");
    // The request does no visible work until Poll, so it is still pending here.
    EXPECT_FALSE(ok->isDone());
    ok->Poll();
    missing->Poll();
    ASSERT_TRUE(ok->isDone());
    ASSERT_NE(ok->Asset(), nullptr);
    EXPECT_EQ(ok->Asset()->Text(), "Hello, bundle");
    // A failed request finishes with a null asset and an error text, whereas LoadAsset throws for
    // the same mistake.
    EXPECT_EQ(missing->Asset(), nullptr);
    EXPECT_FALSE(missing->Error().empty());

    int released = 0;
    b->OnUnload([&] { ++released; });
    // This request is created while the bundle is loaded but polled after Unload, so it has to end
    // without an asset.
    auto late = b->LoadAssetAsync("hello");
    b->Unload();
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(b->IsLoaded());
    late->Poll();
    EXPECT_EQ(late->Asset(), nullptr);
    ExpectBundleError([&] { b->LoadAsset("hello"); }, "unloaded");
}

TEST_F(BundleTest, DamagedArchivesAndManifestsGiveClearErrors) {
    const std::vector<uint8_t> good = testzip::Bytes(dir / "g", testzip::SampleBundle());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    auto zipOf = [&](const testzip::Entries& e) { return testzip::Bytes(dir / "c", e); };
    const Case cases[] = {
        {"empty", {}, "bundle"},
        {"not a zip",
         {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!',
          '!', '!', '!', '!', '!', '!', '!', '!', '!', '!', '!'},
         "bundle"},
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2), "bundle"},
        {"no manifest", zipOf({{"a.txt", "x"}}), "no manifest.json"},
        {"manifest not json", zipOf({{"manifest.json", "{oops"}}), "bad manifest"},
        {"no assets list", zipOf({{"manifest.json", "{}"}}), "bad manifest"},
        {"unknown type", zipOf({{"manifest.json", R"({"assets":[{"name":"a","type":"weird"}]})"}, {"a", ""}}),
         "unknown type weird"},
        {"missing entry", zipOf({{"manifest.json", R"({"assets":[{"name":"a","type":"text"}]})"}}),
         "missing from the archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectBundleError([&] { Bundle::LoadFromMemory(c.bytes); }, c.message);
        // The same bytes are tried again through a file. That path is held to a looser check, just
        // that the message mentions a bundle.
        engine::BinaryArchive::WriteBytes(dir / "bad.zip", c.bytes, true);
        ExpectBundleError([&] { Bundle::LoadFromFile(dir / "bad.zip"); }, "bundle");
    }
    ExpectBundleError([&] { Bundle::LoadFromFile(dir / "absent.zip"); }, "absent.zip");
}

TEST_F(BundleTest, CorruptedAssetDataFailsOnLoadAsset) {
    const std::string content(200, 'Q');
    // The entry is stored uncompressed, so its 200 letters appear as they are in the archive and
    // can be found by a search.
    auto bytes = testzip::Bytes(dir / "s",
                                {{"manifest.json", R"({"assets":[{"name":"q","type":"binary"}]})"}, {"q", content}},
                                /*store=*/true);
    auto it = std::search(bytes.begin(), bytes.end(), content.begin(), content.end());
    ASSERT_NE(it, bytes.end());
    // Changes one byte in the middle of the content and leaves the manifest alone. The bundle
    // therefore still opens, and the damage shows when the asset is read.
    it[100] = 'X';
    auto b = Bundle::LoadFromMemory(bytes);
    ExpectBundleError([&] { b->LoadAsset("q"); }, "cannot read q");
}

TEST_F(BundleTest, CacheKeysByAddressAndVersionAndDropsOldVersions) {
    BundleCache cache(dir / "cache");
    const std::string url = "https://cdn.example/episode4.level";
    const auto bytes = testzip::Bytes(dir / "b", testzip::SampleBundle("episode4.level"));
    EXPECT_FALSE(cache.IsCached(url, 1));
    EXPECT_EQ(cache.Load(url, 1), nullptr);
    cache.Store(url, 1, bytes);
    EXPECT_TRUE(cache.IsCached(url, 1));
    EXPECT_FALSE(cache.IsCached(url, 2));
    // The query string is part of the key, so this is a different address.
    EXPECT_FALSE(cache.IsCached(url + "?x", 1));
    EXPECT_EQ(cache.Load(url, 1)->Name(), "episode4.level");

    cache.Store(url, 2, bytes);
    EXPECT_TRUE(cache.IsCached(url, 2));
    EXPECT_FALSE(cache.IsCached(url, 1)) << "older version dropped";
    // A second cache object on the same folder finds the entry, so the record lives on disk and
    // not in the first object.
    EXPECT_TRUE(BundleCache(dir / "cache").IsCached(url, 2)) << "kept between runs";

    // A damaged cached file is reported and forgotten.
    engine::BinaryArchive::WriteBytes(cache.PathFor(url, 2), std::vector<uint8_t>{1, 2, 3}, true);
    // The first load of the damaged file throws and drops the entry, so a later lookup is a plain
    // miss.
    EXPECT_THROW(cache.Load(url, 2), BundleError);
    EXPECT_FALSE(cache.IsCached(url, 2));

    cache.Store("other", 1, bytes);
    cache.ClearAll();
    EXPECT_FALSE(cache.IsCached("other", 1));
}

TEST_F(BundleTest, RandomDamageGivesBundleErrorsOrReadableAssets) {
    const std::vector<uint8_t> good = testzip::Bytes(dir / "g", testzip::SampleBundle());
    std::mt19937 rng(99);
    int rejected = 0;
    for (int round = 0; round < 1500; ++round) {
        std::vector<uint8_t> bad = good;
        const int flips = 1 + static_cast<int>(rng() % 3);
        for (int f = 0; f < flips; ++f) bad[rng() % bad.size()] = static_cast<uint8_t>(rng());
        // About one round in four is also cut to a random shorter length, which may be zero.
        if (rng() % 4 == 0) bad.resize(rng() % bad.size());
        try {
            auto b = Bundle::LoadFromMemory(bad);
            // Opening alone is not enough: damage in an asset's data may surface only when that
            // asset is read.
            for (const auto& name : b->GetAllAssetNames()) b->LoadAsset(name);
        } catch (const BundleError&) {
            ++rejected;
        }
    }
    EXPECT_GT(rejected, 500);
}
