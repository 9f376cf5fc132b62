/*
 * Finds the fonts and text materials that data refers to by name, and reads the language entries
 * using them. Loaded resources are kept in one process-wide library, so entries naming the same
 * font share one object. ReadField fills an entry's plain fields and then resolves its resources
 * at once, so the folders must be added before language data is read. Failed lookups are not
 * stored, which lets a name succeed later once its folder is known.
 */
#include "ui/LanguageInfo.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/Logger.h"
#include "engine/core/Registry.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/text/Font.h"
#include "engine/ui/UIGraphics.h"

namespace Marrowick {

using Quillfen::Utilities::Logger;
namespace fs = std::filesystem;

int LanguageInfo::GetSize(FONT_SIZE size) const {
    switch (size) {
        case FONT_SIZE::VERY_LARGE: return VeryLargeFontSize;
        case FONT_SIZE::LARGE: return LargeFontSize;
        case FONT_SIZE::SMALL: return SmallFontSize;
        case FONT_SIZE::VERY_SMALL: return VerySmallFontSize;
        case FONT_SIZE::MEDIUM_SMALL: return MediumSmallFontSize;
        case FONT_SIZE::LARGE_MEDIUM: return LargeMediumFontSize;
        // MEDIUM has no case of its own and lands here, together with values outside the enum.
        default: return MediumFontSize;
    }
}

namespace FontResources {
namespace {
constexpr const char* kTag = "[Localization]";

struct Library {
    std::vector<std::string> folders;
    std::map<std::string, std::shared_ptr<engine::Font>> fonts;
    std::map<std::string, std::shared_ptr<engine::TextMaterial>> materials;
};

Library& Lib() {
    // Created on first use, so a call made during the static initialisation of another file still
    // finds a constructed library.
    static Library lib;
    return lib;
}

// The first existing "<folder>/<name><ext>".
fs::path FindFile(const std::string& name, std::initializer_list<const char*> exts) {
    // Folder order outranks extension order: "X.otf" in the first folder is chosen over "X.ttf" in
    // the second.
    for (const auto& folder : Lib().folders)
        for (const char* ext : exts) {
            fs::path p = fs::path(folder) / name;
            // The ending is appended, since replace_extension would cut a name such as "Noto.Sans"
            // at its dot.
            p += ext;
            std::error_code ec;
            // With an error code, a path that can't be examined counts as not found instead of
            // throwing.
            if (fs::is_regular_file(p, ec)) return p;
        }
    return {};
}

// The empty ending comes first, so a name that already carries its extension is taken as it
// stands.
fs::path FindFontFile(const std::string& name) { return FindFile(name, {"", ".ttf", ".otf", ".ttc"}); }
}  // namespace

void AddFolder(const std::string& folder) { Lib().folders.push_back(folder); }

// The folders go too and must be added again. Fonts and materials still held by entries live on
// through their shared pointers.
void Clear() { Lib() = Library{}; }

std::shared_ptr<engine::Font> FindFont(const std::string& name) {
    Library& lib = Lib();
    if (auto it = lib.fonts.find(name); it != lib.fonts.end()) return it->second;
    const fs::path file = FindFontFile(name);
    if (file.empty()) {
        Logger::Error("No font resource named " + name, kTag);
        return nullptr;
    }
    auto regular = engine::FontFace::FromFile(file.string());
    if (!regular) return nullptr;  // logged by the loader
    std::shared_ptr<engine::FontFace> bold;
    // 8 is the length of "-Regular", and what follows it is kept: "NotoSans-Regular.ttf" looks for
    // "NotoSans-Bold.ttf". Without such a file bold stays null, which is not treated as an error.
    if (const auto pos = name.rfind("-Regular"); pos != std::string::npos) {
        const fs::path boldFile = FindFontFile(name.substr(0, pos) + "-Bold" + name.substr(pos + 8));
        if (!boldFile.empty()) bold = engine::FontFace::FromFile(boldFile.string());
    }
    auto font = engine::Font::Single(regular, bold);
    lib.fonts[name] = font;
    return font;
}

engine::TextMaterial ParseMaterial(const std::string& text) {
    const nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error("a text material is a JSON object");
    // Keys absent from the text keep the defaults of TextMaterial.
    engine::TextMaterial m;
    if (j.contains("outline")) m.outline = j.at("outline").get<float>();
    if (j.contains("outlineColor")) {
        // ReadField reports failure by returning false; it becomes an exception here, so
        // FindMaterial handles a bad colour and broken JSON in the same catch.
        engine::LoadContext ctx;
        ctx.where = "text material";
        if (!engine::ReadField(m.outlineColor, j.at("outlineColor"), ctx))
            throw std::runtime_error("bad outlineColor " + j.at("outlineColor").dump());
    }
    return m;
}

std::shared_ptr<engine::TextMaterial> FindMaterial(const std::string& name) {
    Library& lib = Lib();
    if (auto it = lib.materials.find(name); it != lib.materials.end()) return it->second;
    std::shared_ptr<engine::TextMaterial> material;
    // The material file is tried first, so it takes precedence over the plain look a font of the
    // same name would give.
    if (const fs::path file = FindFile(name, {".material.json"}); !file.empty()) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        try {
            material = std::make_shared<engine::TextMaterial>(ParseMaterial(text.str()));
        } catch (const std::exception& e) {
            Logger::Error("Bad text material " + file.string() + ": " + e.what(), kTag);
            // Leaving before the store below means the file is read again at the next request.
            return nullptr;
        }
    } else if (!FindFontFile(name).empty()) {
        material = std::make_shared<engine::TextMaterial>();  // the font's own, plain look
    } else {
        Logger::Error("No text material named " + name, kTag);
        return nullptr;
    }
    lib.materials[name] = material;
    return material;
}

}  // namespace FontResources

