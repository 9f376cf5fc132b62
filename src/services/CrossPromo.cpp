/*
 * Fetches the list of promoted games, keeps their banners on disk and shows them in turn on the
 * tracked buttons. CheckCrossPromoLink starts one routine that takes the list from the server or
 * the saved copy, filters it, replaces cpData and downloads the pictures. UpdateButton then picks
 * an entry, lets the button fill itself by index and preloads the next one. That routine and the
 * rotation share cpData and its two indices; index -1 stands for the default game. A button
 * remembers the generation of the list it was filled from, because its index means nothing in a
 * later list.
 */
#include "services/CrossPromo.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>

#include "core/GameInfo.h"
#include "core/Logger.h"
#include "core/OfflineData.h"
#include "core/StreamingAssets.h"
#include "core/Utils.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Shader.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/UIGraphics.h"
#include "services/DeviceInfo.h"
#include "services/QuillfenSDK.h"
#include "services/Requests.h"
#include "services/TrackingManager.h"
#include "sdk/services/os/NativeOS.h"

namespace Marrowick {

using Quillfen::SDK::CrossPromoResponse;
using Quillfen::SDK::QuillfenSDK;
using Quillfen::SDK::ResponseKind;
using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;
using FileUtils = Quillfen::Utilities::Utils;
using RequestUtils = Quillfen::SDK::Utils;
namespace fs = std::filesystem;

namespace {

// Keeps at most `limit` bytes; more stops the download.
class CappedBuffer : public engine::DownloadHandlerBuffer {
public:
    explicit CappedBuffer(size_t limit) : limit_(limit) {}
    void ReceiveContentLength(int64_t length) override {
        DownloadHandler::ReceiveContentLength(length);
        // A declared length over the limit fails the download early. ReceiveData still counts the
        // real bytes, because the declared length may be absent or wrong.
        if (length > static_cast<int64_t>(limit_))
            Fail("the picture is larger than " + std::to_string(limit_) + " bytes");
    }
    bool ReceiveData(std::span<const uint8_t> block) override {
        // The sum is tested before the block is stored, so data_ stays within limit_: with a limit
        // of 2097152 and 2097000 bytes held, a block of 152 fits and one of 153 is refused.
        if (Failed() || data_.size() + block.size() > limit_) {
            // A failure already reported by ReceiveContentLength keeps its own message.
            if (!Failed()) Fail("the picture is larger than " + std::to_string(limit_) + " bytes");
            return false;
        }
        return DownloadHandlerBuffer::ReceiveData(block);
    }

private:
    size_t limit_;
};

fs::path PromoFolder() { return engine::Paths::PersistentDataPath() / CrossPromo::PROMO_DIR; }

// Returns up to limit + 1 bytes, so a result longer than limit tells the caller that the file is
// too big without reading all of it. A file that cannot be opened gives an empty string, the same
// as an empty file.
std::string ReadSmall(const fs::path& path, size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string text(limit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(limit + 1));
    // A file shorter than the request puts the stream in a failed state, but gcount() still holds
    // the number of bytes read, so the string is cut to the real content.
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

// The error_code overloads keep a failed removal from throwing, and a file that does not exist is
// no error, so this may be called for slots that were never filled.
void RemoveFiles(int index) {
    std::error_code ec;
    fs::remove(PromoFolder() / CrossPromo::DataFileName(index), ec);
    fs::remove(PromoFolder() / CrossPromo::LinkFileName(index), ec);
}

// Joins bytes with the most significant first: 0x01 0x02 gives 258. The caller must make sure that
// at + bytes lies inside b, and bytes may be at most 4 to fit the result.
uint32_t BigEndian(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + i];
    return v;
}

}  // namespace

void CrossPromoData::Dispose() { texture.reset(); }

// ----- rules -----

bool CrossPromo::IsAcceptedLink(std::string_view url) {
    // This test has to come first, since the host search below relies on "://" being present.
    if (!RequestUtils::IsWebAddress(url)) return false;
    // Only 0x21 to 0x7e pass, so spaces, control characters and non-ASCII bytes must arrive
    // percent-encoded or the link is refused.
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f) return false;
    const size_t start = url.find("://") + 3;
    const size_t end = url.find_first_of("/?#", start);
    const std::string_view host = url.substr(start, end == std::string_view::npos ? url.size() - start : end - start);
    // An '@' before the first '/', '?' or '#' separates user data from the host, so the text in
    // front of it could pass for the host that is contacted. Later in the link an '@' is allowed.
    return !host.empty() && host.find('@') == std::string_view::npos;
}

