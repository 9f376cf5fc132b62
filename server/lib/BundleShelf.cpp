#include "BundleShelf.h"

#include <algorithm>
#include <charconv>

namespace fs = std::filesystem;

namespace mwserver {
namespace {

template <class T> std::optional<T> Digits(std::string_view text, size_t maxDigits) {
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

std::vector<HostedBundle> BundleShelf::List() const {
    std::vector<HostedBundle> found;
    std::error_code ec;
    for (fs::directory_iterator episodes(folder_, ec), end; !ec && episodes != end; episodes.increment(ec)) {
        const std::string name = episodes->path().filename().string();
        const std::optional<int> episode = EpisodeNumberOf(name);
        if (!episode || !episodes->is_directory(ec)) continue;
        std::optional<long> best;
        std::error_code vec;
        for (fs::directory_iterator versions(episodes->path(), vec); !vec && versions != end; versions.increment(vec)) {
            const std::optional<long> version = Digits<long>(versions->path().filename().string(), 9);
            if (!version || (best && *version <= *best)) continue;
            if (IsFile(versions->path() / (name + ".level")) && IsFile(versions->path() / (name + ".scene")))
                best = version;
        }
        if (best) found.push_back({name, *episode, *best});
    }
    std::sort(found.begin(), found.end(), [](const HostedBundle& a, const HostedBundle& b) { return a.episode < b.episode; });
    return found;
}

std::optional<fs::path> BundleShelf::Locate(std::string_view path) const {
    constexpr std::string_view kPrefix = "bundles/";
    if (!path.starts_with(kPrefix)) return std::nullopt;
    path.remove_prefix(kPrefix.size());
    const size_t a = path.find('/');
    if (a == std::string_view::npos) return std::nullopt;
    const size_t b = path.find('/', a + 1);
    if (b == std::string_view::npos) return std::nullopt;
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
