// The drawing store's files, the capture and its hand-over at the end of a level, and the
// colour picker's slots.
#include <filesystem>
#include <fstream>

#include "StageFixture.h"
#include "drawing/ColorPicker.h"
#include "drawing/DrawingData.h"
#include "drawing/ImageCapturing.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/UIGraphics.h"

using namespace Marrowick;
namespace fs = std::filesystem;

namespace {
std::shared_ptr<engine::Texture2D> Picture(engine::Color32 c, int w = 8, int h = 8) {
    return engine::Texture2D::Solid(c, w, h);
}

// Adds the picture store and the capturing component to the drawing stage and connects them by
// channels. A stroke ends in a request on the capture channel, the capturing component answers it
// with a copy, and the copy is collected here. Storage failures are counted in the same way.
class StoreTest : public stage::StageTest {
protected:
    void SetUp() override {
        stage::StageTest::SetUp();
        auto* go = engine::GameObject::Create("Store");
        store = go->AddComponent<DrawingData>();
        store->StorageException = &storageError;
        ListenAtRunTime<BasicEventListener>(store, &storageError, [this] { ++errors; });
        capturing = go->AddComponent<ImageCapturing>();
        capturing->roundInfo = &round;
        capturing->PredictTextureEvent = &predicted;
        ListenAtRunTime<TextureEventListener>(capturing, &predicted, [this](engine::Texture* t) { copies.push_back(t); });
        // Passes the drawing module's requests on to the capturing component, so a plain Stroke is
        // enough to get a copy.
        ListenAtRunTime<RectEventListener>(capturing, &capture,
                                           [this](engine::Rect r) { capturing->OnImageCaptureRequest(r); });
    }
    DrawingData* store = nullptr;
    ImageCapturing* capturing = nullptr;
    TextureEvent predicted;
    std::vector<engine::Texture*> copies;
    int errors = 0;
};
}  // namespace

TEST_F(StoreTest, PicturesAreKeptInMemoryAndOnDiskTheSecondReplacingTheFirst) {
    // Red first, then blue under the same name: the blue channel reads 0 for the first picture and
    // 255 for the second, which tells them apart.
    store->AddDrawing("Alarm Clock", Picture({255, 0, 0, 255}).get());
    store->AddDrawing("Alarm Clock", Picture({0, 0, 255, 255}).get());
    const fs::path file = roots->Persistent() / "Alarm Clock.img";
    ASSERT_TRUE(fs::exists(file)) << "the display name as given, case and spaces kept";
    EXPECT_EQ(store->GetTexture("Alarm Clock")->GetPixel(0, 0).b, 255);
    // Reads the file and bypasses memory, so the disk is checked apart from the copy above.
    auto fromDisk = store->GetLocalDrawing("Alarm Clock");
    ASSERT_TRUE(fromDisk);
    EXPECT_EQ(fromDisk->GetPixel(0, 0).b, 255) << "the file holds the second picture";
    EXPECT_EQ(errors, 0);
    for (const auto& e : fs::directory_iterator(roots->Persistent()))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos);

    // A picture only on disk is read once, then served from memory.
    store->drawings.clear();
    // This asks about memory alone: the file exists, and the answer is still no.
    EXPECT_FALSE(store->ContainDrawingItem("Alarm Clock"));
    auto first = store->GetTexture("Alarm Clock");
    EXPECT_TRUE(store->ContainDrawingItem("Alarm Clock"));
    // The same pointer twice means the second call did not read and decode the file again.
    EXPECT_EQ(store->GetTexture("Alarm Clock"), first);
    EXPECT_FALSE(store->GetTexture("nothing here"));
    // The file is there but cannot be decoded, which must give no picture, just like a missing
    // file.
    std::ofstream(roots->Persistent() / "broken.img") << "not a png";
    EXPECT_FALSE(store->GetTexture("broken"));
}

TEST_F(StoreTest, AnUnsafeNameOrAFailedWriteRaisesTheStorageChannelAndKeepsTheMemoryCopy) {
    store->AddDrawing("../outside", Picture({1, 2, 3, 255}).get());
    // The refusal is reported on the same channel as a failed write, so a listener learns of both
    // in one way.
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(fs::exists(roots->Persistent().parent_path() / "outside.img"));
    fs::create_directories(roots->Persistent() / "apple.img");  // a folder where the file goes
    store->AddDrawing("apple", Picture({1, 2, 3, 255}).get());
    EXPECT_EQ(errors, 2);
    // The write failed, yet the picture can still be shown for as long as the game runs.
    EXPECT_TRUE(store->ContainDrawingItem("apple"));
    store->AddDrawing("apple", nullptr);
    EXPECT_EQ(errors, 2) << "no picture, nothing happens";
}

