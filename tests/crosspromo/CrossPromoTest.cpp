// Cross-promotion against the reference back end in-process: the list, the installed filter, the
// banner files and their links, the rotation, the flipbook, tracking and the store page.
#include <set>

#include "tracking/TrackingFixture.h"

#include "core/OfflineData.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Log.h"
#include "engine/ui/UIGraphics.h"
#include "sdk/services/os/NativeOS.h"
#include "services/CrossPromo.h"

using namespace tracktest;
using Marrowick::CrossPromo;
using Marrowick::CrossPromoButton;
namespace fs = std::filesystem;

namespace {

const fs::path kArt = fs::path(MW_CONTENT_DIR) / "crosspromo";

class PromoPlatform : public boottest::FakePlatform {
public:
    // Tests fill this set before a fetch; the list filter then sees these bundle ids as installed.
    std::set<std::string> installed;
    bool IsAppInstalled(const std::string& id) override { return installed.count(id) > 0; }
};

// One entry of the served list. The links carry the bare key while campaignId carries "cp-" plus
// the key, so a test can tell them apart: the server's promo counters show the key, the store link
// and the tracked events show the campaign. "{base}" is written to the list as it stands, not
// resolved here.
nlohmann::json Game(const std::string& key, const std::string& name, const std::string& bundle,
                    const std::string& resolution = "128x128") {
    return {{"imageLink", "{base}promo/" + key + ".png"},
            {"clickedLink", "{base}promo/click/" + key},
            {"name", name},
            {"impressionLink", "{base}promo/impression/" + key},
            {"campaignId", "cp-" + key},
            {"bundleId", bundle},
            {"appId", bundle},
            {"resolution", resolution}};
}

// Runs CrossPromo against the tracking fixture's server, with a fake platform that decides what is
// installed and a fake OS layer that records opened URLs. The usual order in a test is Serve,
// Fetch, MakeButton, UpdateButton, then a look at the button, the data files and the server's
// counters.
class CrossPromoTest : public TrackingTest {
protected:
    void SetUp() override {
        TrackingTest::SetUp();
        platform = std::make_shared<PromoPlatform>();
        Quillfen::SDK::QuillfenSDK::SetPlatform(platform);
        auto os = std::make_unique<Quillfen::SDK::FakeNativeOS>();
        // The raw pointer is taken before ownership moves into NativeOS. It must not be used once
        // TearDown has replaced that instance.
        nativeOS = os.get();
        Quillfen::SDK::NativeOS::Set(std::move(os));
        fs::create_directories(server.Dir() / "promo");
        // Only these four banners exist on the server. Games with other keys, such as "missing" or
        // "gone", get a failed download unless the test writes the file itself.
        for (const char* key : {"pebble_post", "lantern_drift", "moss_mortar", "ink_isle"})
            fs::copy_file(kArt / "banners" / (std::string(key) + ".png"),
                          server.Dir() / "promo" / (std::string(key) + ".png"), fs::copy_options::overwrite_existing);
        promo()->SetEnableCP(true);
    }
    void TearDown() override {
        Quillfen::SDK::NativeOS::Set(nullptr);
        TrackingTest::TearDown();
    }
    CrossPromo* promo() { return CrossPromo::Instance(); }
    void Serve(const std::vector<nlohmann::json>& games) {
        servertest::WriteFile(server.Dir() / "crosspromo.json", nlohmann::json(games).dump());
    }
    // One fetch, to its end.
    void Fetch() {
        promo()->CheckCrossPromoLink(info);
        // IsChecking() turns false after a failed fetch as well as a good one, so callers must
        // check the outcome themselves. A failed ASSERT in this helper only leaves Fetch(); the
        // calling test runs on.
        ASSERT_TRUE(RunUntil([&] { return !promo()->IsChecking(); }, 10));
    }
    // Builds the smallest object tree a button needs: a picture and a label as children. The
    // references are set before Awake is called by hand, and the object is left inactive, so a new
    // button has shown nothing yet.
    CrossPromoButton* MakeButton(const std::string& name = "Promo") {
        auto* go = engine::GameObject::Create(name);
        auto* picture = engine::GameObject::Create("Picture", go->transform())->AddComponent<engine::RawImage>();
        auto* label = engine::GameObject::Create("Name", go->transform())->AddComponent<engine::Text>();
        auto* b = go->AddComponent<CrossPromoButton>();
        b->image = engine::Ref<engine::RawImage>(picture);
        b->GameName = engine::Ref<engine::Text>(label);
        b->Awake();
        go->SetActive(false);
        return b;
    }
    // Goes by hasContent, not by whether the object is active. The label may still hold an older
    // name when there is no content, so it is read only when there is some.
    std::string Shown(CrossPromoButton* b) { return b->hasContent ? b->GameName->GetText() : "<hidden>"; }
    // Counts the textures held by the list entries. A texture that a button keeps for itself is
    // not included.
    int HeldTextures() {
        int n = 0;
        for (const auto& d : promo()->cpData) n += d.texture != nullptr;
        return n;
    }
    nlohmann::json Stats() { return server.GetJson("/test/stats"); }
    // The file name depends on the index in the list, not on the game. After a new list arrives, a
    // file can therefore hold the picture of the game that had that index before.
    bool DataFile(int i) {
        return fs::exists(engine::Paths::PersistentDataPath() / "CrossPromoData" / CrossPromo::DataFileName(i));
    }

