#pragma once
// Bundles hosted from DIR/bundles/<name>/<version>/<name>.level and .scene
// (name "episode<N>", version a whole number; the highest complete version is
// the one offered).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mwserver {

struct HostedBundle {
    std::string name;  // "episode4"
    int episode = 0;
    long version = 0;
    bool operator==(const HostedBundle&) const = default;
};

class BundleShelf {
public:
    explicit BundleShelf(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Episodes in ascending order, each with its highest version that has both files.
    std::vector<HostedBundle> List() const;

    // The file for a request path "bundles/<name>/<version>/<name>.<level|scene>",
    // or none when the path is not of that form or the file is missing.
    std::optional<std::filesystem::path> Locate(std::string_view requestPath) const;

    // Request path of one file of a bundle, e.g. "bundles/episode4/2/episode4.level".
    static std::string PathOf(const HostedBundle& bundle, std::string_view kind);

private:
    std::filesystem::path folder_;
};

// "episode<1-4 digits>" -> the number; else none.
std::optional<int> EpisodeNumberOf(std::string_view name);

}  // namespace mwserver
