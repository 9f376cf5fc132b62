/*
 * Supplies level templates, result items and prepared drawings from a content folder and an
 * optional bundle, and holds the one current source. PackagedContent indexes level and result item
 * names when constructed, but reads and parses a file at each request and calls back before
 * returning. The routing lambdas ask for the current source at call time, so a later SetCurrent
 * redirects requests without routing them again.
 */
#include "levels/ContentSource.h"

#include <fstream>
#include <sstream>

#include "core/Logger.h"
#include "drawing/Seams.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Bundle.h"
#include "progress/RoundInfo.h"

namespace Marrowick {
namespace fs = std::filesystem;
using Quillfen::Utilities::Logger;

namespace {
std::shared_ptr<ContentSource>& Slot() {
    static std::shared_ptr<ContentSource> current;
    return current;
}

// A file that cannot be opened and an empty file both give "", and callers treat both as absent.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Item keys are plain names: nothing that could leave the folder it is looked up in.
bool IsPlainKey(const std::string& key) {
    if (key.empty() || key.find("..") != std::string::npos) return false;
    // The unsigned type matters: with a signed char, bytes of 0x80 and above, as in UTF-8 names,
    // would be negative and be rejected as control characters.
    for (unsigned char c : key)
        if (c < 0x20 || c == '/' || c == '\\' || c == ':') return false;
    return true;
}
}  // namespace

ContentSource& ContentSource::Current() {
    // The default is built on the first request, and again after SetCurrent was given null. Its
    // empty bundle path means that drawings come from loose files.
    if (!Slot()) Slot() = std::make_shared<PackagedContent>(fs::path("content"), fs::path());
    return *Slot();
}

// The caller receives ownership of the previous source and can restore it later. If nobody keeps
// it, references obtained earlier from Current() become invalid.
std::shared_ptr<ContentSource> ContentSource::SetCurrent(std::shared_ptr<ContentSource> source) {
    auto previous = Slot();
    Slot() = std::move(source);
    return previous;
}

PackagedContent::PackagedContent(fs::path contentRoot, fs::path bundleFile)
    : root_(std::move(contentRoot)), bundleFile_(std::move(bundleFile)) {
    std::error_code ec;
    // Templates are indexed by file name without extension, whatever their subfolder. Names must
    // therefore be unique across the whole tree; without the folder the index stays empty.
    if (fs::is_directory(root_ / "levels", ec))
        for (auto it = fs::recursive_directory_iterator(root_ / "levels", ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".json") {
                const std::string name = it->path().stem().string();
                // emplace does not overwrite, so the first file found keeps the name and a later
                // one is only logged.
                if (!levelFiles_.emplace(name, it->path()).second)
                    Logger::Error("Two level templates named " + name, "[AssetBundle]");
            }
    if (fs::is_directory(root_ / "resultitems", ec))
        for (const auto& e : fs::directory_iterator(root_ / "resultitems", ec))
            if (e.is_regular_file()) {
                const std::string file = e.path().filename().string();
                // Cuts at the first dot, so "cat.color.json" gives the key "cat"; a name without a
                // dot is taken whole, as find then returns npos.
                coloringItems_.insert(file.substr(0, file.find('.')));
            }
    if (!bundleFile_.empty() && fs::exists(bundleFile_, ec)) {
        try {
            drawings_ = engine::Bundle::LoadFromFile(bundleFile_);
        } catch (const std::exception& e) {
            // After a failed open drawings_ stays null, which sends GetDrawingData to the loose
            // files.
            Logger::Error(std::string("Could not open the prepared drawings: ") + e.what(), "[AssetBundle]");
        }
    }
}

TemplatePtr PackagedContent::ReadTemplate(const fs::path& file) const {
    const std::string text = ReadText(file);
    if (text.empty()) return nullptr;
    // With exceptions turned off, malformed text comes back as a discarded value, which is checked
    // next.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Logger::Error("Damaged template " + file.filename().string(), "[AssetBundle]");
        return nullptr;
    }
    return std::make_shared<const nlohmann::json>(std::move(json));
}

void PackagedContent::GetBundleTemplate(const std::string& name, TemplateCallback done) {
    auto it = levelFiles_.find(name);
    // An unknown name and a damaged file both reach the callback as null.
    TemplatePtr t = it == levelFiles_.end() ? nullptr : ReadTemplate(it->second);
    if (done) done(std::move(t));
}

void PackagedContent::GetResultItem(const std::string& itemKey, TemplateCallback done) {
    TemplatePtr t;
    // The key is checked before it becomes part of a path, and keys missing from the index cost no
    // file access.
    if (IsPlainKey(itemKey) && coloringItems_.count(itemKey))
        t = ReadTemplate(root_ / "resultitems" / (itemKey + ".json"));
    if (done) done(std::move(t));
}

bool PackagedContent::IsColoringItem(const std::string& itemKey) const { return coloringItems_.count(itemKey) > 0; }

void PackagedContent::GetDrawingData(const std::string& itemKey, TextCallback done) {
    std::string text;
    if (IsPlainKey(itemKey)) {
        // An open bundle is the only place searched: a key it lacks gives empty text. The loose
        // files, the prepared folder first, are used only when no bundle is open.
        if (drawings_ && drawings_->Contains(itemKey)) {
            try {
                text = drawings_->LoadAsset(itemKey).Text();
            } catch (const std::exception& e) {
                Logger::Error(e.what(), "[AssetBundle]");
            }
        } else if (!drawings_) {
            text = ReadText(root_ / "drawings" / "prepared" / (itemKey + ".points"));
            if (text.empty()) text = ReadText(root_ / "drawings" / (itemKey + ".points"));
        }
    }
    // The callback runs after every outcome, including a rejected key or a failed load, so a
    // waiting caller gets its answer.
    if (done) done(text);
}

bool PackagedContent::HasScene(const std::string& sceneName) const {
    return engine::Engine::Get().scenes().FindSceneDescription(sceneName).has_value();
}

void RouteContentRequests(RoundInfo* roundInfo) {
    Seams::SetDrawingSource([](const std::string& key, std::function<void(const std::string&)> done) {
        ContentSource::Current().GetDrawingData(key, std::move(done));
    });
    if (roundInfo)
        roundInfo->requestResultItem = [](const std::string& name, RoundInfo::ResultItemCallback done) {
            // The receiver gets a raw pointer into the JSON that t owns, so it can count on the
            // pointer only until done returns and must copy what it needs for longer.
            ContentSource::Current().GetResultItem(name, [done](TemplatePtr t) {
                if (done) done(t ? const_cast<nlohmann::json*>(t.get()) : nullptr);
            });
        };
}

void UsePackagedContent(const fs::path& contentRoot, const fs::path& bundleFile) {
    // This replaces the source only; requests reach it from the drawing screen and the catalogue
    // once RouteContentRequests has been called.
    ContentSource::SetCurrent(std::make_shared<PackagedContent>(contentRoot, bundleFile));
}

}  // namespace Marrowick