    std::shared_ptr<PromoPlatform> platform;
    Quillfen::SDK::FakeNativeOS* nativeOS = nullptr;
};

}  // namespace

TEST_F(CrossPromoTest, RotatesOverThreeGamesSkippingTheMissingBannerAndLeavingOutTheInstalledGame) {
    Serve({Game("pebble_post", "Pebble Post", "com.quillfen.pebblepost"),
           Game("ink_isle", "Ink & Isle", "com.quillfen.inkandisle"),
           Game("lantern_drift", "Lantern Drift", "com.quillfen.lanterndrift"),
           Game("missing", "Moss & Mortar", "com.quillfen.mossandmortar")});
    // Ink & Isle is dropped before indexes are given out, so the list becomes Pebble Post 0,
    // Lantern Drift 1 and the game without a banner 2.
    platform->installed = {"com.quillfen.inkandisle"};
    Manager().SetQFUID("qf-promo");
    Fetch();
    ASSERT_EQ(promo()->cpData.size(), 3u);
    EXPECT_TRUE(DataFile(0));
    EXPECT_TRUE(DataFile(1));
    EXPECT_FALSE(DataFile(2)) << "the banner that could not be had leaves no file";

    CrossPromoButton* button = MakeButton();
    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i) {
        promo()->UpdateButton(button);
        shown.push_back(Shown(button));
        // Two is the bound on textures held by the list at any point of the rotation, however
        // often the button is refilled.
        EXPECT_LE(HeldTextures(), 2) << i;
    }
    // Index 2 has no picture and is passed over, so five updates give 0, 1, 0, 1, 0. That makes
    // three impressions for Pebble Post and two for Lantern Drift, and leaves Pebble Post on the
    // button for the press below.
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Pebble Post", "Lantern Drift", "Pebble Post", "Lantern Drift", "Pebble Post"}));
    // Impressions: one cross-promotion event and one call of the game's own link each.
    ASSERT_TRUE(RunUntil([&] { return Stats()["promoImpressions"]["pebble_post"] == 3; }, 5)) << Stats().dump();
    EXPECT_EQ(Stats()["promoImpressions"]["lantern_drift"], 2);
    button->OnButtonPressed();
    ASSERT_EQ(nativeOS->urls.size(), 1u);
    // The "=" after campaign_id is encoded twice: "=" becomes "%3D", whose percent sign then
    // becomes "%25", giving "%253D".
    EXPECT_EQ(nativeOS->urls[0], "market://details?id=com.quillfen.pebblepost&referrer=campaign_id%253Dcp-pebble_post");
    ASSERT_TRUE(RunUntil([&] { return Stats()["promoClicks"]["pebble_post"] == 1; }, 5)) << Stats().dump();
    // The events wait in a queue first, so time is moved on before they are looked for in the
    // server's store. Six are expected: five impressions and one click.
    Step(10.5);
    ASSERT_TRUE(RunUntil([&] { return StoredNames("xpromo").size() == 6; }, 5))
        << ReadBack("xpromo").dump() << " queued " << Manager().XPromoQueue().size();
    const auto names = StoredNames("xpromo");
    EXPECT_EQ(std::count(names.begin(), names.end(), "impression_cross_promo"), 5);
    EXPECT_EQ(names.back(), "clicked_cross_promo");
    // Index 5 is the sixth and last event, the click. Its value is the campaign id with its "cp-"
    // prefix, not the key used in the links.
    EXPECT_EQ(ReadBack("xpromo")["events"][5]["value"], "cp-pebble_post");
}

