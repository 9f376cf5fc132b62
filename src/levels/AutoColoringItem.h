#pragma once
// Paints an item of a scene in the colour the player drew it with (the colour map of the
// round catalogue, then the colour item of that id); white when the item has no colour yet.
// With `hideUntilColored` the layers stay hidden until the item has been drawn, and while it
// is the item of a level being played again, until that attempt wins. The paint follows the
// colour map and the attempt while enabled, so a win shows at once in the scene.
// Once the player has drawn the item, each layer shows the player's strokes (in the paint
// colour, fitted into the layer's own picture's place) instead of the prepared picture.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Material;
class SpriteRenderer;
class Sprite;
class Texture;
class Texture2D;
class UIImage;
}  // namespace engine

namespace Marrowick {
class PointsInfo;
class RoundInfo;
class ShopData;

class AutoColoringItem : public engine::Behaviour {
public:
    std::string itemName;  // item key
    std::vector<engine::Ref<engine::UIImage>> imageLayers;
    std::vector<engine::Ref<engine::SpriteRenderer>> spriteLayers;
    std::shared_ptr<engine::Material> material;
    RoundInfo* roundInfo = nullptr;
    ShopData* shopData = nullptr;
    bool hideUntilColored = false;

    void OnEnable() override;
    void Update() override;
    void Paint();
    // Colour id painted last; -2 before the first paint.
    int PaintedColorID() const { return painted_; }
    // The layers show the player's strokes (rather than the prepared picture).
    bool ShowsDrawing() const { return static_cast<bool>(drawing_); }

    // The strokes as a picture: white ink with soft edges on a clear ground, `size` pixels on
    // its longer side (plus a margin); null when there is nothing to draw.
    static std::shared_ptr<engine::Texture2D> StrokesPicture(const PointsInfo& strokes, int size = 256);

private:
    bool Shown(int colorID) const;
    // The player's strokes of the item as a picture, read again when the file changes.
    std::shared_ptr<engine::Texture2D> Drawing();
    int painted_ = -2;
    bool shown_ = true;
    std::shared_ptr<engine::Texture2D> drawing_;  // shown by the layers
    std::shared_ptr<engine::Texture2D> picture_;  // made from the strokes file of `drawingStamp_`
    std::string drawingStamp_;                    // the strokes file's time and size the picture was made from
    float nextLook_ = 0;                          // when Update next looks for the strokes file
    std::vector<std::shared_ptr<engine::Sprite>> spriteArt_, imageArt_;  // the layers' own pictures
    bool artTaken_ = false;
};

// A picture with its verdict.
class ResultTexture {
public:
    ResultTexture(bool correct, std::shared_ptr<engine::Texture> picture)
        : isCorrect(correct), image(std::move(picture)) {}
    bool isCorrect = false;
    std::shared_ptr<engine::Texture> image;
    void Destroy() { image.reset(); }
};

}  // namespace Marrowick