// At least two parts joined by dots are needed, each beginning with a letter: "com.game_2" passes,
// while "game", "com..game" and "com.2game" do not. The length is tested first, so long input
// never reaches the regex.
bool CrossPromo::IsPackageName(std::string_view bundleId) {
    static const std::regex pattern("[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)+");
    return bundleId.size() <= 150 && std::regex_match(bundleId.begin(), bundleId.end(), pattern);
}

// One decoding turns "%253D" into "%3D" and a second into "=". The bundle id goes in unescaped, so
// it must have passed IsPackageName, as OpenStore makes sure.
std::string CrossPromo::StoreLink(const CrossPromoResponse& game) {
    if (game.campaignId.empty()) return "market://details?id=" + game.bundleId;
    return "market://details?id=" + game.bundleId + "&referrer=campaign_id%253D" +
           RequestUtils::EscapeQueryValue(game.campaignId);
}

// Returns 0 when no cell fits, which UpdateCrossPromoImageInfo turns into one still frame. For a
// 1024 x 512 picture, "256x256" gives 256, "600x600" gives 0 because it exceeds the smaller edge,
// and an empty or unreadable text falls back to 256.
int CrossPromo::CellSizeFor(std::string_view resolution, int width, int height) {
    const int edge = std::min(width, height);
    if (edge <= 0) return 0;
    int cell = DEFAULT_CELL_SIZE;
    if (!resolution.empty()) {
        // Without an 'x', find returns npos and substr keeps the whole text, so "128" works like
        // "128x128".
        const std::string first(resolution.substr(0, resolution.find('x')));
        // The default is set again so that the result does not depend on what a failed parse
        // leaves in cell.
        if (!FileUtils::TryParseInt(first, cell)) cell = DEFAULT_CELL_SIZE;
    }
    return cell >= 1 && cell <= edge ? cell : 0;
}

// Reading only the header lets DecodeBanner refuse an oversized picture before memory is spent on
// its pixels. When this returns false, width and height are left as they were.
bool CrossPromo::ImageSize(const std::vector<uint8_t>& b, int& width, int& height) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    // The 24 bytes cover the signature (8), the chunk length and the name IHDR (8), then the width
    // at 16 and the height at 20, four bytes each.
    if (b.size() >= 24 && std::equal(png, png + 8, b.begin()) && std::equal(b.begin() + 12, b.begin() + 16, "IHDR")) {
        // These fields are 32 bits wide. The cap of 2^30 keeps a huge value from turning negative
        // as an int, and it is still far above MAX_IMAGE_EDGE, so the picture is refused later.
        width = static_cast<int>(std::min<uint32_t>(BigEndian(b, 16, 4), 1u << 30));
        height = static_cast<int>(std::min<uint32_t>(BigEndian(b, 20, 4), 1u << 30));
        return true;
    }
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    // JPEG: walk the segments to the first frame header.
    size_t at = 2;
    // A frame header is read up to at + 8, so this bound keeps the reads below inside the buffer.
    while (at + 9 < b.size()) {
        if (b[at] != 0xFF) return false;
        const uint8_t marker = b[at + 1];
        // Several 0xFF bytes may stand before a marker as fill. Moving on by one byte lets the
        // last of them act as the marker's prefix.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const size_t length = BigEndian(b, at + 2, 2);
        // C4, C8 and CC lie in the same range but are not frame headers (Huffman tables, a
        // reserved code, arithmetic coding conditions), so their bytes hold no picture size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The marker (2 bytes), the length (2) and the sample precision (1) come first, and
            // then the height stands before the width.
            height = static_cast<int>(BigEndian(b, at + 5, 2));
            width = static_cast<int>(BigEndian(b, at + 7, 2));
            return true;
        }
        // The length counts its own two bytes but not the marker, so less than 2 is malformed. A
        // segment at 2 with length 16 moves the walk on to 20.
        if (length < 2) return false;
        at += 2 + length;
    }
    return false;
}

