// The screens' buttons come from the interface kit: no button wears a typed letter for an
// icon ("X" to close, "<" to go back), and every close button is a kit round button.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// A missing "components" or "type" reads as empty, so plain nodes without components simply give
// false.
bool HasComponent(const nlohmann::json& o, const std::string& type) {
    for (const auto& c : o.value("components", nlohmann::json::array()))
        if (c.value("type", "") == type) return true;
    return false;
}
// The first Image component that has fields decides. Without one the result is "", which fails the
// prefix test for close buttons.
std::string SpriteOf(const nlohmann::json& o) {
    for (const auto& c : o.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "Image" && c.contains("fields")) return c["fields"].value("sprite", "");
    return "";
}
// Texts under `o` that are a lone sign standing in for an icon.
void LetterIcons(const nlohmann::json& o, std::vector<std::string>& out) {
    for (const auto& c : o.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "Text" && c.contains("fields")) {
            const std::string t = c["fields"].value("text", "");
            if (t == "X" || t == "x" || t == "<" || t == ">") out.push_back(t);
        }
    // A button's label is usually a child node, so the search goes down through all levels below
    // the button.
    for (const auto& ch : o.value("children", nlohmann::json::array())) LetterIcons(ch, out);
}
// The path grows with the depth, as in "Shop.json/Panel/Close", so a fault names the exact node.
void Walk(const nlohmann::json& o, const std::string& where, std::vector<std::string>& faults) {
    if (!o.is_object()) return;
    const std::string name = o.value("name", "");
    if (HasComponent(o, "Button")) {
        std::vector<std::string> letters;
        LetterIcons(o, letters);
        for (const auto& l : letters) faults.push_back(where + "/" + name + ": the letter \"" + l + "\" as its icon");
        // With start position 0, rfind matches at the beginning or not at all, which makes it a
        // prefix test.
        if (name == "Close" && SpriteOf(o).rfind("UI/btn_round_", 0) != 0)
            faults.push_back(where + "/" + name + ": not a kit round button (" + SpriteOf(o) + ")");
    }
    for (const auto& ch : o.value("children", nlohmann::json::array())) Walk(ch, where + "/" + name, faults);
}
}  // namespace

TEST(KitButtons, NoButtonWearsALetterForAnIconAndCloseButtonsAreKitButtons) {
    const fs::path root = fs::path(MW_SOURCE_DIR) / "content";
    std::vector<std::string> faults;
    int files = 0;
    for (const char* dir : {"ui/menus", "story/menus", "levels/templates"}) {
        // A moved or renamed folder fails here instead of passing as a folder without faults.
        ASSERT_TRUE(fs::is_directory(root / dir)) << dir;
        for (const auto& e : fs::directory_iterator(root / dir)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            // The last argument turns exceptions off: broken JSON comes back as a discarded value,
            // which the next line reports with its path.
            const auto j = nlohmann::json::parse(in, nullptr, false);
            ASSERT_FALSE(j.is_discarded()) << e.path();
            ++files;
            Walk(j, e.path().filename().string(), faults);
        }
    }
    // Guards against a scan that passes because it found hardly any files.
    EXPECT_GT(files, 10);
    for (const auto& f : faults) ADD_FAILURE() << f;
}