TEST_F(CrossPromoTest, AGameIsShownOnlyWithThePictureThatCameFromItsOwnLink) {
    Serve({Game("pebble_post", "Pebble Post", "com.quillfen.pebblepost"),
           Game("lantern_drift", "Lantern Drift", "com.quillfen.lanterndrift"),
           Game("moss_mortar", "Moss & Mortar", "com.quillfen.mossandmortar")});
    // Leaves Pebble Post's picture in file 0, Lantern Drift's in file 1 and Moss & Mortar's in
    // file 2, which the second fetch then has to deal with.
    Fetch();
    ASSERT_TRUE(DataFile(0) && DataFile(1) && DataFile(2));
    // A new game comes first whose banner cannot be had; the second keeps a link but loses its picture.
    nlohmann::json fresh = Game("gone", "Gone Fishing", "com.quillfen.gonefishing");
    nlohmann::json noPicture = Game("lantern_drift", "Lantern Drift", "com.quillfen.lanterndrift");
    noPicture["imageLink"] = "";
    // Each index now meets a different case: 0 has a link that fails, 1 has a good link to another
    // picture than the one stored, and 2 has no link at all.
    Serve({fresh, Game("pebble_post", "Pebble Post", "com.quillfen.pebblepost"), noPicture});
    Fetch();
    EXPECT_FALSE(DataFile(2)) << "an empty link deletes the file of its index";
    EXPECT_TRUE(DataFile(0)) << "a failed download keeps the older file";

    CrossPromoButton* button = MakeButton();
    // With one showable game the rotation comes back to it each time, whatever index it starts
    // from.
    for (int i = 0; i < 3; ++i) {
        promo()->UpdateButton(button);
        EXPECT_EQ(Shown(button), "Pebble Post") << i << ": data.bin holds Pebble Post's picture, not Gone Fishing's";
        EXPECT_EQ(button->index, 1);
    }
    // File 0 exists but was stored for another link, so its presence alone must not give the entry
    // a texture.
    EXPECT_FALSE(promo()->HasTexture(0));
    EXPECT_FALSE(promo()->HasTexture(2));
}

// Two kinds of failure are told apart. An error status leaves the stored list in use, while a
// successful answer of the wrong shape removes both the stored list and the one in memory.
TEST_F(CrossPromoTest, AFailedFetchUsesTheStoredListAndAnUnreadableAnswerForgetsIt) {
    Serve({Game("pebble_post", "Pebble Post", "com.quillfen.pebblepost")});
    Fetch();
    ASSERT_TRUE(Quillfen::Utilities::OfflineData::ContainsKey(CrossPromo::PROMO_SAVE));
    CrossPromoButton* button = MakeButton();

    Fault("player/promo/fetch/v2", 500, 1);
    Fetch();
    promo()->UpdateButton(button);
    EXPECT_EQ(Shown(button), "Pebble Post") << "the stored list and its file";

    // Posted by hand because this fault needs a body: status 200 with a JSON object where the list
    // should be an array.
    server.PostJson("/test/hooks",
                    {{"fault", {{"path", "player/promo/fetch/v2"}, {"status", 200}, {"body", "{\"a\":1}"}}}});
    Fetch();
    EXPECT_FALSE(Quillfen::Utilities::OfflineData::ContainsKey(CrossPromo::PROMO_SAVE));
    EXPECT_TRUE(promo()->cpData.empty());
    promo()->UpdateButton(button);
    EXPECT_EQ(Shown(button), "<hidden>") << "no list and no default promotion";
}