// Index 0 carries no number, which gives data.bin, data1.bin, data2.bin and so on. LinkFileName
// has to number the same way, since that is what pairs a picture with its link.
std::string CrossPromo::DataFileName(int index) {
    return std::string(PROMO_DATA_NAME) + (index == 0 ? "" : std::to_string(index)) + PROMO_DATA_EXT;
}
std::string CrossPromo::LinkFileName(int index) {
    return std::string(PROMO_DATA_NAME) + (index == 0 ? "" : std::to_string(index)) + PROMO_LINK_EXT;
}

// ----- state -----

void CrossPromo::SetEnableCP(bool enable) {
    const bool changed = isEnableCP != enable;
    isEnableCP = enable;
    // Switching off hides the tracked buttons, and Hide untracks them. Switching on again
    // therefore does not reach those buttons; they need their own UpdateButton call.
    if (changed) RefillButtons();
}

bool CrossPromo::HasDefaultCrossPromo() const { return defaultData.texture && !defaultData.response.bundleId.empty(); }

// An index outside the list is false here, while the getters below move it to the nearest entry.
bool CrossPromo::HasTexture(int index) const {
    if (index == -1) return static_cast<bool>(defaultData.texture);
    return index >= 0 && index < static_cast<int>(cpData.size()) && cpData[index].texture;
}

// With 3 entries, 7 becomes 2 and -5 becomes 0. An empty list also gives 0, which is no valid
// element then, so callers test cpData.empty() first.
int CrossPromo::Clamp(int index) const {
    return std::clamp(index, 0, std::max(0, static_cast<int>(cpData.size()) - 1));
}

std::shared_ptr<engine::Texture2D> CrossPromo::GetTexture(int index) const {
    if (index == -1) return defaultData.texture;
    return cpData.empty() ? nullptr : cpData[Clamp(index)].texture;
}

std::string CrossPromo::GetGameName(int index) const {
    if (index == -1) return defaultData.response.name;
    return cpData.empty() ? std::string() : cpData[Clamp(index)].response.name;
}

engine::Vector2 CrossPromo::GetGridSize(int index) const {
    if (index == -1) return defaultData.gridSize;
    return cpData.empty() ? engine::Vector2{0, 0} : cpData[Clamp(index)].gridSize;
}

void CrossPromo::Track(CrossPromoButton* button) {
    // Removing first keeps one entry per button however often SetContent runs, and Untrack also
    // drops references that have become empty.
    Untrack(button);
    buttons_.emplace_back(button);
}

void CrossPromo::Untrack(CrossPromoButton* button) {
    std::erase_if(buttons_, [button](const engine::Ref<CrossPromoButton>& b) { return !b || b.Get() == button; });
}

void CrossPromo::RefillButtons() {
    // The loop needs a copy, because UpdateButton leads to Track or Untrack, which change buttons_
    // and would invalidate the iterators.
    std::vector<engine::Ref<CrossPromoButton>> shown = buttons_;
    for (auto& b : shown)
        if (b && b->hasContent) UpdateButton(b.Get());
}

void CrossPromo::OnDestroy() {
    buttons_.clear();
    cpData.clear();
    defaultData = {};
}

std::string CrossPromo::TokenFor(const std::string& url) const {
    // The access token goes only to the back end's own addresses.
    return !base_.empty() && url.rfind(base_, 0) == 0 ? token_ : std::string();
}

// ----- pictures -----

std::shared_ptr<engine::Texture2D> CrossPromo::DecodeBanner(const std::vector<uint8_t>& bytes) const {
    int w = 0, h = 0;
    if (bytes.empty() || bytes.size() > MAX_IMAGE_BYTES || !ImageSize(bytes, w, h)) {
        Logger::Error("not a PNG or JPEG picture of at most " + std::to_string(MAX_IMAGE_BYTES) + " bytes", PARSE_TAG);
        return nullptr;
    }
    // Both limits count: 4096 x 1024 is exactly 4194304 pixels and passes, while 4096 x 2048
    // passes the edge test and fails the pixel one. A small compressed file can unpack to a very
    // large picture, so its byte size alone does not bound the memory.
    if (w <= 0 || h <= 0 || w > MAX_IMAGE_EDGE || h > MAX_IMAGE_EDGE || int64_t(w) * h > MAX_IMAGE_PIXELS) {
        Logger::Error("a " + std::to_string(w) + " x " + std::to_string(h) + " picture is too large", PARSE_TAG);
        return nullptr;
    }
    auto texture = engine::Texture2D::FromEncoded(bytes);
    if (!texture) Logger::Error("the picture cannot be decoded", PARSE_TAG);
    return texture;
}