bool ReadField(LanguageInfo& out, const nlohmann::json& j, engine::LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected a language entry (an object)");
        return false;
    }
    bool ok = true;
    auto text = [&](const char* key, std::string& field) {
        // The read stands to the left of "&& ok" on purpose: the other way round, one bad field
        // would stop all later ones from being read.
        if (j.contains(key)) ok = engine::ReadField(field, j.at(key), ctx) && ok;
    };
    auto number = [&](const char* key, int& field) {
        if (j.contains(key)) ok = engine::ReadField(field, j.at(key), ctx) && ok;
    };
    text("Name", out.Name);
    text("displayName", out.displayName);
    text("bundlePath", out.bundlePath);
    text("fontPath", out.fontPath);
    text("outlineMaterialPath", out.outlineMaterialPath);
    number("VeryLargeFontSize", out.VeryLargeFontSize);
    number("LargeFontSize", out.LargeFontSize);
    number("LargeMediumFontSize", out.LargeMediumFontSize);
    number("MediumFontSize", out.MediumFontSize);
    number("MediumSmallFontSize", out.MediumSmallFontSize);
    number("SmallFontSize", out.SmallFontSize);
    number("VerySmallFontSize", out.VerySmallFontSize);
    // Resource names; empty for the languages whose font comes from a bundle.
    auto resource = [&](const char* key) -> std::string {
        // A value that isn't a string, such as null, counts as absent and doesn't fail the entry.
        return j.contains(key) && j.at(key).is_string() ? j.at(key).get<std::string>() : std::string();
    };
    // A font that can't be found leaves a null pointer but doesn't touch ok, so the entry is still
    // accepted; the same holds for both materials.
    if (auto name = resource("RegularFont"); !name.empty()) out.RegularFont = FontResources::FindFont(name);
    if (auto name = resource("RegularMaterial"); !name.empty()) out.RegularMaterial = FontResources::FindMaterial(name);
    if (auto name = resource("OutlineMaterial"); !name.empty()) out.OutlineMaterial = FontResources::FindMaterial(name);
    if (auto name = resource("sprite"); !name.empty()) {
        // A missing flag is logged by the picture loader; the entry stays usable.
        engine::ReadField(out.sprite, j.at("sprite"), ctx);
    }
    // False means at least one text or number field was bad; the other fields of out have been
    // filled all the same.
    return ok;
}

}  // namespace Marrowick
