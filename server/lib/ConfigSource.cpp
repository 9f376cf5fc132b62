/*
 * Builds the configuration text from a source file and the hosted bundles, and keeps the result
 * until one of its inputs changes. A request describes the source by path, time, size and base
 * address, then compares that key and the last folder snapshot with the stored ones under the
 * mutex. Callers share an immutable result, so one still in use survives a rebuild.
 */
#include "ConfigSource.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "JsonRecord.h"
#include "ServerLog.h"

namespace fs = std::filesystem;

namespace mwserver {

std::string HashHex(std::string_view text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        // The byte is unsigned, so the hash does not depend on whether char is signed; the product
        // wraps modulo 2^64.
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

ConfigSource::ConfigSource(std::vector<fs::path> candidates, const BundleShelf& shelf, std::string baseUrl)
    : candidates_(std::move(candidates)), shelf_(shelf), baseUrl_(std::move(baseUrl)) {}

void ConfigSource::SetBaseUrl(std::string baseUrl) {
    std::lock_guard lock(mutex_);
    // The address is part of the key, so the next Current rebuilds the text with new links.
    baseUrl_ = std::move(baseUrl);
}

std::shared_ptr<const ServedConfig> ConfigSource::Current() {
    Key key;
    for (const fs::path& candidate : candidates_) {
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        key.path = candidate;
        // Time and size are read before the content: a write in between leaves an old key, and the
        // next call builds again.
        key.mtime = fs::last_write_time(candidate, ec);
        key.size = fs::file_size(candidate, ec);
        break;
    }
    std::lock_guard lock(mutex_);
    key.baseUrl = baseUrl_;
    if (built_ && key == key_ && !TooRecent(key.mtime) && BundleShelf::StillCurrent(shelfSnapshot_)) return served_;
    // A changed folder alone does not force a build. If the bundle list is the same, the served
    // text stays and just the newer snapshot is stored.
    ShelfSnapshot snapshot = shelf_.Snapshot();
    // A source written within the last clock tick may be rewritten with the same time and size: read it again.
    if (!built_ || !(key == key_) || TooRecent(key.mtime) || snapshot.bundles != shelfSnapshot_.bundles)
        served_ = Build(key, snapshot.bundles);
    key_ = std::move(key);
    shelfSnapshot_ = std::move(snapshot);
    built_ = true;
    return served_;
}

std::shared_ptr<const ServedConfig> ConfigSource::Build(const Key& key, const std::vector<HostedBundle>& bundles) const {
    if (key.path.empty()) {
        LogLine("no configuration source: the configuration request answers an empty message");
        return nullptr;
    }
    std::ifstream in(key.path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Json config = Json::parse(text.str(), nullptr, false);
    // An unreadable file gives empty text and ends here too. The null is kept like a result, so a
    // bad file is not parsed on each call once its time is old enough.
    if (config.is_discarded() || !config.is_object()) {
        LogLine("configuration source " + key.path.filename().string() + " is not a JSON object: not served");
        return nullptr;
    }
    // With no hosted bundles the source's own bundleConfig is served as it stands.
    if (!bundles.empty()) {
        Json bundleConfig = Json::object();
        Json names = Json::array(), infos = Json::array();
        for (const HostedBundle& b : bundles) {
            names.push_back(b.name);
            Json info = Json::object();
            info["levelURL"] = key.baseUrl + BundleShelf::PathOf(b, "level");
            info["sceneURL"] = key.baseUrl + BundleShelf::PathOf(b, "scene");
            info["textureURL"] = "";
            info["bundleVersion"] = b.version;
            infos.push_back(std::move(info));
        }
        bundleConfig["assetsNames"] = std::move(names);
        bundleConfig["bundleInfos"] = std::move(infos);
        // Looked up before the assignment below replaces the old object; its other keys are
        // dropped.
        const auto old = config.find("bundleConfig");
        for (const char* kept : {"modelInfo", "fakeDrawings"})
            if (old != config.end() && old->is_object() && old->contains(kept)) bundleConfig[kept] = (*old)[kept];
        config["bundleConfig"] = std::move(bundleConfig);
    }
    auto served = std::make_shared<ServedConfig>();
    served->text = config.dump();
    served->hash = HashHex(served->text);
    return served;
}

}  // namespace mwserver