TEST_F(StoreTest, ACaptureIsHandedOverOnceAndAnEraseOrNoStrokeStoresNothing) {
    // No capture in this session: the white 1 x 1 picture is shared, nothing is stored.
    capturing->OnEndSession(true);
    ASSERT_TRUE(round.ShareImage);
    EXPECT_EQ(round.ShareImage->Width(), 1);
    EXPECT_FALSE(fs::exists(roots->Persistent() / "Alarm Clock.img"));

    // The height of 200 is ample, so it is the width of 63 that makes the request too small.
    capturing->OnImageCaptureRequest({0, 0, 63, 200});
    EXPECT_TRUE(copies.empty()) << "narrower than 64 pixels: nothing";
    Stroke({{-4, -4}, {4, 4}});  // the module asks for the capture
    ASSERT_EQ(copies.size(), 1u);
    // The stroke covers 8 units or 640 pixels each way, and the copy still comes out at 64 x 64:
    // its size does not follow the size of the drawing.
    EXPECT_EQ(copies[0]->Width(), 64);
    EXPECT_EQ(copies[0]->Height(), 64);
    ASSERT_TRUE(capturing->cachedTexture);

    // An erase ends with no capture: a win now stores nothing stale.
    capturing->OnEraseEvent(true);
    capturing->OnEndSession(true);
    EXPECT_FALSE(fs::exists(roots->Persistent() / "Alarm Clock.img"));

    Stroke({{-3, -3}, {3, 3}});
    capturing->OnEndSession(true);
    EXPECT_TRUE(fs::exists(roots->Persistent() / "Alarm Clock.img"));
    EXPECT_GT(round.ShareImage->Width(), 1);
    // If the picture stayed here, a level won without a stroke would store the drawing of the
    // level before.
    EXPECT_FALSE(capturing->cachedTexture) << "handed over, not kept for the next level";
    EXPECT_EQ(round.ShareItemName, round.GetCurrentItemNameWithPrefix());
}

namespace {
// Builds a picker by hand with the objects a slot switches on and off. There are 8 slots for the 3
// colours in the picker list, so slots 3 to 7 have no colour and must be locked.
class PickerTest : public stage::StageTest {
protected:
    void SetUp() override {
        stage::StageTest::SetUp();
        auto* root = engine::GameObject::Create("Picker");
        picker = root->AddComponent<ColorPicker>();
        picker->shopData = &shop;
        picker->gameData = &save;
        for (int i = 0; i < 8; ++i) {
            auto* go = engine::GameObject::Create("Slot", root->transform());
            auto* slot = go->AddComponent<ColorPickerItem>();
            slot->UnlockedGroup = engine::GameObject::Create("Unlocked", go->transform());
            slot->LockedGroup = engine::GameObject::Create("Locked", go->transform());
            slot->SelectedBG = engine::GameObject::Create("Selected", go->transform());
            slot->NewItem = engine::GameObject::Create("New", go->transform());
            slot->ColorItem = engine::GameObject::Create("Swatch", go->transform())->AddComponent<engine::UIImage>();
            // The position in this list is the slot number, which the picker matches with the
            // position in the shop's picker list.
            picker->items.push_back(slot);
        }
        picker->SelectedColor = engine::GameObject::Create("Selected", root->transform())->AddComponent<engine::UIImage>();
        picker->NewItem = engine::GameObject::Create("Badge", root->transform());
        shop.pickerItems = {0, 1, 3};
    }
    ColorPicker* picker = nullptr;
};
}  // namespace

TEST_F(PickerTest, SlotsShowThePickerListLockedSlotsDoNothingAndAChoiceSetsThePen) {
    save.SetColor(1);
    // Colour 3 is shown in slot 2, so its badge is expected there and not in slot 3.
    shop.colorItems[3].isNew = true;
    picker->OnButtonClicked();
    EXPECT_TRUE(picker->isPickerShowed);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(picker->items[i]->IsLocked(), i >= 3) << i;
        if (i >= 3) {
            EXPECT_FALSE(picker->items[i]->NewItem->activeSelf()) << i;
        }
    }
    // The picker finds the slot from the saved colour: id 1 is at position 1 of the list 0, 1, 3.
    EXPECT_EQ(picker->selectedIndex, 1);
    EXPECT_TRUE(picker->items[1]->SelectedBG->activeSelf());
    EXPECT_TRUE(picker->items[2]->NewItem->activeSelf()) << "a new colour's badge";
    EXPECT_EQ(picker->items[2]->ColorItem->color, shop.GetColorItemFromColorID(3)->color);

    picker->items[5]->OnButtonPressed();  // locked
    // A press on a locked slot leaves the saved colour as it was.
    EXPECT_EQ(save.ColorIndex(), 1);
    picker->items[2]->OnButtonPressed();
    // Slot 2 stores the colour's id 3, not its own number.
    EXPECT_EQ(save.ColorIndex(), 3);
    // The mark has to leave the old slot as well as appear on the new one.
    EXPECT_FALSE(picker->items[1]->SelectedBG->activeSelf());
    EXPECT_TRUE(picker->items[2]->SelectedBG->activeSelf());
    EXPECT_EQ(picker->SelectedColor->color, shop.GetColorItemFromColorID(3)->color);

    // Closing and opening again: the badge was shown once.
    picker->OnButtonClicked();
    // The button switches between open and closed, so the number of calls matters in this test.
    EXPECT_FALSE(picker->isPickerShowed);
    picker->OnButtonClicked();
    EXPECT_FALSE(picker->items[2]->NewItem->activeSelf());
    // A stroke beginning closes the open panel; closing a closed one changes nothing.
    picker->ClosePicker();
    EXPECT_FALSE(picker->isPickerShowed);
    // Unlike the button, this never opens the panel, so it can be called at each stroke without
    // asking first.
    picker->ClosePicker();
    EXPECT_FALSE(picker->isPickerShowed);
}

TEST_F(PickerTest, AnUnknownColourFromAnOldRecordFallsBackToTheFirstSlotAndIsStored) {
    // No colour in the catalogue has this id, as with a save that names a colour since removed.
    save.SetColor(4242);
    picker->SetEnabled(false);
    // Enabling makes the picker read the saved colour again. The replacement is written back, so
    // the save and the swatch agree afterwards.
    picker->SetEnabled(true);
    EXPECT_EQ(save.ColorIndex(), shop.GetColorItemFromPickerIndex(0)->ID);
    EXPECT_EQ(picker->SelectedColor->color, shop.GetColorItemFromPickerIndex(0)->color);
}