// Has to run after a new texture is set, since buttons take their frame grid from here. A 1024 x
// 512 picture with a cell of 256 gets a grid of 4 x 2; only whole cells count. Without a texture
// the old values stay.
void CrossPromo::UpdateCrossPromoImageInfo(CrossPromoData& data) const {
    if (!data.texture) return;
    const int w = data.texture->Width(), h = data.texture->Height();
    data.textureSize = {static_cast<float>(w), static_cast<float>(h)};
    data.cellSize = CellSizeFor(data.response.resolution, w, h);
    // A cell size outside the picture: the whole picture is one still frame.
    if (data.cellSize <= 0) data.gridSize = {1, 1};
    else data.gridSize = {static_cast<float>(w / data.cellSize), static_cast<float>(h / data.cellSize)};
}

void CrossPromo::PreloadingImage(int index) {
    if (index < 0 || index >= static_cast<int>(cpData.size())) return;
    CrossPromoData& data = cpData[index];
    const fs::path file = PromoFolder() / DataFileName(index);
    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    // Only a picture that came from this game's own link.
    if (data.response.imageLink.empty() || ReadSmall(PromoFolder() / LinkFileName(index), 4096) != data.response.imageLink)
        return;
    // An oversized file comes back one byte over the limit, so DecodeBanner refuses it instead of
    // decoding a truncated picture. The texture is then null and the rotation passes over the
    // entry.
    const std::string bytes = ReadSmall(file, MAX_IMAGE_BYTES);
    data.texture = DecodeBanner(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    UpdateCrossPromoImageInfo(data);
}

// Text and picture load independently, so one may fail while the other is kept;
// HasDefaultCrossPromo asks for both. The callbacks can write to the locals by reference because
// those live in the coroutine's frame across each co_await.
engine::Routine CrossPromo::LoadDefaultData() {
    std::string text;
    co_await Quillfen::Utilities::StreamingAssets::GetStreamingAssetText(DEFAULT_DATA_PATH,
                                                                         [&text](const std::string& t) { text = t; });
    if (!text.empty()) {
        try {
            defaultData.response = Quillfen::SDK::FromJsonText<CrossPromoResponse>(text);
        } catch (const std::exception& e) {
            Logger::Error(e.what(), PARSE_TAG);
        }
    }
    co_await engine::NextFrame{};
    std::vector<uint8_t> bytes;
    // The span is only a view of the loader's data, so the bytes are copied inside the callback.
    co_await Quillfen::Utilities::StreamingAssets::GetStreamingAssetData(
        DEFAULT_IMAGE_PATH, [&bytes](std::span<const uint8_t> b) { bytes.assign(b.begin(), b.end()); });
    if (!bytes.empty()) defaultData.texture = DecodeBanner(bytes);
    co_await engine::NextFrame{};
    UpdateCrossPromoImageInfo(defaultData);
}

// ----- the list -----

std::vector<CrossPromoResponse> CrossPromo::ReadList(const std::string& text, bool& ok) const {
    std::vector<CrossPromoResponse> list;
    ok = false;
    // With exceptions turned off, broken text gives a discarded value, which is no array and ends
    // in the same branch as valid JSON of another kind.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_array()) {
        Logger::Error("the promotion list is not a JSON array", PARSE_TAG);
        return list;
    }
    try {
        // One entry that cannot be converted rejects the whole list. An empty array is a good
        // list: ok becomes true with no games, which the caller treats differently from a failed
        // read.
        for (const auto& entry : j) list.push_back(Quillfen::SDK::FromJson<CrossPromoResponse>(entry));
    } catch (const std::exception& e) {
        Logger::Error(e.what(), PARSE_TAG);
        list.clear();
        return list;
    }
    ok = true;
    return list;
}

