/*
 * Reads the colour catalogue, keeps the pen picker's list of colour ids and queues rewards for the
 * unlock popup. The catalogue belongs in place before LoadLocal, which checks the stored ids
 * against it. When a progress counter rises, GetUnlockedNewItem finds a colour whose target was
 * crossed and puts it in the picker and the queue. ShowNextAnnouncement opens the popup for the
 * front of that queue, and FinishAnnouncement moves on to the next. Picker changes stay in memory
 * until SaveLocal writes them.
 */
#include "progress/ShopData.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/Logger.h"
#include "core/Utils.h"
#include "core/OfflineData.h"
#include "progress/SaveGameData.h"
#include "progress/ServiceHooks.h"
#include "engine/core/Registry.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;

namespace {
constexpr const char* kTag = "[ShopData]";

// A number field as an int; a value outside int is refused (the catalogue is outside input).
int IntField(const nlohmann::json& j, const char* key, int id) {
    const nlohmann::json& v = j.at(key);
    if (!v.is_number()) throw std::runtime_error("colour " + std::to_string(id) + ": " + key + " is not a number");
    const std::optional<int> n = engine::JsonToInt(v);
    if (!n) throw std::runtime_error("colour " + std::to_string(id) + ": " + key + " is out of range");
    return *n;
}

}  // namespace

ColorItem ShopData::ReadColorItem(const nlohmann::json& j) {
    if (!j.is_object()) throw std::runtime_error("a colour item is not an object");
    ColorItem item;
    item.name = j.value("name", std::string());
    // The ID is not known yet, so an error in it is reported as colour 0; later errors carry the
    // real ID.
    item.ID = IntField(j, "ID", 0);
    if (!ShopData::TryParseHexColor(j.at("color").get<std::string>(), item.color))
        throw std::runtime_error("colour " + std::to_string(item.ID) + " has an unreadable color");
    // paintColor may be left out and then stays white, but one that is present has to parse.
    if (j.contains("paintColor") && !ShopData::TryParseHexColor(j["paintColor"].get<std::string>(), item.paintColor))
        throw std::runtime_error("colour " + std::to_string(item.ID) + " has an unreadable paintColor");
    item.paintMaterial = j.value("paintMaterial", std::string());
    item.material = j.value("material", std::string());
    item.texture = j.value("texture", std::string());
    const auto& g = j.at("targetGroup");
    auto group = g.is_string() ? TargetGroupFromName(g.get<std::string>())
                               : TargetGroupFromValue(IntField(j, "targetGroup", item.ID));
    if (!group) throw std::runtime_error("colour " + std::to_string(item.ID) + " has an unknown targetGroup");
    item.targetGroup = *group;
    item.targetAmount = IntField(j, "targetAmount", item.ID);
    return item;
}

bool ShopData::LoadCatalogue(const nlohmann::json& data) {
    try {
        // Entries are collected aside, so one that throws leaves colorItems as it was. A
        // successful load replaces the vector, and pointers handed out by GetColorItemFromColorID
        // before it no longer hold.
        std::vector<ColorItem> items;
        const auto& fields = data.contains("fields") ? data.at("fields") : data;
        for (const auto& j : fields.at("colorItems")) items.push_back(ReadColorItem(j));
        colorItems = std::move(items);
        return true;
    } catch (const std::exception& e) {
        Logger::Error(std::string("Colour catalogue not loaded: ") + e.what(), kTag);
        return false;
    }
}

bool ShopData::LoadCatalogueFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        Logger::Error("Colour catalogue not found: " + path.string(), kTag);
        return false;
    }
    // With exceptions turned off, a syntax error gives a discarded value, tested next, instead of
    // a throw.
    auto data = nlohmann::json::parse(in, nullptr, false);
    if (data.is_discarded()) {
        Logger::Error("Colour catalogue is not JSON: " + path.string(), kTag);
        return false;
    }
    return LoadCatalogue(data);
}

