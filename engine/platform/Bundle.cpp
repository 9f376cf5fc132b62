/*
 * Serves named assets out of zip archives and keeps downloaded archives on disk. Loading opens the
 * zip, then reads its manifest into entries_ and byName_, so later lookups need no archive access
 * and LoadAsset reads by stored index. Asynchronous requests wait in a process-wide list until
 * PollPending runs them. BundleCache keeps one folder per URL with a file per version; Store fills
 * it, and Load returns a bundle opened from it.
 */
#include "engine/platform/Bundle.h"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>
#include <unistd.h>
#include <zip.h>

#include "engine/platform/Paths.h"

namespace fs = std::filesystem;

namespace engine {
namespace {
// Used in both directions, so a type added here can be both parsed and named. The strings are what
// manifests contain.
constexpr std::pair<AssetType, const char*> kTypeNames[] = {
    {AssetType::Text, "text"},         {AssetType::Json, "json"},   {AssetType::Texture, "texture"},
    {AssetType::Font, "font"},         {AssetType::Audio, "audio"}, {AssetType::Drawing, "drawing"},
    {AssetType::Template, "template"}, {AssetType::Scene, "scene"}, {AssetType::Binary, "binary"},
};

std::string ZipErrorText(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    // Copied into a std::string because the text belongs to the error object released on the next
    // line.
    std::string s = zip_error_strerror(&e);
    zip_error_fini(&e);
    return s;
}
}  // namespace

const char* AssetTypeName(AssetType type) {
    for (const auto& [t, n] : kTypeNames)
        if (t == type) return n;
    return "binary";
}

// The match is exact and case-sensitive. ReadManifest turns an empty result into a load error.
std::optional<AssetType> ParseAssetType(std::string_view name) {
    for (const auto& [t, n] : kTypeNames)
        if (name == n) return t;
    return std::nullopt;
}

std::shared_ptr<Bundle> Bundle::LoadFromFile(const fs::path& path) {
    std::shared_ptr<Bundle> b(new Bundle());
    // A provisional name for error messages; the manifest may replace it.
    b->name_ = path.filename().string();
    int err = 0;
    // ZIP_CHECKCONS adds consistency checks at open time, so a damaged archive tends to fail here
    // and not at a later read.
    b->zip_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!b->zip_) throw BundleError("bundle " + path.string() + ": " + ZipErrorText(err));
    b->ReadManifest();
    return b;
}

std::shared_ptr<Bundle> Bundle::LoadFromMemory(std::vector<uint8_t> data, std::string name) {
    std::shared_ptr<Bundle> b(new Bundle());
    b->name_ = std::move(name);
    b->memory_ = std::move(data);
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. The source points into memory_, which must stay
    // unchanged until the archive is discarded.
    zip_source_t* src = zip_source_buffer_create(b->memory_.data(), b->memory_.size(), 0, &error);
    if (src) {
        b->zip_ = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        // libzip takes over the source only when the open succeeds, so after a failure it is still
        // ours to free.
        if (!b->zip_) zip_source_free(src);
    }
    if (!b->zip_) {
        const std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw BundleError("bundle " + b->name_ + ": " + text);
    }
    zip_error_fini(&error);
    b->ReadManifest();
    return b;
}

// Closes the archive and drops the registered release callbacks without running them.
Bundle::~Bundle() { Unload(false); }