void CrossPromo::CheckCrossPromoLink(const GameInfo& gameInfo) {
    // Only one check runs at a time, since two would both rewrite cpData and the same files.
    // Asking whether the routine still runs keeps a handle left by a stopped one from blocking new
    // checks.
    if (checking_ && IsRoutineRunning(checking_)) return;
    // TokenFor and CallLink need these after the routine has ended, so they are members; the
    // routine works on its own copies.
    base_ = gameInfo.BaseURL();
    token_ = gameInfo.quillfenToken;
    checking_ = StartRoutine(CheckingCrossPromoURL(base_, token_, Quillfen::SDK::DeviceInfo::Instance().QFUID()));
}

engine::Routine CrossPromo::CheckingCrossPromoURL(std::string base, std::string token, std::string qfUid) {
    bool haveList = false;
    std::vector<CrossPromoResponse> list;
    if (!base.empty()) {
        Quillfen::SDK::CrossPromoRequest body{qfUid, Quillfen::SDK::DeviceInfo::Instance().Platform(),
                                              QuillfenSDK::Platform().ApplicationIdentifier()};
        auto request = RequestUtils::GetRequest(base + PROMO_API, "POST", token,
                                                RequestUtils::GetBodyRawFromSerializeClass(body), FETCH_TIMEOUT);
        request->SendWebRequest();
        co_await request;
        switch (RequestUtils::Judge(*request)) {
            case ResponseKind::Failure: Logger::Error("Error: " + request->Error(), TAG); break;
            case ResponseKind::Success: {
                const std::string text = request->Text();
                // An unreadable answer also removes the saved list, so the fallback below serves
                // failed requests and not bad answers.
                list = ReadList(text, haveList);
                if (haveList) OfflineData::SetString(PROMO_SAVE, text);
                else OfflineData::ClearKey(PROMO_SAVE);
                break;
            }
            case ResponseKind::Other:
                Logger::Error("Server response with code : " + std::to_string(request->ResponseCode()), TAG);
                break;
        }
    }
    // The last good list serves again when the request failed, was answered with another status or
    // had no base address. Saved text that cannot be read is removed, so it is not tried again.
    if (!haveList && OfflineData::ContainsKey(PROMO_SAVE)) {
        list = ReadList(OfflineData::GetString(PROMO_SAVE, ""), haveList);
        if (!haveList) OfflineData::ClearKey(PROMO_SAVE);
    }

    // From here to the next co_await nothing else runs, so no button sees the new generation with
    // old indices. lastPromoIndex goes back to -1 because the old number would make UpdateButton
    // drop a picture of the new list.
    for (CrossPromoData& d : cpData) d.Dispose();
    cpData.clear();
    cpResponses.clear();
    crossPromoIndex = 0;
    lastPromoIndex = -1;
    ++listGeneration_;
    // This is true for the saved list as well, so its impression and click links are called like
    // those of a fresh one.
    hasReceivedList_ = haveList;
    for (const CrossPromoResponse& game : list) {
        // The limit counts accepted games, not entries read: if 5 of 25 entries are installed or
        // refused, the other 20 are all kept.
        if (static_cast<int>(cpResponses.size()) >= MAX_GAMES) break;
        if (!IsPackageName(game.bundleId)) {
            Logger::Error("not a package name: " + game.bundleId.substr(0, 80), TAG);
            continue;
        }
        if (QuillfenSDK::IsAppInstalled(game.bundleId)) continue;
        cpResponses.push_back(game);
    }

    std::error_code ec;
    fs::create_directories(PromoFolder(), ec);
    for (size_t i = 0; i < cpResponses.size(); ++i) {
        // Entry i of cpData, entry i of cpResponses and file number i belong to the same game.
        // Across a co_await the loop keeps the index and not a reference, because push_back can
        // move the entries.
        cpData.push_back(CrossPromoData{cpResponses[i], nullptr});
        const int index = static_cast<int>(i);
        const std::string link = cpResponses[i].imageLink;
        if (link.empty() || !IsAcceptedLink(link)) {
            if (!link.empty()) Logger::Error("refused picture link of " + cpResponses[i].bundleId, TAG);
            // No picture of its own: an old file there must not stand in for it.
            RemoveFiles(index);
            co_await engine::NextFrame{};
            continue;
        }
        // The file is replaced only by a whole download (offline, the old one stays).
        auto request = std::make_shared<engine::WebRequest>(link, "GET");
        if (const std::string key = TokenFor(link); !key.empty()) request->SetRequestHeader("Quillfen-Token", key);
        request->SetDownloadHandler(std::make_unique<CappedBuffer>(MAX_IMAGE_BYTES));
        request->SetTimeout(IMAGE_TIMEOUT);
        request->SendWebRequest();
        co_await request;
        const auto* handler = request->GetDownloadHandler();
        // A refusal by CappedBuffer has to count as a failure whatever the response itself says,
        // so the handler is asked too.
        if (RequestUtils::Judge(*request) != ResponseKind::Success || (handler && handler->Failed())) {
            Logger::Error("[" + cpResponses[i].bundleId + "] " + request->Error() +
                              (handler && handler->Failed() ? " " + handler->Error() : ""),
                          TAG);
        } else {
            // The picture is written first and its link only after that succeeded. The other way
            // round, a failed picture write would leave the old picture beside the new link, and
            // PreloadingImage would accept it.
            const auto data = request->Data();
            if (FileUtils::WriteFileAtomic(PromoFolder() / DataFileName(index), data))
                FileUtils::WriteFileAtomic(PromoFolder() / LinkFileName(index), std::string_view(link));
        }
        co_await engine::NextFrame{};
    }
    // Files of games no longer listed go.
    for (int i = static_cast<int>(cpData.size()); i < MAX_GAMES; ++i) RemoveFiles(i);
    // Only the first picture is decoded here; UpdateButton loads the others as their turn comes.
    if (!cpData.empty()) PreloadingImage(0);
    // Cleared before the refill, so IsChecking is already false while the buttons change.
    checking_ = {};
    RefillButtons();
}

