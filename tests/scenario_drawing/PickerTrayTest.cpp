// The pen tray of the drawing screen through the whole game headless: its backing holds every
// slot, a new colour's dot shows once, and a colour put in the tray from the colours popup is
// there on the next drawing screen.
#include "drawing/ColorPicker.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "levels/InGameMenus.h"
#include "progress/ShopData.h"
#include "scenario_levels/GameFixture.h"
#include "ui/ColorItemsGroup.h"

using namespace Marrowick;

namespace {
MenuItem* Screen() { return UIManager::Instance()->GetCurrentMenu(); }

engine::Rect RectOf(engine::Transform* t) {
    auto* rt = dynamic_cast<engine::RectTransform*>(t);
    return rt ? rt->WorldRect() : engine::Rect{};
}
}  // namespace

class PickerTray : public scenario::GameTest {
protected:
    void Wait(double seconds) {
        driver->WaitFor(seconds, [] { return false; });
    }
    ColorPicker* Picker() {
        engine::Transform* t = Screen() ? Screen()->transform()->Find("Picker") : nullptr;
        return t ? t->gameObject()->GetComponent<ColorPicker>() : nullptr;
    }
    engine::Transform* Slot(int i) {
        return Screen()->transform()->Find("Picker/PickerPanel/Slot" + std::to_string(i));
    }
    bool NewDotShown(int slot) {
        engine::Transform* t = Slot(slot) ? Slot(slot)->Find("New") : nullptr;
        return t && t->gameObject()->activeInHierarchy();
    }
    void OpenTray() {
        ASSERT_NE(Picker(), nullptr);
        ASSERT_FALSE(Picker()->isPickerShowed);
        ASSERT_TRUE(driver->TapButton("BottomBar/Picker"));
        Wait(0.8);  // the panel's show animation
        ASSERT_TRUE(Picker()->isPickerShowed);
    }
    void CloseTray() {
        ASSERT_TRUE(driver->TapButton("BottomBar/Picker"));
        Wait(0.8);
        ASSERT_FALSE(Picker()->isPickerShowed);
    }
    ShopData* Shop() { return app->engine().assets().Get<ShopData>("ShopData"); }
};

// Every slot, locked or not, sits inside the white backing of the open tray.
TEST_F(PickerTray, TheBackingHoldsEverySlot) {
    PlayToDrawingScreen();
    OpenTray();
    const engine::Rect panel = RectOf(Screen()->transform()->Find("Picker/PickerPanel"));
    ASSERT_GT(panel.height, 0);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        ASSERT_NE(Slot(i), nullptr);
        const engine::Rect s = RectOf(Slot(i));
        ASSERT_GT(s.height, 0);
        EXPECT_GE(s.x, panel.x);
        EXPECT_LE(s.x + s.width, panel.x + panel.width);
        EXPECT_GE(s.y, panel.y);
        EXPECT_LE(s.y + s.height, panel.y + panel.height);
    }
}

// A colour unlocked during play: the button's badge and the slot's dot show on the first
// opening; closing and opening again shows neither, nor does the next drawing screen.
TEST_F(PickerTray, ANewColoursDotShowsOnceAndThenClears) {
    ShopData* shop = Shop();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->ColorPickerCount(), 1);
    // The first colour unlocked by playing levels.
    int unlocked = -1;
    for (int amount = 1; amount < 40 && unlocked < 0; ++amount)
        unlocked = shop->GetUnlockedNewItem(TargetGroup::FINISH_LEVEL, amount - 1, amount);
    ASSERT_GE(unlocked, 0);
    shop->announcements.clear();
    ASSERT_EQ(shop->ColorPickerCount(), 2);
    PlayToDrawingScreen();
    engine::Transform* badge = Screen()->transform()->Find("Picker/New");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->gameObject()->activeInHierarchy()) << "the button's badge for a new colour";
    OpenTray();
    EXPECT_FALSE(badge->gameObject()->activeInHierarchy());
    EXPECT_FALSE(NewDotShown(0));
    EXPECT_TRUE(NewDotShown(1)) << "the new colour's dot on its first showing";
    CloseTray();
    OpenTray();
    EXPECT_FALSE(NewDotShown(1)) << "the dot is still there on the second opening";
    EXPECT_FALSE(badge->gameObject()->activeInHierarchy());
}

// Ink Blue put in the tray from the main menu's colours popup: the next drawing screen's tray
// offers it in its second slot, and choosing it sets the pen colour.
TEST_F(PickerTray, AColourAddedInTheColoursPopupIsInTheTray) {
    ShopData* shop = Shop();
    ASSERT_NE(shop, nullptr);
    ASSERT_FALSE(shop->IsInPickerList(1));
    ASSERT_TRUE(driver->TapButton("Colors"));
    ASSERT_TRUE(driver->WaitFor(10, [&] {
        MenuItem* top = UIManager::Instance()->GetTopPopup();
        return top && top->GetMenuType() == MenuType::POPUP_ITEMS && !UIManager::Instance()->IsMenuInTransition();
    }));
    MenuItem* popup = UIManager::Instance()->GetTopPopup();
    ColorItemsGroup* group = nullptr;
    for (auto* g : popup->gameObject()->GetComponentsInChildren<ColorItemsGroup>()) group = g;
    ASSERT_NE(group, nullptr);
    ColorItemCell* blue = nullptr;
    for (auto& cell : group->items)
        if (cell && cell->ID == 1) blue = cell.Get();
    ASSERT_NE(blue, nullptr);
    const engine::Rect r = RectOf(blue->transform());
    driver->Tap({r.x + r.width / 2, r.y + r.height / 2});
    ASSERT_TRUE(shop->IsInPickerList(1)) << "the tap on the cell did not put it in the picker";
    ASSERT_TRUE(driver->TapPopupButton(MenuType::POPUP_ITEMS, "Panel/Close"));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN));
    Restart();
    shop = Shop();
    ASSERT_TRUE(shop->IsInPickerList(1)) << "the picker lost the colour across a restart";
    PlayToDrawingScreen();
    OpenTray();
    auto* slot = Slot(1)->gameObject()->GetComponent<ColorPickerItem>();
    ASSERT_NE(slot, nullptr);
    ASSERT_FALSE(slot->IsLocked()) << "the added colour's slot is locked";
    ASSERT_NE(slot->ColorItem, nullptr);
    EXPECT_NEAR(slot->ColorItem->color.b, shop->GetColorItemFromColorID(1)->color.b, 0.01);
    ASSERT_TRUE(driver->TapButton("Picker/PickerPanel/Slot1"));
    EXPECT_EQ(save->ColorIndex(), 1);
}

// Leaf Green, unlocked by the second level won, joins the tray and is still there after the
// game is started again.
TEST_F(PickerTray, AColourUnlockedByPlayStaysInTheTrayAfterARestart) {
    ASSERT_FALSE(Shop()->IsInPickerList(2));
    save->LevelsUnlock(2);
    ASSERT_TRUE(Shop()->IsInPickerList(2));
    Restart();
    EXPECT_TRUE(Shop()->IsInPickerList(2)) << "the unlocked colour left the tray";
    EXPECT_EQ(save->ColorIndex(), 2);
    PlayToDrawingScreen();
    OpenTray();
    auto* slot = Slot(1)->gameObject()->GetComponent<ColorPickerItem>();
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(slot->IsLocked());
}