// Reads an entry in full, in 64 KiB pieces. The what argument only labels errors.
std::vector<uint8_t> Bundle::ReadEntry(int64_t index, std::string_view what) const {
    zip_file_t* f = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
    if (!f) throw BundleError("bundle " + name_ + ": cannot open " + std::string(what) + ": " + zip_strerror(zip_));
    std::vector<uint8_t> out;
    uint8_t buf[65536];
    zip_int64_t n;
    while ((n = zip_fread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
    // The message is copied before zip_fclose, which frees the handle that owns it. A count of 0
    // is the normal end; a negative one is an error.
    std::string error = n < 0 ? zip_file_strerror(f) : "";
    zip_fclose(f);
    if (n < 0) throw BundleError("bundle " + name_ + ": cannot read " + std::string(what) + ": " + error);
    return out;
}

void Bundle::ReadManifest() {
    const zip_int64_t mi = zip_name_locate(zip_, kManifestName, 0);
    if (mi < 0) throw BundleError("bundle " + name_ + ": no " + kManifestName);
    const std::vector<uint8_t> text = ReadEntry(mi, kManifestName);
    nlohmann::json manifest;
    // The handler converts JSON errors only; a BundleError thrown inside passes through unchanged.
    try {
        manifest = nlohmann::json::parse(text.begin(), text.end());
        // Set before the assets are read, so errors about them already carry the manifest's name.
        if (manifest.contains("name")) name_ = manifest.at("name").get<std::string>();
        for (const auto& a : manifest.at("assets")) {
            Entry e;
            e.name = a.at("name").get<std::string>();
            const std::string typeName = a.at("type").get<std::string>();
            const auto type = ParseAssetType(typeName);
            if (!type) throw BundleError("bundle " + name_ + ": asset " + e.name + " has unknown type " + typeName);
            e.type = *type;
            const std::string path = a.contains("path") ? a.at("path").get<std::string>() : e.name;
            // Resolved now, so an asset listed without its file fails the whole load and not some
            // later LoadAsset.
            e.index = zip_name_locate(zip_, path.c_str(), 0);
            if (e.index < 0) throw BundleError("bundle " + name_ + ": asset " + e.name + " missing from the archive");
            if (byName_.count(e.name)) throw BundleError("bundle " + name_ + ": asset " + e.name + " listed twice");
            // Stores the position the entry is about to take, 0 for the first, so it must run
            // before the push_back. That also reads e.name before e is moved from.
            byName_.emplace(e.name, entries_.size());
            entries_.push_back(std::move(e));
        }
    } catch (const nlohmann::json::exception& ex) {
        throw BundleError("bundle " + name_ + ": bad manifest: " + ex.what());
    }
}

// Works from the index alone, so it still answers after Unload, when LoadAsset would throw.
bool Bundle::Contains(std::string_view assetName) const { return byName_.find(assetName) != byName_.end(); }

std::optional<AssetType> Bundle::TypeOf(std::string_view assetName) const {
    auto it = byName_.find(assetName);
    if (it == byName_.end()) return std::nullopt;
    return entries_[it->second].type;
}

// Names come in manifest order.
std::vector<std::string> Bundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& e : entries_) names.push_back(e.name);
    return names;
}

// Reads the entry from the archive on every call; nothing is cached here.
BundleAsset Bundle::LoadAsset(std::string_view assetName) const {
    if (!zip_) throw BundleError("bundle " + name_ + " is unloaded");
    auto it = byName_.find(assetName);
    if (it == byName_.end()) throw BundleError("bundle " + name_ + " has no asset " + std::string(assetName));
    const Entry& e = entries_[it->second];
    return BundleAsset{e.name, e.type, ReadEntry(e.index, e.name)};
}

namespace {
// Holds weak references, so a request its caller has dropped disappears without being loaded.
std::vector<std::weak_ptr<BundleAssetRequest>>& Pending() {
    static std::vector<std::weak_ptr<BundleAssetRequest>> pending;
    return pending;
}
}  // namespace

// Queues the work and reads nothing yet. The request refers to the bundle weakly, so the caller
// must keep the bundle alive until it completes. An unknown name shows up as the request's error,
// not as an exception here.
std::shared_ptr<BundleAssetRequest> Bundle::LoadAssetAsync(std::string_view assetName) {
    auto request = std::make_shared<BundleAssetRequest>(weak_from_this(), std::string(assetName));
    Pending().push_back(request);
    return request;
}

void Bundle::PollPending() {
    // The list is taken out first, so requests added while polling go into the emptied list and
    // wait for the next call instead of disturbing this loop.
    auto pending = std::move(Pending());
    Pending().clear();
    for (auto& weak : pending)
        if (auto r = weak.lock()) r->Poll();
}

void Bundle::OnUnload(std::function<void()> release) { releases_.push_back(std::move(release)); }

void Bundle::Unload(bool unloadAllLoadedObjects) {
    // The archive must go before memory_, because a bundle loaded from memory still reads from
    // that buffer. Clearing zip_ makes a repeated call harmless and lets LoadAsset report the
    // unloaded state.
    if (zip_) zip_discard(zip_);
    zip_ = nullptr;
    memory_.clear();
    memory_.shrink_to_fit();
    // Moved out before any callback runs, so one that registers another cannot alter the list
    // being walked. With false, the callbacks are discarded unrun.
    auto releases = std::move(releases_);
    releases_.clear();
    if (unloadAllLoadedObjects)
        for (auto& r : releases) r();
}

