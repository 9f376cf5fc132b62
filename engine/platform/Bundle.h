#pragma once
// Content bundles: a zip archive with a "manifest.json" that lists its assets:
//
//   { "name": "episode1.level",
//     "assets": [ { "name": "levels/resultitem/apple.prefab", "type": "template" },
//                 { "name": "intro", "type": "text", "path": "texts/intro.txt" } ] }
//
// "path" (the zip entry) defaults to the asset name. Types: text, json, texture, font,
// audio, drawing, template, scene, binary. A damaged archive or manifest throws BundleError.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"

typedef struct zip zip_t;

namespace engine {

class BundleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class AssetType { Text, Json, Texture, Font, Audio, Drawing, Template, Scene, Binary };
const char* AssetTypeName(AssetType type);
std::optional<AssetType> ParseAssetType(std::string_view name);

struct BundleAsset {
    std::string name;
    AssetType type = AssetType::Binary;
    std::vector<uint8_t> bytes;
    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
};

class BundleAssetRequest;

class Bundle : public std::enable_shared_from_this<Bundle> {
public:
    static constexpr const char* kManifestName = "manifest.json";

    static std::shared_ptr<Bundle> LoadFromFile(const std::filesystem::path& path);
    static std::shared_ptr<Bundle> LoadFromMemory(std::vector<uint8_t> data, std::string name = "memory");
    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    // The manifest's "name", else the file name.
    const std::string& Name() const { return name_; }
    bool IsLoaded() const { return zip_ != nullptr; }

    bool Contains(std::string_view assetName) const;
    std::optional<AssetType> TypeOf(std::string_view assetName) const;
    // In manifest order.
    std::vector<std::string> GetAllAssetNames() const;
    // Throws BundleError for an unknown name, an unloaded bundle or unreadable content.
    BundleAsset LoadAsset(std::string_view assetName) const;
    // Reads the asset on a later poll (PollPending, which the platform pump runs each frame).
    std::shared_ptr<BundleAssetRequest> LoadAssetAsync(std::string_view assetName);
    // Completes every pending asynchronous asset load.
    static void PollPending();

    // Registers the release of something made from this bundle's assets; run by Unload(true).
    void OnUnload(std::function<void()> release);
    // Closes the archive. With unloadAllLoadedObjects the release hooks run too.
    void Unload(bool unloadAllLoadedObjects = true);

private:
    struct Entry {
        std::string name;
        AssetType type;
        int64_t index;
    };
    Bundle() = default;
    void ReadManifest();
    std::vector<uint8_t> ReadEntry(int64_t index, std::string_view what) const;

    zip_t* zip_ = nullptr;
    std::vector<uint8_t> memory_;
    std::string name_;
    std::vector<Entry> entries_;
    std::map<std::string, size_t, std::less<>> byName_;
    std::vector<std::function<void()>> releases_;
};

class BundleAssetRequest : public AsyncOperation {
public:
    BundleAssetRequest(std::weak_ptr<Bundle> bundle, std::string name)
        : bundle_(std::move(bundle)), name_(std::move(name)) {}
    // Loads now (if not done yet) and completes.
    void Poll();
    // Null until done, and when the load failed (see Error()).
    const BundleAsset* Asset() const { return asset_ ? &*asset_ : nullptr; }
    const std::string& Error() const { return error_; }

private:
    std::weak_ptr<Bundle> bundle_;
    std::string name_;
    std::optional<BundleAsset> asset_;
    std::string error_;
};

// Downloaded bundles kept between runs, keyed by address and version:
// <root>/<hash of address>/url (the address) and <root>/<hash>/<version>.bundle.
class BundleCache {
public:
    explicit BundleCache(std::filesystem::path root);
    // <persistent data folder>/BundleCache; follows changes of the persistent folder.
    static BundleCache& Shared();

    const std::filesystem::path& Root() const { return root_; }
    bool IsReady() const { return true; }
    bool IsCached(std::string_view url, uint32_t version) const;
    std::filesystem::path PathFor(std::string_view url, uint32_t version) const;
    // Writes atomically and drops the address's other versions. Throws std::runtime_error.
    std::filesystem::path Store(std::string_view url, uint32_t version, std::span<const uint8_t> bytes);
    // Null when not cached. A damaged cached file is removed and BundleError thrown.
    std::shared_ptr<Bundle> Load(std::string_view url, uint32_t version);
    void ClearOtherVersions(std::string_view url, uint32_t keepVersion);
    void ClearAll();

private:
    std::filesystem::path FolderFor(std::string_view url) const;
    std::filesystem::path root_;
};

}  // namespace engine