TEST_F(CrossPromoTest, ANewListRefillsTheShownButtonsAndKeepsThePicturesTheyShow) {
    Serve({Game("pebble_post", "Pebble Post", "com.quillfen.pebblepost"),
           Game("lantern_drift", "Lantern Drift", "com.quillfen.lanterndrift"),
           Game("moss_mortar", "Moss & Mortar", "com.quillfen.mossandmortar")});
    Fetch();
    CrossPromoButton* menu = MakeButton("Menu");
    CrossPromoButton* popup = MakeButton("Popup");
    // Both buttons draw from one shared rotation, so the second gets the next game and not the
    // same one again.
    promo()->UpdateButton(menu);
    promo()->UpdateButton(popup);
    EXPECT_EQ(Shown(menu), "Pebble Post");
    EXPECT_EQ(Shown(popup), "Lantern Drift");
    // The rotation let go of Pebble Post's entry, but the menu's button still shows its picture.
    EXPECT_FALSE(promo()->HasTexture(0));
    promo()->UpdateButton(popup);
    EXPECT_EQ(Shown(popup), "Moss & Mortar");
    // The button has to keep its own hold on the texture. If it relied on the list entry, its
    // picture would be gone once the rotation moved past index 0.
    ASSERT_TRUE(menu->ShownTexture());
    EXPECT_EQ(menu->image->texture, menu->ShownTexture());
    EXPECT_GT(menu->ShownTexture()->Width(), 0);

    Serve({Game("lantern_drift", "Lantern Drift", "com.quillfen.lanterndrift")});
    // No UpdateButton call follows: the fetch itself has to refill both buttons. The popup stood
    // at index 2 of three games and the new list has only index 0.
    Fetch();
    EXPECT_EQ(promo()->cpData.size(), 1u);
    EXPECT_EQ(Shown(menu), "Lantern Drift");
    EXPECT_EQ(Shown(popup), "Lantern Drift");
    EXPECT_EQ(popup->index, 0) << "no index past the end of the shorter list";
    popup->OnButtonPressed();
    ASSERT_EQ(nativeOS->urls.size(), 1u);
    EXPECT_EQ(nativeOS->urls[0],
              "market://details?id=com.quillfen.lanterndrift&referrer=campaign_id%253Dcp-lantern_drift");
}

// A banner is a sheet of square cells, here 4 across and 2 down. The vector holds the scale of one
// cell (1/4, 1/2) and then its offset. Offsets count from the bottom, so the top row has y offset
// 0.5 and the lower row 0.
TEST_F(CrossPromoTest, TheFlipbookRunsLeftToRightFromTheTopRowAtTwentyFramesASecond) {
    Serve({Game("pebble_post", "Pebble Post", "com.quillfen.pebblepost")});
    Fetch();
    CrossPromoButton* button = MakeButton();
    promo()->UpdateButton(button);
    ASSERT_EQ(button->crossPromoCol, 4);
    ASSERT_EQ(button->crossPromoRow, 2);
    auto st = [&] { return button->FrameST(); };
    EXPECT_EQ(st(), (engine::Vector4{0.25f, 0.5f, 0.0f, 0.5f}));
    // One frame lasts 1/20 of a second, so each step of 0.05 moves on by exactly one cell.
    engine_->Step(0.05f);
    EXPECT_EQ(button->crossPromoFrame, 1);
    EXPECT_EQ(st(), (engine::Vector4{0.25f, 0.5f, 0.25f, 0.5f}));
    for (int i = 0; i < 3; ++i) engine_->Step(0.05f);
    EXPECT_EQ(button->crossPromoFrame, 4);
    EXPECT_EQ(st(), (engine::Vector4{0.25f, 0.5f, 0.0f, 0.0f})) << "the second row is the lower half";
    // Frame 4 plus four more steps would be 8, which is past the last cell, so the count wraps to
    // 0.
    for (int i = 0; i < 4; ++i) engine_->Step(0.05f);
    EXPECT_EQ(button->crossPromoFrame, 0);
    // The material has to carry the same vector as FrameST(), since the cell is picked when the
    // picture is drawn.
    auto* material = button->image->material.get();
    ASSERT_TRUE(material);
    EXPECT_EQ(material->GetVector("_Texture_ST"), st());
}

