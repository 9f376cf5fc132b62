/*
 * Finds episode bundles on disk and maps them to and from request paths. A snapshot walks the
 * episode and version folders, picks one version per episode and notes the change time of the
 * folders it went through, so that StillCurrent can later compare those times instead of walking
 * again. Locate applies the same name checks as the walk before it builds a file path. File system
 * errors in the walk count as something absent.
 */
#include "BundleShelf.h"

#include <algorithm>
#include <charconv>
#include <chrono>

namespace fs = std::filesystem;

namespace mwserver {
namespace {

// maxDigits has to keep the value within T, because the result of from_chars is not looked at: 4
// digits fit an int, 9 digits a 32-bit long. Signs and spaces give none; leading zeros pass, so
// "007" is 7.
template <class T>
std::optional<T> Digits(std::string_view text, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    T value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

std::optional<int> EpisodeNumberOf(std::string_view name) {
    constexpr std::string_view kPrefix = "episode";
    if (!name.starts_with(kPrefix)) return std::nullopt;
    return Digits<int>(name.substr(kPrefix.size()), 4);
}

// A time ahead of the clock counts as recent too.
bool TooRecent(fs::file_time_type time) {
    return time > fs::file_time_type::clock::now() - std::chrono::milliseconds(100);
}

namespace {
// An unreadable or missing folder gets one fixed time, so it compares as unchanged until it
// appears.
fs::file_time_type ChangeTime(const fs::path& folder) {
    std::error_code ec;
    const fs::file_time_type t = fs::last_write_time(folder, ec);
    return ec ? fs::file_time_type::min() : t;
}
}  // namespace

ShelfSnapshot BundleShelf::Snapshot() const {
    ShelfSnapshot snapshot;
    // Each time is read before the folder's entries: a change during the walk then differs from
    // the noted time.
    snapshot.folders.emplace_back(folder_, ChangeTime(folder_));
    std::error_code ec;
    for (fs::directory_iterator episodes(folder_, ec), end; !ec && episodes != end; episodes.increment(ec)) {
        const std::string name = episodes->path().filename().string();
        const std::optional<int> episode = EpisodeNumberOf(name);
        if (!episode || !episodes->is_directory(ec)) continue;
        snapshot.folders.emplace_back(episodes->path(), ChangeTime(episodes->path()));
        std::optional<long> best;
        // A separate error code, so that one unreadable episode folder does not end the outer
        // loop.
        std::error_code vec;
        for (fs::directory_iterator versions(episodes->path(), vec); !vec && versions != end; versions.increment(vec)) {
            const std::optional<long> version = Digits<long>(versions->path().filename().string(), 9);
            if (!version) continue;
            // Incomplete versions are noted too, since a missing file that arrives later changes
            // only this folder's time.
            snapshot.folders.emplace_back(versions->path(), ChangeTime(versions->path()));
            // Compared as numbers, so 10 beats 9. If 10 lacks its .scene, 9 stays the best.
            if (best && *version <= *best) continue;
            if (IsFile(versions->path() / (name + ".level")) && IsFile(versions->path() / (name + ".scene")))
                best = version;
        }
        if (best) snapshot.bundles.push_back({name, *episode, *best});
    }
    std::sort(snapshot.bundles.begin(), snapshot.bundles.end(),
              [](const HostedBundle& a, const HostedBundle& b) { return a.episode < b.episode; });
    for (const auto& folder : snapshot.folders) snapshot.racy = snapshot.racy || TooRecent(folder.second);
    return snapshot;
}

bool BundleShelf::StillCurrent(const ShelfSnapshot& snapshot) {
    if (snapshot.racy) return false;
    for (const auto& [folder, time] : snapshot.folders)
        if (ChangeTime(folder) != time) return false;
    return true;
}

std::optional<fs::path> BundleShelf::Locate(std::string_view path) const {
    constexpr std::string_view kPrefix = "bundles/";
    if (!path.starts_with(kPrefix)) return std::nullopt;
    path.remove_prefix(kPrefix.size());
    const size_t a = path.find('/');
    if (a == std::string_view::npos) return std::nullopt;
    const size_t b = path.find('/', a + 1);
    if (b == std::string_view::npos) return std::nullopt;
    // file is all that follows the second slash and must equal one of two names exactly, so
    // further slashes or ".." never match.
    const std::string_view name = path.substr(0, a), version = path.substr(a + 1, b - a - 1), file = path.substr(b + 1);
    if (!EpisodeNumberOf(name) || !Digits<long>(version, 9)) return std::nullopt;
    const std::string level = std::string(name) + ".level", scene = std::string(name) + ".scene";
    if (file != level && file != scene) return std::nullopt;
    fs::path full = folder_ / std::string(name) / std::string(version) / std::string(file);
    if (!IsFile(full)) return std::nullopt;
    return full;
}

std::string BundleShelf::PathOf(const HostedBundle& bundle, std::string_view kind) {
    return "bundles/" + bundle.name + "/" + std::to_string(bundle.version) + "/" + bundle.name + "." + std::string(kind);
}

}  // namespace mwserver
