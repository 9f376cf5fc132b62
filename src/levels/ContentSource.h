#pragma once
// Where a level's content comes from: level templates, result items, episode scenes and
// prepared drawings. One source is current; the packaged one reads the content shipped with
// the app, the bundle manager answers the same calls from content bundles.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Bundle;
}

namespace Marrowick {
class RoundInfo;

using TemplatePtr = std::shared_ptr<const nlohmann::json>;

class ContentSource {
public:
    using TemplateCallback = std::function<void(TemplatePtr)>;     // null: no such template
    using TextCallback = std::function<void(const std::string&)>;  // "": no such text

    virtual ~ContentSource() = default;

    // The level template of that name (the level table's Prefab).
    virtual void GetBundleTemplate(const std::string& name, TemplateCallback done) = 0;
    // The result item of an item key (RoundInfo::ResultItemAssetName).
    virtual void GetResultItem(const std::string& itemKey, TemplateCallback done) = 0;
    // Whether the item key has a result item (a colouring version) in the current episode.
    virtual bool IsColoringItem(const std::string& itemKey) const = 0;
    // The prepared drawing's text (the .points JSON form) of an item key.
    virtual void GetDrawingData(const std::string& itemKey, TextCallback done) = 0;
    // Whether the scene of that name ("episode1") can be loaded.
    virtual bool HasScene(const std::string& sceneName) const = 0;

    // The current source; never null (a packaged source over the working folder by default).
    static ContentSource& Current();
    // Makes `source` current (null: back to the default); the previous one is returned.
    static std::shared_ptr<ContentSource> SetCurrent(std::shared_ptr<ContentSource> source);
};

// The content shipped with the app:
//   <root>/levels/**/<name>.json         level templates (engine template JSON)
//   <root>/resultitems/<item key>.json   result items (their path contains "resultitem")
//   <packaged>/fakedrawing.2             prepared drawings (a bundle of text assets by item key),
//   else <root>/drawings/prepared/<item key>.points
//   scenes: whatever the engine's scene system lists
class PackagedContent : public ContentSource {
public:
    // contentRoot: the content folder; bundleFile: the prepared-drawings bundle (may be absent).
    PackagedContent(std::filesystem::path contentRoot, std::filesystem::path bundleFile);

    void GetBundleTemplate(const std::string& name, TemplateCallback done) override;
    void GetResultItem(const std::string& itemKey, TemplateCallback done) override;
    bool IsColoringItem(const std::string& itemKey) const override;
    void GetDrawingData(const std::string& itemKey, TextCallback done) override;
    bool HasScene(const std::string& sceneName) const override;

    // Item keys of every result item (from file names up to their first '.').
    const std::set<std::string>& ColoringItems() const { return coloringItems_; }

private:
    TemplatePtr ReadTemplate(const std::filesystem::path& file) const;
    std::filesystem::path root_, bundleFile_;
    std::set<std::string> coloringItems_;
    std::map<std::string, std::filesystem::path> levelFiles_;
    std::shared_ptr<engine::Bundle> drawings_;
};

// Makes a packaged source over `contentRoot` current and points the drawing screen's
// prepared drawings and the round catalogue's result items at the current source.
void UsePackagedContent(const std::filesystem::path& contentRoot, const std::filesystem::path& bundleFile);
// Routes Seams::GetDrawingData and the given RoundInfo's result items through Current().
void RouteContentRequests(RoundInfo* roundInfo);

}  // namespace Marrowick