void ShopData::LoadLocal() {
    pickerItems.clear();
    std::string text = OfflineData::GetString(COLOR_PICKER_KEY, "");
    size_t start = 0;
    // The text does not change inside the loop, so this test only keeps a blank record out; the
    // break after the last part ends the loop. With 3 and 7 in the catalogue, "3,3,7" gives the
    // picker 3, 7.
    while (text.find_first_not_of(" \t\r\n") != std::string::npos) {
        size_t comma = text.find(',', start);
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int id = 0;
        // The stored list is outside input: unreadable, unknown and repeated ids are skipped,
        // and the picker never holds more than its slots.
        if (!Quillfen::Utilities::Utils::TryParseInt(part, id))
            Logger::Error("Unreadable picker entry \"" + part + "\" in \"" + text + "\"", kTag);
        else if (!colorItems.empty() && !GetColorItemFromColorID(id))
            Logger::Error("Picker entry " + std::to_string(id) + " names no colour of the catalogue", kTag);
        else if (ColorPickerCount() < MAX_PICKER_COLORS) AddColorIndexToPicker(id);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // The picker has at least one entry after a load, even when every stored one was refused.
    if (pickerItems.empty()) pickerItems.push_back(0);
}

void ShopData::SaveLocal() const { OfflineData::SetString(COLOR_PICKER_KEY, GetPickerItemString()); }

std::string ShopData::GetPickerItemString() const {
    std::string s;
    for (size_t i = 0; i < pickerItems.size(); ++i) {
        if (i) s += ',';
        s += std::to_string(pickerItems[i]);
    }
    return s;
}

// Appends the id unless it is already there. The slot limit is not enforced here, so callers check
// for room first.
void ShopData::AddColorIndexToPicker(int id) {
    if (!IsInPickerList(id)) pickerItems.push_back(id);
}

void ShopData::RemoveColorIndexFromPicker(int id) {
    auto it = std::find(pickerItems.begin(), pickerItems.end(), id);
    if (it != pickerItems.end()) pickerItems.erase(it);
}

bool ShopData::IsInPickerList(int id) const {
    return std::find(pickerItems.begin(), pickerItems.end(), id) != pickerItems.end();
}

// Puts the id in the first slot and drops the last one, so the length stays the same: 1,2,3,4
// pushed with 9 becomes 9,1,2,3.
void ShopData::ForcePushToPicker(int id) {
    if (pickerItems.empty()) {
        pickerItems.push_back(id);
        return;
    }
    // Runs from the back so that each id is copied before its slot is overwritten.
    for (size_t i = pickerItems.size() - 1; i > 0; --i) pickerItems[i] = pickerItems[i - 1];
    pickerItems[0] = id;
}

const ColorItem* ShopData::GetColorItemFromColorID(int id) const {
    for (const auto& item : colorItems)
        if (item.ID == id) return &item;
    return nullptr;
}

int ShopData::GetColorIndexFromColorID(int id) const {
    for (size_t i = 0; i < colorItems.size(); ++i)
        if (colorItems[i].ID == id) return static_cast<int>(i);
    return -1;
}

// Null means either a slot outside the picker or a stored id that the catalogue does not have.
const ColorItem* ShopData::GetColorItemFromPickerIndex(int slot) const {
    if (slot < 0 || slot >= ColorPickerCount()) return nullptr;
    return GetColorItemFromColorID(pickerItems[slot]);
}

int ShopData::GetColorIndexFromPicker(int slot) const {
    const ColorItem* item = GetColorItemFromPickerIndex(slot);
    return item ? item->ID : -1;
}

// Takes the first colour, in catalogue order, whose target lies above oldValue and at or below
// newValue. A target of 5 matches the step from 4 to 5 but not the one from 5 to 6, so a rising
// counter does not unlock it twice. Returns the catalogue position, or -1 without a match.
int ShopData::GetUnlockedNewItem(TargetGroup group, int oldValue, int newValue) {
    for (size_t i = 0; i < colorItems.size(); ++i) {
        ColorItem& item = colorItems[i];
        if (item.targetGroup != group || item.targetAmount <= oldValue || item.targetAmount > newValue) continue;
        unlockedItem.type = RewardType::COLOR;
        unlockedItem.value = ToHexString(item.color);
        unlockedItem.itemIndex = static_cast<int>(i);
        item.isNew = true;
        hasNewItem = true;
        // The save game never announces the first catalogue item (its result below 1).
        if (i >= 1) QueueAnnouncement(unlockedItem);
        if (CanPickMoreColor()) AddColorIndexToPicker(item.ID);
        else ForcePushToPicker(item.ID);
        return static_cast<int>(i);
    }
    return -1;
}

// Worked out from the current counters each time, with no stored flag; a target of 0 or less needs
// no progress.
bool ShopData::IsUnlocked(const ColorItem& item, const SaveGameData& save) const {
    return item.targetAmount <= 0 || save.GetTargetProgress(item.targetGroup) >= item.targetAmount;
}

int ShopData::NewItemsCount() const {
    return static_cast<int>(
        std::count_if(colorItems.begin(), colorItems.end(), [](const ColorItem& c) { return c.isNew; }));
}

void ShopData::TriggerTutorialRewarded(int grantedHearts) {
    UnlockItem hearts;
    hearts.type = RewardType::HEARTS;
    if (grantedHearts > 0) {
        hearts.amount = grantedHearts;
        hearts.granted = true;
    }
    // This goes behind announcements already waiting, so the popup opened next may show an older
    // one first.
    QueueAnnouncement(hearts);
    ShowNextAnnouncement();
}

// The serial is given to the queued copy. unlockedItem is then set back to the front, so a new
// arrival does not replace the reward that is due first.
void ShopData::QueueAnnouncement(UnlockItem item) {
    static int nextSerial = 0;
    item.serial = ++nextSerial;
    announcements.push_back(std::move(item));
    unlockedItem = announcements.front();
}

void ShopData::ShowNextAnnouncement() {
    if (announcements.empty()) return;
    // The popup call carries only a menu type, so the reward to show has to be in unlockedItem
    // beforehand.
    unlockedItem = announcements.front();
    ServiceHooks::ShowPopup(POPUP_UNLOCKED);
}

// A serial that is not at the front is ignored, so finishing the same announcement twice cannot
// drop the one behind it.
void ShopData::FinishAnnouncement(int serial) {
    if (announcements.empty() || announcements.front().serial != serial) return;
    announcements.pop_front();
    if (!announcements.empty()) ShowNextAnnouncement();
}

std::string ShopData::ToHexString(engine::Color color) {
    engine::Color32 c = engine::Color32::From(color);
    // Room for '#', six hex digits and the terminating zero; alpha is not written.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
    return buf;
}

// Accepts "#RRGGBB" and "#RRGGBBAA" in either case, and leaves color untouched on failure. Without
// alpha digits, alpha stays 255: "#FF8000" gives 255, 128, 0, 255.
bool ShopData::TryParseHexColor(const std::string& text, engine::Color& color) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    // Pair k starts at character 1 + 2k, so 7 characters give three passes and 9 give four.
    for (size_t k = 0; k * 2 + 1 < text.size(); ++k) {
        unsigned byte = 0;
        for (size_t d = 1 + k * 2; d < 3 + k * 2; ++d) {
            char ch = text[d];
            int h = ch >= '0' && ch <= '9'   ? ch - '0'
                    : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                             : -1;
            if (h < 0) return false;
            byte = byte * 16 + static_cast<unsigned>(h);
        }
        v[k] = byte;
    }
    color = engine::Color32{uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3])}.ToColor();
    return true;
}

}  // namespace Marrowick
