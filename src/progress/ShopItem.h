/*
 * Declares a colour grid cell, which switches its marker objects on and off and holds a callback
 * for presses, and a badge component that reaches the shop data through a pointer. The cell keeps
 * only an id and its view references, so whoever fills the grid sets its state from outside.
 */
#pragma once
// One cell of the colour grid, and the badge that counts new colours.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class UIImage;
class Text;
class Sprite;
}  // namespace engine

namespace Marrowick {

class ShopData;

class ShopItem : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> SelectedBG, LockedIcon, ChosenIcon, NewItem;
    // Inside this class the name means this image and hides the catalogue's ColorItem type.
    engine::Ref<engine::UIImage> ColorItem;
    int id = 0;
    std::function<void(ShopItem*)> ButtonClicked;

    void SetSelected(bool on) { Switch(SelectedBG, on); }
    void SetChosen(bool on) { Switch(ChosenIcon, on); }
    void SetLocked(bool on) { Switch(LockedIcon, on); }
    void SetNewItem(bool on) { Switch(NewItem, on); }
    bool IsChosen() const;
    bool IsLocked() const;
    void SetColor(engine::Color color);
    void SetTexture(std::shared_ptr<engine::Sprite> pattern);
    void SetIndex(int value) { id = value; }
    int ID() const { return id; }
    void OnPressed();

private:
    // Shared by the four marker setters above.
    static void Switch(engine::Ref<engine::GameObject>& obj, bool on);
};

class ShopNotify : public engine::Behaviour {
public:
    ShopData* shopData = nullptr;
    engine::Ref<engine::GameObject> Notification;
    engine::Ref<engine::Text> Number;

    void OnEnable() override;
};

}  // namespace Marrowick