TEST_F(CrossPromoTest, CellSizesOutsideThePictureShowOneStillFrameAndHugePicturesAreRefused) {
    struct Case {
        const char* resolution;
        int cell;
    };
    // A 512 x 256 picture.
    const Case table[] = {{"128x128", 128}, {"256x256", 256}, {"", 256},  {"0x0", 0},
                          {"-64x64", 0},    {"257x257", 0},   {"1x1", 1}, {"abc", 256}};
    for (const auto& c : table) EXPECT_EQ(CrossPromo::CellSizeFor(c.resolution, 512, 256), c.cell) << c.resolution;

    // A banner whose header claims 16384 x 16384 pixels is never decoded.
    std::string png = servertest::kToken;  // any bytes after the header
    const unsigned char header[] = {0x89, 'P', 'N', 'G',  0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D',
                                    'R',  0,   0,   0x40, 0,    0,    0,    0x40, 0, 8, 6, 0,  0,   0};
    servertest::WriteFile(server.Dir() / "promo" / "huge.png",
                          std::string(reinterpret_cast<const char*>(header), sizeof header) + png);
    Serve({Game("huge", "Huge", "com.quillfen.huge"),
           Game("moss_mortar", "Moss & Mortar", "com.quillfen.mossandmortar", "0x0")});
    // Capturing begins before the fetch, so the refusal is seen whether it is logged during the
    // download or when the button is filled.
    engine::LogCapture log;
    Fetch();
    CrossPromoButton* button = MakeButton();
    promo()->UpdateButton(button);
    EXPECT_TRUE(log.Contains("16384 x 16384 picture is too large"));
    EXPECT_EQ(Shown(button), "Moss & Mortar");
    // The size "0x0" gives cell 0, which means one column and the whole picture: scale 1, 1 and
    // offset 0, 0.
    EXPECT_EQ(button->crossPromoCol, 1);
    EXPECT_EQ(button->FrameST(), (engine::Vector4{1, 1, 0, 0}));
    // At twenty frames a second this step would move a flipbook on by four frames; a still picture
    // stays at 0.
    engine_->Step(0.2f);
    EXPECT_EQ(button->crossPromoFrame, 0);
}

TEST_F(CrossPromoTest, OnlyAbsoluteWebLinksAndPackageNamesAreUsed) {
    const std::pair<const char*, bool> links[] = {{"https://example.com/a.png", true},
                                                  {"http://127.0.0.1:8080/promo/x", true},
                                                  {"HTTPS://EXAMPLE.COM/", true},
                                                  {"file:///etc/passwd", false},
                                                  {"/etc/passwd", false},
                                                  {"ftp://example.com/a", false},
                                                  {"http://", false},
                                                  {"javascript:alert(1)", false},
                                                  {"http://user@host/x", false},
                                                  {"http://host/a b", false}};
    // The scheme is compared without regard to case and must be http or https. A host is required,
    // and user names and spaces are refused.
    for (auto [link, ok] : links) EXPECT_EQ(CrossPromo::IsAcceptedLink(link), ok) << link;
    const std::pair<const char*, bool> ids[] = {{"com.quillfen.pebblepost", true},
                                                {"a.b", true},
                                                {"com.x&referrer=evil", false},
                                                {"nodots", false},
                                                {"com..x", false},
                                                {"1com.x", false}};
    // A name needs at least two parts joined by dots, none of them empty or starting with a digit.
    // Characters such as "&" are refused, as they would add parameters to the store link.
    for (auto [id, ok] : ids) EXPECT_EQ(CrossPromo::IsPackageName(id), ok) << id;

    Quillfen::SDK::CrossPromoResponse game;
    game.bundleId = "com.quillfen.pebblepost";
    // Without a campaign id the link has no referrer at all.
    EXPECT_EQ(CrossPromo::StoreLink(game), "market://details?id=com.quillfen.pebblepost");
    game.campaignId = "spring&utm_source=x";
    // The "&" and "=" inside the campaign id are encoded as "%26" and "%3D", so they stay part of
    // its value and do not start a new parameter of the store link.
    EXPECT_EQ(CrossPromo::StoreLink(game),
              "market://details?id=com.quillfen.pebblepost&referrer=campaign_id%253Dspring%26utm_source%3Dx");

    // A list naming a local file as its picture and its links: nothing is read or called.
    const fs::path local = kArt / "banners" / "pebble_post.png";
    nlohmann::json sneaky = Game("pebble_post", "Pebble Post", "com.quillfen.pebblepost");
    sneaky["imageLink"] = "file://" + local.string();
    sneaky["impressionLink"] = local.string();
    // The two entries fail at different points: the first stays in the list but never gets a
    // picture, the second is dropped from the list.
    Serve({sneaky, Game("x", "Bad", "com.x&referrer=evil")});
    Fetch();
    EXPECT_EQ(promo()->cpData.size(), 1u) << "the game without a package name is left out";
    EXPECT_FALSE(DataFile(0));
    CrossPromoButton* button = MakeButton();
    promo()->UpdateButton(button);
    EXPECT_EQ(Shown(button), "<hidden>");
}

