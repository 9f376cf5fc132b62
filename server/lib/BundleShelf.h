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

// What List found, with the folders it read and their change times: a folder
// changes its time when an entry is added, removed or renamed in it.
struct ShelfSnapshot {
    std::vector<HostedBundle> bundles;
    std::vector<std::pair<std::filesystem::path, std::filesystem::file_time_type>> folders;
    // A folder changed so recently that a second change could keep the same
    // (coarse) time: such a snapshot is never taken as current.
    bool racy = false;
};

// Whether a change time is too recent to tell a later change in the same clock tick.
bool TooRecent(std::filesystem::file_time_type time);

class BundleShelf {
public:
    explicit BundleShelf(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Episodes in ascending order, each with its highest version that has both files.
    std::vector<HostedBundle> List() const { return Snapshot().bundles; }
    ShelfSnapshot Snapshot() const;
    // Whether no folder the snapshot read has changed since (a few stat calls).
    static bool StillCurrent(const ShelfSnapshot& snapshot);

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