// Loads the whole asset in a single call. A BundleError is kept as text in error_, and the request
// completes either way, so a waiter is not left hanging.
void BundleAssetRequest::Poll() {
    if (isDone()) return;
    if (auto bundle = bundle_.lock()) {
        try {
            asset_ = bundle->LoadAsset(name_);
        } catch (const BundleError& e) {
            error_ = e.what();
        }
    } else {
        error_ = "bundle released before " + name_ + " was loaded";
    }
    Complete();
}

// ----- cache -----

BundleCache::BundleCache(fs::path root) : root_(std::move(root)) {
    // Failure is ignored here; Store reports it when it cannot create its own folder.
    std::error_code ec;
    fs::create_directories(root_, ec);
}

BundleCache& BundleCache::Shared() {
    static std::unique_ptr<BundleCache> cache;
    static unsigned generation = ~0u;
    // Rebuilds the cache when the persistent path's generation changes. That destroys the old
    // object, so callers should fetch the reference anew and not hold it across such a change.
    if (!cache || generation != Paths::PersistentGeneration()) {
        generation = Paths::PersistentGeneration();
        cache = std::make_unique<BundleCache>(Paths::PersistentDataPath() / "BundleCache");
    }
    return *cache;
}

fs::path BundleCache::FolderFor(std::string_view url) const {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : url) h = (h ^ c) * 1099511628211ull;
    // Sixteen zero-padded digits plus the terminator, so all folder names have equal length. A
    // changed hash would leave existing folders unreachable.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return root_ / hex;
}

// Version 3 of a URL becomes 3.bundle inside that URL's folder.
fs::path BundleCache::PathFor(std::string_view url, uint32_t version) const {
    return FolderFor(url) / (std::to_string(version) + ".bundle");
}

// Needs both the bundle file and a matching url file; a missing one of either gives false.
bool BundleCache::IsCached(std::string_view url, uint32_t version) const {
    std::error_code ec;
    if (!fs::is_regular_file(PathFor(url, version), ec)) return false;
    std::ifstream in(FolderFor(url) / "url", std::ios::binary);
    std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return stored == url;  // a hash collision reads as not cached
}

fs::path BundleCache::Store(std::string_view url, uint32_t version, std::span<const uint8_t> bytes) {
    const fs::path folder = FolderFor(url);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw std::runtime_error("bundle cache: cannot create " + folder.string() + ": " + ec.message());
    auto write = [](const fs::path& target, const void* data, size_t size) {
        // Written under a temporary name and then renamed, so a reader sees the old file or the
        // complete new one. The process id keeps two processes from sharing a temporary file.
        const fs::path tmp = target.string() + ".tmp" + std::to_string(getpid());
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
            // Flushed before the check so that buffered write errors show up. The enclosing block
            // closes the stream before the rename.
            out.flush();
            if (!out) throw std::runtime_error("bundle cache: cannot write " + tmp.string());
        }
        std::error_code rc;
        fs::rename(tmp, target, rc);
        if (rc) throw std::runtime_error("bundle cache: cannot write " + target.string() + ": " + rc.message());
    };
    // The url file goes first, so the bundle does not appear before the record IsCached compares
    // with.
    write(folder / "url", url.data(), url.size());
    const fs::path target = PathFor(url, version);
    write(target, bytes.data(), bytes.size());
    // Runs last, so a failed write throws earlier and leaves older versions in place.
    ClearOtherVersions(url, version);
    return target;
}

// Returns null when nothing is cached. A file that will not open as a bundle is removed before the
// error is passed on, so the next call reports a miss and the caller can store it again.
std::shared_ptr<Bundle> BundleCache::Load(std::string_view url, uint32_t version) {
    if (!IsCached(url, version)) return nullptr;
    const fs::path path = PathFor(url, version);
    try {
        return Bundle::LoadFromFile(path);
    } catch (const BundleError&) {
        std::error_code ec;
        fs::remove(path, ec);
        throw;
    }
}

void BundleCache::ClearOtherVersions(std::string_view url, uint32_t keepVersion) {
    const fs::path folder = FolderFor(url);
    const std::string keep = std::to_string(keepVersion) + ".bundle";
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code rc;
        // Also sweeps up leftover temporary files: keeping version 3 removes 2.bundle and
        // 3.bundle.tmp812 alike. Failed removals are ignored.
        if (name != "url" && name != keep) fs::remove(it->path(), rc);
    }
}

// Empties the root but keeps the folder itself, so the cache stays usable. Entries that cannot be
// removed are passed over.
void BundleCache::ClearAll() {
    std::error_code ec;
    for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code rc;
        fs::remove_all(it->path(), rc);
    }
}

}  // namespace engine
