#pragma once
// The configuration the server hands out: the source file (JSON with the
// GameConfig field names) with its bundle list replaced by the hosted bundles,
// re-read when the file or the bundles change. Its address carries a hash of
// the served text, so any change gives the game a new "ConfigURL".
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "BundleShelf.h"

namespace mwserver {

struct ServedConfig {
    std::string text;  // compact JSON
    std::string hash;  // 16 hex digits
};

class ConfigSource {
public:
    // candidates: the first existing file is the source.
    ConfigSource(std::vector<std::filesystem::path> candidates, const BundleShelf& shelf, std::string baseUrl);

    // Current configuration, or null when there is no readable source.
    std::shared_ptr<const ServedConfig> Current();

    const std::string& BaseUrl() const { return baseUrl_; }
    void SetBaseUrl(std::string baseUrl);

private:
    struct Key {
        std::filesystem::path path;
        std::filesystem::file_time_type mtime{};
        uintmax_t size = 0;
        std::string baseUrl;
        bool operator==(const Key&) const = default;
    };
    std::shared_ptr<const ServedConfig> Build(const Key& key, const std::vector<HostedBundle>& bundles) const;

    std::vector<std::filesystem::path> candidates_;
    const BundleShelf& shelf_;
    std::string baseUrl_;
    std::mutex mutex_;
    bool built_ = false;
    Key key_;
    ShelfSnapshot shelfSnapshot_;
    std::shared_ptr<const ServedConfig> served_;
};

std::string HashHex(std::string_view text);  // FNV-1a, 64 bits

}  // namespace mwserver
