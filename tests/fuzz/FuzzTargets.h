#pragma once
// Entry points for the readers of outside input. Each takes raw bytes, must
// never crash or leak, and returns "" or a description of a broken invariant.
// The libFuzzer mains (FuzzMain.cpp) and the corpus replay test
// (tests/fuzz_regression) call the same functions.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/CoreLog.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/gfx/Bitmap.h"
#include "engine/platform/BinaryArchive.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/Log.h"
#include "engine/platform/WebRequest.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"
#include "core/events/Channels.h"
#include "progress/ProgressTypes.h"
#include "progress/ShopData.h"
#include "progress/SyncGameData.h"
#include "core/GameConfig.h"
#include "services/DeviceInfo.h"
#include "services/Records.h"

namespace fuzz {

using Bytes = std::span<const uint8_t>;
using Entry = std::string (*)(Bytes);

inline std::string_view AsText(Bytes data) { return {reinterpret_cast<const char*>(data.data()), data.size()}; }

// Parsers log every refusal; thousands of lines a second only slow the run.
inline void Quiet() {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    engine::SetCoreLogSink([](engine::CoreLogLevel, std::string_view) {});
}

// ---- binary object files ----

struct Item {
    static constexpr std::string_view SerialTypeName = "Item";
    std::string name;
    float weight = 0;
    void Serialize(engine::BinaryArchive& ar) { ar(name, weight); }
};

enum class Kind : uint8_t { A, B };

// Every kind of value the format has. Version 2 appended a field: reading a version 2
// file as version 1 skips it.
template <uint32_t V>
struct RecordOf {
    static constexpr std::string_view SerialTypeName = "Record";
    static constexpr uint32_t SerialVersion = V;
    int32_t i = 0;
    int64_t big = 0;
    uint16_t small = 0;
    uint64_t ubig = 0;
    double d = 0;
    bool flag = false;
    Kind kind = Kind::A;
    std::vector<uint8_t> bytes;
    std::vector<Item> items;
    std::map<std::string, int> counts;
    std::optional<Item> maybe;
    std::unique_ptr<RecordOf> child;
    std::string added;  // version 2
    void Serialize(engine::BinaryArchive& ar) {
        ar(i, big, small, ubig, d, flag, kind, bytes, items, counts, maybe, child);
        if (V >= 2 && ar.Version() >= 2) ar(added);
    }
};
using Record = RecordOf<2>;
using RecordV1 = RecordOf<1>;

// A value that was read writes out to bytes that read back to the same bytes.
template <class T>
std::string BinaryRoundTrip(Bytes data) {
    std::optional<T> value;
    try {
        value.emplace(engine::BinaryArchive::FromBytes<T>(data));
    } catch (const engine::BinaryFormatError&) {
        return "";
    }
    const std::vector<uint8_t> once = engine::BinaryArchive::ToBytes(*value);
    try {
        size_t used = 0;
        const std::vector<uint8_t> twice = engine::BinaryArchive::ToBytes(
            engine::BinaryArchive::FromBytes<T>(once, &used));
        if (used != once.size()) return "a written object does not read back whole";
        if (twice != once) return "a written object reads back different";
    } catch (const engine::BinaryFormatError& e) {
        return std::string("a written object does not read back: ") + e.what();
    }
    return "";
}

inline std::string BinaryObject(Bytes data) {
    for (Entry e : {&BinaryRoundTrip<Record>, &BinaryRoundTrip<RecordV1>, &BinaryRoundTrip<std::vector<std::string>>,
                    &BinaryRoundTrip<std::map<std::string, int64_t>>})
        if (std::string err = e(data); !err.empty()) return err;
    return "";
}

// ---- content bundles ----

inline std::string BundleArchive(Bytes data) {
    std::shared_ptr<engine::Bundle> bundle;
    try {
        bundle = engine::Bundle::LoadFromMemory(std::vector<uint8_t>(data.begin(), data.end()), "fuzz");
    } catch (const engine::BundleError&) {
        return "";
    }
    for (const std::string& name : bundle->GetAllAssetNames()) {
        if (!bundle->Contains(name) || !bundle->TypeOf(name)) return "a listed asset is not found by name";
        try {
            const engine::BundleAsset asset = bundle->LoadAsset(name);
            if (asset.name != name) return "an asset loads under another name";
        } catch (const engine::BundleError&) {
        }
    }
    bundle->Unload(true);
    return "";
}

// ---- templates, scenes and data assets ----

// Every engine and game type a downloaded template may name.
inline void RegisterTypes() {
    static const bool once = [] {
        engine::RegisterEngineComponents();
        Marrowick::RegisterProgressTypes();
        Marrowick::RegisterEventChannels();
        return true;
    }();
    (void)once;
}

// {"assets": [descriptions]} is registered first; {"objects": [...]} or an
// array builds a scene; any other object is a template.
inline std::string TemplateScene(Bytes data) {
    const nlohmann::json desc = nlohmann::json::parse(AsText(data), nullptr, false);
    if (desc.is_discarded()) return "";
    RegisterTypes();
    engine::Engine e;
    if (desc.is_object())
        if (auto it = desc.find("assets"); it != desc.end() && it->is_array()) {
            for (const auto& a : *it) e.assets().Register(a);
            e.assets().CreateAll();
        }
    const bool scene = desc.is_array() || (desc.is_object() && desc.contains("objects"));
    if (scene) {
        e.scenes().LoadSceneNow("Fuzz", desc, engine::LoadSceneMode::Single);
    } else if (engine::GameObject* root = engine::Template::Instantiate(desc)) {
        engine::Template::Instantiate(desc, root->transform());
    }
    for (int i = 0; i < 3; ++i) e.Step(1.0f / 30);
    return "";
}

// ---- save records ----

inline std::string SaveRecord(Bytes data) {
    Marrowick::SyncGameData record;
    if (!Marrowick::SyncGameData::FromJson(std::string(AsText(data)), record)) return "";
    Marrowick::SyncGameData again;
    std::string error;
    if (!Marrowick::SyncGameData::FromJson(record.ToJson(), again, &error))
        return "a written record does not read back: " + error;
    if (!(again == record)) return "a written record reads back different";
    return "";
}

// ---- colour catalogue ----

inline std::string ColourCatalogue(Bytes data) {
    const nlohmann::json j = nlohmann::json::parse(AsText(data), nullptr, false);
    if (j.is_discarded()) return "";
    Marrowick::ShopData shop;
    if (!shop.LoadCatalogue(j)) return shop.colorItems.empty() ? "" : "a refused catalogue left items behind";
    for (const auto& item : shop.colorItems)
        if (shop.GetColorItemFromColorID(item.ID) == nullptr) return "a loaded colour is not found by its ID";
    return "";
}

// ---- pictures ----

inline std::string Picture(Bytes data) {
    engine::Bitmap bitmap;
    if (engine::DecodeImage(data, bitmap)) {
        if (bitmap.Empty()) return "a decoded picture is empty";
        if (bitmap.Data().size() != static_cast<size_t>(bitmap.Width()) * bitmap.Height() * bitmap.Channels())
            return "a decoded picture's pixels do not match its size";
    }
    engine::DecodedImage image;
    std::string error;
    if (engine::DecodeImage(data, image, error)) {
        if (image.width <= 0 || image.height <= 0) return "a downloaded picture is empty";
        if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
            return "a downloaded picture's pixels do not match its size";
    }
    return "";
}

// ---- text with rich-text tags ----

// Byte 0 picks the box and options, the rest is the text.
inline std::string RichTextLayout(Bytes data) {
    static const std::shared_ptr<engine::Font> font = engine::Font::SystemDefault();
    if (data.empty()) return "";
    const uint8_t options = data[0];
    const std::string_view text = AsText(data.subspan(1));
    engine::StripRichText(text);
    if (!font) return "";
    engine::TextStyle style;
    style.font = font;
    style.size = 8 + (options & 0x0f);
    style.boxWidth = (options & 0x30) ? 16 * ((options >> 4) & 0x3) : 0;
    style.richText = (options & 0x40) == 0;
    style.outline = (options & 0x80) ? 2 : 0;
    style.horizontal = engine::HorizontalAlign::Center;
    const engine::TextLayout layout = engine::LayoutText(text, style);
    if (layout.contentWidth < 0 || layout.contentHeight < 0) return "negative text size";
    int bottom = 0;
    for (const auto& line : layout.lines) {
        if (line.height <= 0) return "a text line without height";
        if (line.top < bottom) return "text lines overlap";
        bottom = line.top + line.height;
    }
    return "";
}

// ---- the game configuration (back end, cache, packaged copy) ----

// JSON text or the binary form; whatever reads must survive a write and read back equal.
inline std::string GameConfiguration(Bytes data) {
    std::optional<Marrowick::GameConfig> config;
    try {
        config = Marrowick::GameConfig::FromJsonText(AsText(data));
    } catch (const std::runtime_error&) {
    }
    if (!config) {
        try {
            config = engine::BinaryArchive::FromBytes<Marrowick::GameConfig>(data);
        } catch (const std::exception&) {
            return "";
        }
    }
    (void)config->Problem();
    // A binary configuration may hold strings that are not UTF-8: they have no JSON text form.
    std::string jsonText;
    try {
        jsonText = config->ToJson().dump();
    } catch (const nlohmann::json::type_error&) {
    }
    if (!jsonText.empty() && !(Marrowick::GameConfig::FromJson(nlohmann::json::parse(jsonText)) == *config))
        return "a configuration does not read back from its JSON form";
    if (!(engine::BinaryArchive::FromBytes<Marrowick::GameConfig>(engine::BinaryArchive::ToBytes(*config)) == *config))
        return "a configuration does not read back from its binary form";
    return "";
}

// ---- answers of the back end: the QFUID answer and the response envelope ----
inline std::string ServiceAnswer(Bytes data) {
    const std::string text(AsText(data));
    const std::string id = Quillfen::SDK::DeviceInfo::ParseQFUID(text);
    if (!id.empty() && !nlohmann::json::accept(text)) return "an id taken from text that is not JSON";
    // What may be stored and printed in every log line: 32 or 36 characters, no space or control byte.
    for (const std::string& candidate : {id, text}) {
        const std::string kept = Quillfen::SDK::DeviceInfo::CheckedQFUID(candidate);
        if (kept.empty()) continue;
        if (kept.size() != 32 && kept.size() != 36)
            return "a kept QFUID of " + std::to_string(kept.size()) + " characters";
        for (unsigned char c : kept)
            if (c <= ' ' || c >= 0x7f) return "a kept QFUID with a space or control byte";
    }
    try {
        (void)Quillfen::SDK::FromJsonText<Quillfen::SDK::ResponseData>(text);
        (void)Quillfen::SDK::FromJsonText<Quillfen::SDK::MessageInfo>(text);
        (void)Quillfen::SDK::FromJsonText<Quillfen::SDK::CrossPromoResponse>(text);
    } catch (const Quillfen::SDK::RecordError&) {
    }
    return "";
}

struct Target {
    const char* name;
    Entry entry;
};

inline constexpr Target kTargets[] = {
    {"binary_object", &BinaryObject},       {"bundle", &BundleArchive},
    {"template_scene", &TemplateScene},     {"save_record", &SaveRecord},
    {"colour_catalogue", &ColourCatalogue}, {"picture", &Picture},
    {"rich_text", &RichTextLayout},         {"game_config", &GameConfiguration},
    {"service_answer", &ServiceAnswer},
};

}  // namespace fuzz
