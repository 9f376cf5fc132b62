/*
 * Keeps an item's layers in step with its recorded colour and with the player's strokes file.
 * Update compares colour and visibility with what was last painted and calls Paint on a
 * difference, or about every half second while a coloured item is shown. Paint works out tint,
 * material and visibility, then asks Drawing for the strokes texture, which StrokesPicture
 * rasterizes again only when the file's stamp has changed. The layers' own sprites are remembered
 * at the first paint so that they can be put back.
 */
#include "levels/AutoColoringItem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "drawing/DrawingFiles.h"
#include "drawing/Points.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/gfx/Renderers.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/UIGraphics.h"
#include "levels/InGameMenus.h"
#include "progress/RoundInfo.h"
#include "core/Logger.h"
#include "progress/ShopData.h"

namespace Marrowick {

namespace {
// The sprite that shows `picture` in the place of `art`: centred, as large as fits its box.
std::shared_ptr<engine::Sprite> Fitted(const std::shared_ptr<engine::Texture2D>& picture, const engine::Sprite* art) {
    float ppu = 100;
    // The larger ratio makes both sides fit: a 256 by 128 picture over art of 2 by 2 units gets
    // max(128, 64) = 128 pixels a unit and shows as 2 by 1. Without usable art the 100 above
    // stays.
    if (art && art->Size().x > 0 && art->Size().y > 0)
        ppu = std::max(picture->Width() / art->Size().x, picture->Height() / art->Size().y);
    return engine::Sprite::Create(picture, ppu);
}
}  // namespace

std::shared_ptr<engine::Texture2D> AutoColoringItem::StrokesPicture(const PointsInfo& strokes, int size) {
    // The bounds start inverted, so minX stays above maxX when no stroke has a point, which is the
    // test for nothing to draw.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const Points& s : strokes.data)
        for (const engine::Vector2& p : s.points) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    if (minX > maxX || size < 8) return nullptr;
    // The 0.5 floor avoids dividing by zero for a single dot and keeps a tiny drawing from being
    // blown up to full size.
    const float extent = std::max({maxX - minX, maxY - minY, 0.5f});
    const float scale = size / extent;                // pixels a world unit
    const float half = std::max(1.5f, size * 0.02f);  // half the line width, in pixels
    // The margin leaves room for half the line and its soft edge around the outermost points. A
    // drawing of 4 by 2 units at size 256 has scale 64, half 5.12 and margin 8, giving a bitmap of
    // 272 by 144.
    const int margin = static_cast<int>(std::ceil(half)) + 2;
    const int w = static_cast<int>(std::ceil((maxX - minX) * scale)) + 2 * margin;
    const int h = static_cast<int>(std::ceil((maxY - minY) * scale)) + 2 * margin;
    engine::Bitmap ink(w, h, engine::TextureFormat::RGBA32);
    auto px = [&](engine::Vector2 p) {
        return engine::Vector2{(p.x - minX) * scale + margin, (p.y - minY) * scale + margin};
    };
    auto segment = [&](engine::Vector2 a, engine::Vector2 b) {
        // Only pixels the line can touch are visited: the segment's box grown by half the width
        // plus one, clipped to the bitmap.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - half - 1)));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + half + 1)));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - half - 1)));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + half + 1)));
        const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float cx = x + 0.5f, cy = y + 0.5f;
                // t is the place along the segment nearest to the pixel centre. Clamping it to
                // 0..1 gives round ends, and a zero-length segment takes t = 0 and becomes a dot
                // without a division by zero.
                const float t = len2 > 0 ? std::clamp(((cx - a.x) * dx + (cy - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
                const float ex = cx - (a.x + t * dx), ey = cy - (a.y + t * dy);
                // Coverage falls from 1 to 0 over one pixel around the edge: with half 5.12 it is
                // full up to a distance of 4.62 and gone from 5.62.
                const float cover = std::clamp(half + 0.5f - std::sqrt(ex * ex + ey * ey), 0.0f, 1.0f);
                const auto alpha = static_cast<uint8_t>(std::lround(cover * 255));
                engine::Color32 c = ink.GetPixel(x, y);
                // Keeping the strongest alpha instead of adding stops joints and crossings from
                // growing heavier edges. The ink is white so that the layer's colour can tint it.
                if (alpha > c.a) ink.SetPixel(x, y, {255, 255, 255, alpha});
            }
    };
    for (const Points& s : strokes.data) {
        if (s.points.empty()) continue;
        // A one-point stroke has no pair for the loop below, so it is drawn as a segment from the
        // point to itself.
        if (s.points.size() == 1) segment(px(s.points[0]), px(s.points[0]));
        for (size_t i = 1; i < s.points.size(); ++i) segment(px(s.points[i - 1]), px(s.points[i]));
    }
    return std::make_shared<engine::Texture2D>(std::move(ink));
}

std::shared_ptr<engine::Texture2D> AutoColoringItem::Drawing() {
    const auto path = DrawingFiles::PointsPath(itemName);
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) {
        // Forgetting the stamp as well as the picture makes a file that appears later be read
        // afresh.
        drawingStamp_.clear();
        return picture_ = nullptr;
    }
    const auto size = std::filesystem::file_size(*path, ec);
    const auto written = std::filesystem::last_write_time(*path, ec).time_since_epoch().count();
    const std::string stamp = std::to_string(static_cast<long long>(written)) + ":" + std::to_string(size);
    if (stamp == drawingStamp_) return picture_;
    std::ifstream in(*path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    PointsInfo strokes;
    std::string error;
    if (!PointsInfo::FromJson(text.str(), strokes, &error)) {
        Quillfen::Utilities::Logger::Error(
            "strokes of \"" + itemName + "\" unreadable (" + error + "); the scene keeps its picture",
            "[AutoColoringItem]");
        // The stamp is kept for an unreadable file too, so it is parsed and logged once per change
        // and not at every look.
        drawingStamp_ = stamp;
        return picture_ = nullptr;
    }
    drawingStamp_ = stamp;
    return picture_ = StrokesPicture(strokes);
}

void AutoColoringItem::OnEnable() { Paint(); }

void AutoColoringItem::Update() {
    const int id = roundInfo ? roundInfo->GetItemColor(itemName) : -1;
    // Visibility is compared as well as colour, since winning a repeated attempt can reveal the
    // item while its colour id stays the same.
    if (id != painted_ || Shown(id) != shown_) {
        Paint();
        return;
    }
    // The strokes of a win may be written after its colour: look again now and then.
    if (id >= 0 && shown_ && engine::Time::realtimeSinceStartup() >= nextLook_) Paint();
}

bool AutoColoringItem::Shown(int id) const {
    if (!hideUntilColored) return true;
    if (id < 0) return false;
    // The level's own item, already won before: out of the scene until this attempt wins it.
    GameHandler* game = GameHandler::Instance();
    // Without a game handler or a catalogue, no attempt can be asking for the item, so a coloured
    // item shows.
    const bool asked = game && !game->HasWon() && roundInfo && roundInfo->GetCurrentItemKey() == itemName;
    return !asked;
}

void AutoColoringItem::Paint() {
    const int id = roundInfo ? roundInfo->GetItemColor(itemName) : -1;
    painted_ = id;
    // The item stays null for a negative id, without shop data or for an id the shop does not
    // know; the layers are then white and keep their own pictures.
    const ColorItem* item = id >= 0 && shopData ? shopData->GetColorItemFromColorID(id) : nullptr;
    engine::Color paint = engine::Color::White();
    if (item) {
        paint = item->paintColor;
        if (!item->paintMaterial.empty() && !material) {
            if (auto base = engine::GfxAssets::FindMaterial(item->paintMaterial)) {
                // The texture is set on a clone, so the material found by name is not changed for
                // its other users. A material already present is kept and not looked up again.
                material = base->Clone();
                if (!item->texture.empty())
                    if (auto tex = engine::GfxAssets::FindTexture(item->texture)) material->SetTexture("_MixTex", tex);
            }
        }
    }
    const bool show = Shown(id);
    shown_ = show;
    // This must run before any sprite is replaced below, or a strokes picture would be remembered
    // as the layer's own art. Empty layers store null to keep the indexes matched with the layer
    // lists.
    if (!artTaken_) {
        for (engine::UIImage* image : imageLayers) imageArt_.push_back(image ? image->sprite : nullptr);
        for (engine::SpriteRenderer* sprite : spriteLayers) spriteArt_.push_back(sprite ? sprite->sprite : nullptr);
        artTaken_ = true;
    }
    // The player's strokes, once the item has a colour of theirs; the prepared picture otherwise.
    nextLook_ = engine::Time::realtimeSinceStartup() + 0.5f;
    auto drawing = item && show ? Drawing() : nullptr;
    // Drawing returns the same texture object while the file's stamp is unchanged, so comparing
    // pointers avoids building new sprites at each periodic look.
    const bool changed = drawing != drawing_;
    drawing_ = drawing;
    for (size_t i = 0; i < imageLayers.size(); ++i) {
        engine::UIImage* image = imageLayers[i];
        if (!image) continue;
        image->color = paint;
        image->material = nullptr;
        if (changed) image->sprite = drawing_ ? Fitted(drawing_, imageArt_[i].get()) : imageArt_[i];
        // A layer on this component's own object is left out, so hiding it does not deactivate the
        // object that carries this component.
        if (image->gameObject() != gameObject()) image->gameObject()->SetActive(show);
    }
    for (size_t i = 0; i < spriteLayers.size(); ++i) {
        engine::SpriteRenderer* sprite = spriteLayers[i];
        if (!sprite) continue;
        sprite->color = paint;
        sprite->SetMaterial(material);  // null: the shared default sprite material
        if (changed) sprite->sprite = drawing_ ? Fitted(drawing_, spriteArt_[i].get()) : spriteArt_[i];
        // Only the renderer is switched here, not its object, so this works even for a renderer on
        // this component's own object.
        sprite->SetEnabled(show);
    }
}

}  // namespace Marrowick