// ----- rotation -----

void CrossPromo::UpdateButton(CrossPromoButton* button, bool /*allowNativeAds*/) {
    if (!button) return;
    if (!isEnableCP) {
        button->Hide();
        return;
    }
    const int n = static_cast<int>(cpData.size());
    if (n > 0) {
        // Adding n brings a negative remainder back into range: with n = 3, -1 becomes 2 and 7
        // becomes 1.
        crossPromoIndex = ((crossPromoIndex % n) + n) % n;
        // This pass takes a picture already in memory and leaves the disk alone. After n steps
        // without one, the index is back where it began, ready for the second pass.
        for (int step = 0; step < n && !cpData[crossPromoIndex].texture; ++step)
            crossPromoIndex = (crossPromoIndex + 1) % n;
        // Nothing in memory (the first file was missing or refused): the next one that loads.
        for (int step = 0; step < n && !cpData[crossPromoIndex].texture; ++step) {
            PreloadingImage(crossPromoIndex);
            if (!cpData[crossPromoIndex].texture) crossPromoIndex = (crossPromoIndex + 1) % n;
        }
        // With three loadable games, the first call shows 0 and loads 1, the second shows 1, drops
        // 0 and loads 2, and the third shows 2, drops 1 and loads 0.
        if (cpData[crossPromoIndex].texture) {
            const int shown = crossPromoIndex;
            SendImpressionEvent(shown);
            button->SetContent(shown);
            // Any button still showing the previous game holds the texture through shown_, so
            // dropping it here does not blank that button.
            if (lastPromoIndex >= 0 && lastPromoIndex < n && lastPromoIndex != shown) cpData[lastPromoIndex].Dispose();
            lastPromoIndex = shown;
            // The next one to show is loaded now; a game whose picture cannot be had is passed over.
            crossPromoIndex = (shown + 1) % n;
            for (int step = 1; step < n && crossPromoIndex != shown && !cpData[crossPromoIndex].texture; ++step) {
                PreloadingImage(crossPromoIndex);
                if (!cpData[crossPromoIndex].texture) crossPromoIndex = (crossPromoIndex + 1) % n;
            }
            return;
        }
    }
    // Reached with an empty list or when no entry has a usable picture.
    if (HasDefaultCrossPromo()) button->SetContent(-1);
    else button->Hide();
}

