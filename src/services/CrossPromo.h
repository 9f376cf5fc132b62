#pragma once
// Cross-promotion: the maker's other games on a small animated button (main menu, settings,
// exit popup, result screen). The list comes from the back end once the device has a QFUID;
// installed games are left out; each banner is downloaded into "CrossPromoData/data{i}.bin"
// and shown as a flipbook; a tap opens the store page. Impressions and taps go to the
// cross-promotion tracking queue and to the links the list gives.
//
// Every banner file is written to a temporary file and renamed, with the link it came from
// kept beside it ("data{i}.link"): a game is shown only when its file came from its own link,
// so no game is ever shown with another game's picture. Links are used only when they are
// absolute http(s) addresses; bundle ids must look like package names.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singletons.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "services/Records.h"

namespace engine {
class Texture2D;
class Material;
class RawImage;
class Text;
class Animator;
class GameObject;
}  // namespace engine

namespace Marrowick {

class GameInfo;
class CrossPromoButton;

struct CrossPromoData {
    Quillfen::SDK::CrossPromoResponse response;
    std::shared_ptr<engine::Texture2D> texture;
    int cellSize = 256;
    engine::Vector2 textureSize{0, 0};
    engine::Vector2 gridSize{0, 0};
    // Drops this entry's hold on its picture (a button showing it keeps its own).
    void Dispose();
};

class CrossPromo : public Quillfen::Utilities::SingletonPersistentAutoCreate<CrossPromo> {
public:
    static constexpr const char* PROMO_API = "player/promo/fetch/v2";
    static constexpr const char* PROMO_DIR = "CrossPromoData";
    static constexpr const char* PROMO_DATA_NAME = "data";
    static constexpr const char* PROMO_DATA_EXT = ".bin";
    static constexpr const char* PROMO_LINK_EXT = ".link";
    static constexpr const char* PROMO_SAVE = "promo_save_v2";
    static constexpr const char* DEFAULT_DATA_PATH = "cp_def.bin";
    static constexpr const char* DEFAULT_IMAGE_PATH = "cp_def_img.bin";
    static constexpr const char* TAG = "[CrossPromo]";
    static constexpr const char* PARSE_TAG = "[CROSSPROMOTE]";
    static constexpr int DEFAULT_CELL_SIZE = 256;
    // Bounds of a banner: its file, its edge and its decoded size.
    static constexpr size_t MAX_IMAGE_BYTES = 2u << 20;
    static constexpr int MAX_IMAGE_EDGE = 4096;
    static constexpr int64_t MAX_IMAGE_PIXELS = 2048LL * 2048;
    static constexpr int MAX_GAMES = 20;
    static constexpr int FETCH_TIMEOUT = 5;
    static constexpr int IMAGE_TIMEOUT = 20;
    static constexpr int LINK_TIMEOUT = 5;

    bool isEnableCP = false;
    std::vector<Quillfen::SDK::CrossPromoResponse> cpResponses;
    std::vector<CrossPromoData> cpData;
    int crossPromoIndex = 0;
    int lastPromoIndex = -1;
    CrossPromoData defaultData;

    bool IsEnableCP() const { return isEnableCP; }
    void SetEnableCP(bool enable);

    engine::Routine LoadDefaultData();
    void CheckCrossPromoLink(const GameInfo& gameInfo);
    bool IsChecking() const { return static_cast<bool>(checking_); }
    void UpdateButton(CrossPromoButton* button, bool allowNativeAds = false);
    void OnCrossPromoTap(int index);

    bool HasDefaultCrossPromo() const;
    bool HasCrossPromo() const { return !cpData.empty(); }
    bool HasTexture(int index) const;
    std::shared_ptr<engine::Texture2D> GetTexture(int index) const;
    std::string GetGameName(int index) const;
    engine::Vector2 GetGridSize(int index) const;
    // Bumped with every new list; a button showing an older list's game is refilled.
    int ListGeneration() const { return listGeneration_; }

    // Rules of the links and sizes a list may carry.
    static bool IsAcceptedLink(std::string_view url);
    static bool IsPackageName(std::string_view bundleId);
    // The store page of a game: with the campaign in a referrer whose "=" is encoded twice.
    static std::string StoreLink(const Quillfen::SDK::CrossPromoResponse& game);
    // The cell edge for a picture: the resolution's first number when it lies in 1..min(w, h),
    // else the whole picture is one frame (the smaller edge).
    static int CellSizeFor(std::string_view resolution, int width, int height);
    // Width and height read from a PNG or JPEG header (no decoding); false when unknown.
    static bool ImageSize(const std::vector<uint8_t>& bytes, int& width, int& height);
    // The file names of game i.
    static std::string DataFileName(int index);
    static std::string LinkFileName(int index);

    // Buttons showing content register themselves so a new list can refill them.
    void Track(CrossPromoButton* button);
    void Untrack(CrossPromoButton* button);

    void OnDestroy() override;

private:
    engine::Routine CheckingCrossPromoURL(std::string base, std::string token, std::string qfUid);
    std::vector<Quillfen::SDK::CrossPromoResponse> ReadList(const std::string& text, bool& ok) const;
    void PreloadingImage(int index);
    void UpdateCrossPromoImageInfo(CrossPromoData& data) const;
    std::shared_ptr<engine::Texture2D> DecodeBanner(const std::vector<uint8_t>& bytes) const;
    void SendImpressionEvent(int index);
    void SendClickEvent(int index);
    void OpenStore(int index);
    void CallLink(const std::string& url);
    int Clamp(int index) const;
    void RefillButtons();
    std::string TokenFor(const std::string& url) const;

    engine::RoutineHandle checking_;
    int listGeneration_ = 0;
    bool hasReceivedList_ = false;
    std::string base_, token_;
    std::vector<engine::Ref<CrossPromoButton>> buttons_;
};

class CrossPromoButton : public engine::Behaviour {
public:
    static constexpr int NATIVE_AD_INDEX = -2;
    static constexpr float CROSS_PROMO_FRAME_TIME = 0.05f;

    engine::Ref<engine::Text> GameName;
    engine::Ref<engine::RawImage> image;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> normalPanel;
    engine::Ref<engine::GameObject> nativeAdPanel;
    engine::Ref<engine::GameObject> replacementObject;

    int index = -1;
    engine::Vector2 crossPromoScale{1, 1};
    int crossPromoRow = 0;
    int crossPromoCol = 0;
    float crossPromoTime = 0;
    int crossPromoFrame = 0;
    bool hasContent = false;
    int listGeneration = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void SetContent(int index);
    void Hide();
    void OnButtonPressed();
    // The material's "_Texture_ST" for the current frame.
    engine::Vector4 FrameST() const;
    const std::shared_ptr<engine::Texture2D>& ShownTexture() const { return shown_; }

private:
    void DrawFrame(int frame);
    std::shared_ptr<engine::Material> material_;
    std::shared_ptr<engine::Texture2D> shown_;
};

void RegisterCrossPromoTypes();

}  // namespace Marrowick
