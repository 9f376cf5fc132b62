#pragma once
// The pen colour picker of the drawing screen: a button opens a panel of fixed slots, each
// showing a colour of the player's picker list or a locked face; choosing one sets the
// save game's selected colour. PaletteItem is the read-only slot of the result screen,
// DotItem a two-state page dot.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class Sprite;
class GameObject;
class Texture;
class UIImage;
}  // namespace engine

namespace Marrowick {
class ShopData;
class SaveGameData;
struct ColorItem;

// A swatch image: plain colours keep the image's own shape, a pattern replaces the picture.
class Swatch {
public:
    void Show(engine::UIImage* image, engine::Color color, std::shared_ptr<engine::Texture> pattern);
    void SetColor(engine::UIImage* image, engine::Color color);
    void SetTexture(engine::UIImage* image, std::shared_ptr<engine::Texture> pattern);

private:
    std::shared_ptr<engine::Sprite> shape_;
    bool taken_ = false;
};

class ColorPickerItem : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> UnlockedGroup;
    engine::Ref<engine::GameObject> LockedGroup;
    engine::Ref<engine::GameObject> SelectedBG;
    engine::Ref<engine::GameObject> NewItem;
    engine::Ref<engine::UIImage> ColorItem;
    int itemIndex = -1;
    std::function<void(ColorPickerItem*)> ClickCallback;

    void SetLocked(bool locked);
    void SetNewItem(bool isNew);
    void SetColor(engine::Color color);
    void SetTexture(std::shared_ptr<engine::Texture> texture);
    void SetSelected(bool selected);
    void SetID(int ID) { itemIndex = ID; }
    int Index() const { return itemIndex; }
    bool IsLocked() const;
    void OnButtonPressed();

private:
    Swatch swatch_;
};

class ColorPicker : public engine::Behaviour {
public:
    ShopData* shopData = nullptr;
    SaveGameData* gameData = nullptr;
    std::vector<engine::Ref<ColorPickerItem>> items;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::UIImage> SelectedColor;
    engine::Ref<engine::GameObject> NewItem;
    bool isPickerShowed = false;
    int selectedIndex = -1;

    void OnEnable() override;
    void OnDisable() override;  // the panel does not stay open behind a screen that is gone
    void OnButtonClicked();
    void RefreshColorItems();
    void OnItemClicked(ColorPickerItem* item);
    void ClosePicker();

private:
    // The selected colour item; an id no colour has falls back to picker slot 0 (and is stored).
    const struct ColorItem* SelectedItem();
    void ShowSelected(const struct ColorItem& item);
    Swatch selectedSwatch_;
};

class PaletteItem : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> LockedGroup;
    engine::Ref<engine::GameObject> UnlockedGroup;
    engine::Ref<engine::UIImage> ColorItem;
    void SetColor(engine::Color color);
    void SetTexture(std::shared_ptr<engine::Texture> texture);
    void SetLock(bool isLocked);

private:
    Swatch swatch_;
};

class DotItem : public engine::Behaviour {
public:
    std::vector<engine::Color> statusColors{engine::Color::White(), engine::Color{1, 1, 1, 0.4f}};
    engine::Ref<engine::UIImage> dotImage;
    void Awake() override;
    void SetActive(bool active);
};

}  // namespace Marrowick