// ----- tracking and the store -----

void CrossPromo::SendImpressionEvent(int index) {
    // Showing the default game reports nothing.
    if (index == -1 || cpData.empty()) return;
    const CrossPromoResponse& game = cpData[Clamp(index)].response;
    TrackingManager::SendCrossPromoEvent("impression_cross_promo", game.campaignId);
    if (hasReceivedList_) CallLink(game.impressionLink);
}

void CrossPromo::SendClickEvent(int index) {
    if (index == -1 || cpData.empty()) return;
    const CrossPromoResponse& game = cpData[Clamp(index)].response;
    TrackingManager::SendCrossPromoEvent("clicked_cross_promo", game.campaignId);
    if (hasReceivedList_) CallLink(game.clickedLink);
}

void CrossPromo::CallLink(const std::string& url) {
    if (url.empty()) return;
    if (!IsAcceptedLink(url)) {
        Logger::Error("refused link: not an absolute http(s) address", TAG);
        return;
    }
    // TokenFor only decides whether the token goes along; an address outside base_ gets nullopt.
    auto request = RequestUtils::GetRequest(url, "GET", TokenFor(url).empty() ? std::nullopt : std::optional(token_),
                                            std::nullopt, LINK_TIMEOUT);
    request->SendWebRequest();
    // The answer is not read; the request lives until it ends.
    auto wait = [](std::shared_ptr<engine::WebRequest> r) -> engine::Routine { co_await r; };
    // The request is passed as a parameter, which is copied into the coroutine's frame. A capture
    // would live in the lambda object, which is gone when this method returns.
    StartRoutine(wait(request));
}

void CrossPromo::OpenStore(int index) {
    const CrossPromoData* data = index == -1 ? &defaultData : (cpData.empty() ? nullptr : &cpData[Clamp(index)]);
    if (!data || data->response.bundleId.empty()) return;
    // List entries were checked when the list arrived, but the default game's id comes from
    // DEFAULT_DATA_PATH and is first checked here.
    if (!IsPackageName(data->response.bundleId)) {
        Logger::Error("no store page: not a package name", TAG);
        return;
    }
    Quillfen::SDK::NativeOS::Get().OpenURL(StoreLink(data->response));
}

void CrossPromo::OnCrossPromoTap(int index) {
    // The click is reported first, because opening the store can put the game in the background.
    SendClickEvent(index);
    OpenStore(index);
}

// ----- the button -----

void CrossPromoButton::Awake() {
    // Without an image material_ stays null; SetContent then tries again, and DrawFrame skips the
    // material.
    if (!image) return;
    // Its own copy, so frames of one button do not move the others.
    material_ = image->material ? image->material->Clone() : engine::Material::Create(engine::ShaderNames::Flipbook);
    if (material_->GetShader() && material_->GetShader()->Name() != engine::ShaderNames::Flipbook)
        material_->SetShader(engine::Shader::Find(engine::ShaderNames::Flipbook));
    image->material = material_;
}

void CrossPromoButton::OnDestroy() {
    // HasInstance is asked first, so a button that outlives the CrossPromo does not call Instance
    // during teardown.
    if (CrossPromo* cp = CrossPromo::HasInstance() ? CrossPromo::Instance() : nullptr) cp->Untrack(this);
}

void CrossPromoButton::SetContent(int shownIndex) {
    gameObject()->SetActive(true);
    if (!material_) Awake();
    if (replacementObject) replacementObject->SetActive(false);
    if (nativeAdPanel) nativeAdPanel->SetActive(false);
    if (normalPanel) normalPanel->SetActive(true);
    index = shownIndex;
    CrossPromo* cp = CrossPromo::Instance();
    // This reference keeps the picture alive after the rotation disposes of its entry.
    shown_ = cp->GetTexture(shownIndex);
    if (image) image->texture = shown_;
    if (GameName) GameName->SetText(cp->GetGameName(shownIndex));
    const engine::Vector2 grid = cp->GetGridSize(shownIndex);
    crossPromoCol = static_cast<int>(std::lround(grid.x));
    crossPromoRow = static_cast<int>(std::lround(grid.y));
    // A 4 x 2 grid gives a scale of 0.25 by 0.5. The grid is 0 x 0 when no picture was measured;
    // the scale is then 1 and Update does nothing.
    crossPromoScale = crossPromoCol > 0 && crossPromoRow > 0
                          ? engine::Vector2{1.0f / crossPromoCol, 1.0f / crossPromoRow}
                          : engine::Vector2{1, 1};
    crossPromoFrame = 0;
    crossPromoTime = 0;
    hasContent = true;
    listGeneration = cp->ListGeneration();
    DrawFrame(0);
    if (animator) animator->SetTrigger("show");
    cp->Track(this);
}