TEST_F(CrossPromoTest, TheDefaultPromotionShowsWithoutAListAndIsNeverTracked) {
    WritePackaged("cp_def.bin", R"({"name":"Ink & Isle","bundleId":"com.quillfen.inkandisle","resolution":"128x128"})");
    std::ifstream in(kArt / "banners" / "ink_isle.png", std::ios::binary);
    WritePackaged("cp_def_img.bin", std::string(std::istreambuf_iterator<char>(in), {}));
    bool loaded = false;
    // The pointers are parameters and not captures because a coroutine copies its parameters into
    // its own frame, while captures stay in the lambda object. The flag they point to must outlive
    // the routine.
    auto load = [](CrossPromo* cp, bool* done) -> engine::Routine {
        co_await cp->LoadDefaultData();
        *done = true;
    };
    promo()->StartRoutine(load(promo(), &loaded));
    ASSERT_TRUE(RunUntil([&] { return loaded; }, 5));
    ASSERT_TRUE(promo()->HasDefaultCrossPromo());
    CrossPromoButton* button = MakeButton();
    promo()->UpdateButton(button);
    // Index -1 stands for the default promotion, which has no place in the list.
    EXPECT_EQ(button->index, -1);
    EXPECT_EQ(Shown(button), "Ink & Isle");
    EXPECT_EQ(button->crossPromoCol * button->crossPromoRow, 8);
    button->OnButtonPressed();
    EXPECT_EQ(nativeOS->urls, std::vector<std::string>{"market://details?id=com.quillfen.inkandisle"});
    // Both the showing and the press above would have queued an event for a game from the list.
    EXPECT_TRUE(Manager().XPromoQueue().empty());

    promo()->SetEnableCP(false);
    EXPECT_EQ(Shown(button), "<hidden>") << "switched off, the shown button hides";
}

TEST_F(CrossPromoTest, TheBackEndServesOnlyPlainBannerNamesAndCountsLinksPerCampaign) {
    // Lies one folder above promo, so the paths with ".." point at a file that exists. A 404 for
    // them then means the name was refused, not merely that nothing was found.
    servertest::WriteFile(server.Dir() / "secret.txt", "not a banner");
    httplib::Client c = server.Client();
    for (const char* path : {"/promo/..%2Fsecret.txt", "/promo/../secret.txt", "/promo/.hidden", "/promo/",
                             "/promo/click/", "/promo/click/a%2Fb", "/promo/nothere.png"}) {
        auto r = c.Get(path);
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, 404) << path;
    }
    auto banner = c.Get("/promo/pebble_post.png");
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->status, 200);
    EXPECT_EQ(banner->get_header_value("Content-Type"), "image/png");
    for (int i = 0; i < 3; ++i) ASSERT_EQ(c.Get("/promo/impression/cp-a")->status, 200);
    ASSERT_EQ(c.Get("/promo/click/cp-b")->status, 200);
    const nlohmann::json s = Stats();
    EXPECT_EQ(s["promoImpressions"]["cp-a"], 3);
    EXPECT_EQ(s["promoClicks"]["cp-b"], 1);
    // The refused and missing names above must not count; only the one banner that was served
    // does.
    EXPECT_EQ(s["promoBanners"]["pebble_post.png"], 1);
    // Without the token nothing is answered.
    httplib::Client anonymous("127.0.0.1", std::stoi(server.Base().substr(server.Base().rfind(':') + 1)));
    // This client is built from the port after the last colon of the base address and sends no
    // token. It asks for a banner that exists, so 401 comes from the missing token and not from
    // the path.
    EXPECT_EQ(anonymous.Get("/promo/pebble_post.png")->status, 401);
}
