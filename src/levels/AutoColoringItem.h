#pragma once
// Paints an item of a scene in the colour the player drew it with (the colour map of the
// round catalogue, then the colour item of that id); white when the item has no colour yet.
// With `hideUntilColored` the layers stay hidden until the item has been drawn, and while it
// is the item of a level being played again, until that attempt wins. The paint follows the
// colour map and the attempt while enabled, so a win shows at once in the scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Material;
class SpriteRenderer;
class Texture;
class UIImage;
}  // namespace engine

namespace Marrowick {
class RoundInfo;
class ShopData;

class AutoColoringItem : public engine::Behaviour {
public:
    std::string itemName;  // item key
    std::vector<engine::UIImage*> imageLayers;
    std::vector<engine::SpriteRenderer*> spriteLayers;
    std::shared_ptr<engine::Material> material;
    RoundInfo* roundInfo = nullptr;
    ShopData* shopData = nullptr;
    bool hideUntilColored = false;

    void OnEnable() override;
    void Update() override;
    void Paint();
    // Colour id painted last; -2 before the first paint.
    int PaintedColorID() const { return painted_; }

private:
    bool Shown(int colorID) const;
    int painted_ = -2;
    bool shown_ = true;
};

// A picture with its verdict.
class ResultTexture {
public:
    ResultTexture(bool correct, std::shared_ptr<engine::Texture> picture) : isCorrect(correct), image(std::move(picture)) {}
    bool isCorrect = false;
    std::shared_ptr<engine::Texture> image;
    void Destroy() { image.reset(); }
};

}  // namespace Marrowick