void CrossPromoButton::Update() {
    if (!hasContent || index == NATIVE_AD_INDEX || crossPromoCol <= 0 || crossPromoRow <= 0) return;
    const int frames = crossPromoCol * crossPromoRow;
    if (frames <= 1) return;
    // Unscaled time keeps the banner moving while the game's time scale is 0.
    crossPromoTime += engine::Time::unscaledDeltaTime();
    int frame = crossPromoFrame;
    // A slow frame may skip pictures, and the rest of the time is carried over: 0.12 s gives two
    // steps and leaves 0.02. From frame 7 of 8, two steps lead to 9, which wraps to 1.
    while (crossPromoTime >= CROSS_PROMO_FRAME_TIME) {
        crossPromoTime -= CROSS_PROMO_FRAME_TIME;
        ++frame;
    }
    frame %= frames;
    if (frame != crossPromoFrame) DrawFrame(frame);
}

engine::Vector4 CrossPromoButton::FrameST() const {
    if (crossPromoCol <= 0 || crossPromoRow <= 0) return {1, 1, 0, 0};
    const float sx = crossPromoScale.x, sy = crossPromoScale.y;
    // Frames count from the top row, while the offset counts from the bottom, so the row is
    // flipped. In a 4 x 2 grid, frame 0 gets the offset (0, 0.5) and frame 5 gets (0.25, 0).
    return {sx, sy, sx * static_cast<float>(crossPromoFrame % crossPromoCol),
            sy * static_cast<float>(crossPromoRow - 1 - crossPromoFrame / crossPromoCol)};
}

void CrossPromoButton::DrawFrame(int frame) {
    // The frame must be stored first, since FrameST reads it from the member.
    crossPromoFrame = frame;
    if (material_) material_->SetVector("_Texture_ST", FrameST());
}

void CrossPromoButton::Hide() {
    if (animator) animator->SetTrigger("hide");
    gameObject()->SetActive(false);
    if (replacementObject) replacementObject->SetActive(true);
    // The image and shown_ both hold the texture, so both must let go before its memory can be
    // freed.
    if (image) image->texture.reset();
    shown_.reset();
    hasContent = false;
    if (CrossPromo::HasInstance()) CrossPromo::Instance()->Untrack(this);
}

void CrossPromoButton::OnButtonPressed() {
    if (!hasContent || index == NATIVE_AD_INDEX) return;
    CrossPromo* cp = CrossPromo::Instance();
    // Shown from a list that has been replaced since: the index means another game now.
    if (listGeneration != cp->ListGeneration()) {
        // The tap is spent on the refill: no click is reported and no store opens.
        cp->UpdateButton(this);
        return;
    }
    cp->OnCrossPromoTap(index);
}

void RegisterCrossPromoTypes() {
    // Fields and the method are registered under strings, so renaming a member leaves its
    // registered name unchanged until the string is edited too.
    auto& reg = engine::ComponentRegistry::Instance();
    reg.Register<CrossPromo>("CrossPromo").Base<engine::Behaviour>();
    reg.Register<CrossPromoButton>("CrossPromoButton")
        .Base<engine::Behaviour>()
        .Field("GameName", &CrossPromoButton::GameName)
        .Field("image", &CrossPromoButton::image)
        .Field("animator", &CrossPromoButton::animator)
        .Field("normalPanel", &CrossPromoButton::normalPanel)
        .Field("nativeAdPanel", &CrossPromoButton::nativeAdPanel)
        .Field("replacementObject", &CrossPromoButton::replacementObject)
        .Method("OnButtonPressed", &CrossPromoButton::OnButtonPressed);
}

}  // namespace Marrowick
