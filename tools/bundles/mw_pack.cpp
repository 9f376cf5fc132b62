// mw_pack: packs content/ into what the game reads.
//
//   mw_pack config  --in content/config/GameConfig.json --labels LABELS --out Config/data.bin
//   mw_pack bundles --content content [--from N] [--to N] --out DIR
//   mw_pack drawings --content content --out DIR/fakedrawing.2
//
// config: the configuration JSON in the binary save form; an absent or empty "catalogs" is
// filled from the classifier's label list. Refuses a configuration that fails its checks.
// bundles: for each episode of the level table, DIR/episode{N}.level (the level templates of
// its rows, content/levels/<Prefab>.json, and the result items content/resultitems/<key>.json
// of its items) and DIR/episode{N}.scene (content/scenes/episode{N}.json and
// content/scenes/episode{N}/*.json). drawings: the prepared drawings
// content/drawings/prepared/*.points (else content/drawings/*.points) as text assets by item key.
// Archives are byte-for-byte reproducible (sorted entries, fixed times).
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameConfig.h"
#include "core/Utils.h"
#include "engine/platform/BinaryArchive.h"
#include "progress/RoundInfo.h"

namespace fs = std::filesystem;
using Marrowick::GameConfig;

namespace {

// Reads in binary mode so the bytes reach the archive unchanged. An empty file gives an empty
// string, and a file that cannot be opened throws, which main turns into exit code 1.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Turns a false return from the writer into an exception, so no caller can report success for
// output that was not written.
void WriteAtomic(const fs::path& p, const std::vector<uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    if (!Quillfen::Utilities::Utils::WriteFileAtomic(p, bytes)) throw std::runtime_error("cannot write " + p.string());
}

// path is the entry name inside the zip, not a place on disk. name and type go only into the
// manifest, and content becomes the entry's bytes.
struct Asset {
    std::string name, type, path, content;
};

// A zip with manifest.json first, then the entries in the given order, times fixed.
std::vector<uint8_t> Zip(const std::string& bundleName, const std::vector<Asset>& assets) {
    // ordered_json keeps keys in insertion order, so the manifest text depends only on the order
    // of the assets.
    nlohmann::ordered_json manifest = {{"name", bundleName}, {"assets", nlohmann::ordered_json::array()}};
    for (const auto& a : assets) manifest["assets"].push_back({{"name", a.name}, {"type", a.type}, {"path", a.path}});
    const std::string manifestText = manifest.dump(1);

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
    // The archive takes over one reference to the buffer and zip_close drops it. This extra
    // reference keeps the finished bytes readable afterwards, and the zip_source_free at the end
    // releases it.
    zip_source_keep(out);
    zip_t* z = zip_open_from_source(out, ZIP_TRUNCATE, &error);
    if (!z) throw std::runtime_error("zip: cannot create");
    const time_t fixed = 1577836800;  // 2020-01-01
    auto add = [&](const std::string& entry, const std::string& content) {
        // libzip does not copy the data here and reads it only in zip_close. The manifest text and
        // the assets must therefore stay alive and unchanged until then, which is why manifestText
        // is a named local outside the lambda.
        zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
        // With the overwrite flag a repeated path replaces the earlier entry instead of failing,
        // though the manifest would still list both assets.
        const zip_int64_t i = zip_file_add(z, entry.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (i < 0) throw std::runtime_error("zip: cannot add " + entry);
        zip_file_set_mtime(z, static_cast<zip_uint64_t>(i), fixed, 0);
    };
    add("manifest.json", manifestText);
    for (const auto& a : assets) add(a.path, a.content);
    // The archive is actually built here. As the manifest is always added, a bundle without assets
    // is still a real zip, whereas libzip writes no file for an archive with no entries.
    if (zip_close(z) != 0) throw std::runtime_error("zip: cannot close");
    zip_source_open(out);
    // Seeking to the end gives the size for the vector, and the second seek goes back so that the
    // read starts at the first byte.
    zip_source_seek(out, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(out);
    zip_source_seek(out, 0, SEEK_SET);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    zip_source_read(out, bytes.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(out);
    zip_source_free(out);
    return bytes;
}

// Template files are checked to be JSON objects: a bundle never carries what the game cannot read.
std::string TemplateText(const fs::path& file) {
    std::string text = ReadText(file);
    // With exceptions off, bad syntax yields a discarded value, which is not an object either, so
    // the one check below covers both cases. The original text is returned, not a re-dump, so its
    // formatting is kept.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) throw std::runtime_error(file.string() + " is not a JSON object");
    return text;
}

// Takes arguments in pairs starting at index from, and a repeated option keeps its last value. A
// last option without a value is dropped: "--in a.json --out" stores only --in, and the later
// at("--out") throws out_of_range, which main reports as a missing option.
std::map<std::string, std::string> Options(int argc, char** argv, int from) {
    std::map<std::string, std::string> o;
    for (int i = from; i + 1 < argc; i += 2) o[argv[i]] = argv[i + 1];
    return o;
}

GameConfig ReadConfig(const fs::path& file) { return GameConfig::FromJsonText(ReadText(file)); }

int PackConfig(std::map<std::string, std::string> o) {
    GameConfig config = ReadConfig(o.at("--in"));
    // Labels in the configuration win, and the label file is read only when there are none. This
    // runs before Problem() so that the check sees the filled list.
    if (config.catalogs.empty() && o.count("--labels")) {
        std::istringstream in(ReadText(o.at("--labels")));
        // Trailing carriage returns and spaces are cut and blank lines skipped, so "cat \r"
        // becomes "cat". File order is kept.
        for (std::string line; std::getline(in, line);) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            if (!line.empty()) config.catalogs.push_back(line);
        }
    }
    // Returning before the write leaves any earlier output file as it was.
    if (std::string why = config.Problem(); !why.empty()) {
        std::cerr << "mw_pack: the configuration is not usable: " << why << "\n";
        return 1;
    }
    WriteAtomic(o.at("--out"), engine::BinaryArchive::ToBytes(config));
    std::cout << "config: " << config.LevelsInfo.size() << " levels, " << config.catalogs.size() << " labels -> "
              << o.at("--out") << "\n";
    return 0;
}

// content/levels/<Prefab>.json, else the one file named <Prefab>.json anywhere below content/levels.
fs::path FindTemplate(const fs::path& levels, const std::string& prefab) {
    // An empty path means "no template", and LevelAssets then skips the row without an error.
    // Names containing ".." are refused so the lookup stays below levels.
    if (prefab.empty() || prefab.find("..") != std::string::npos) return {};
    if (fs::is_regular_file(levels / (prefab + ".json"))) return levels / (prefab + ".json");
    // A prefab that names a folder must match exactly; only bare names are searched for in
    // subfolders.
    if (prefab.find('/') != std::string::npos || !fs::is_directory(levels)) return {};
    std::vector<fs::path> found;
    for (const auto& e : fs::recursive_directory_iterator(levels))
        if (e.is_regular_file() && e.path().filename() == prefab + ".json") found.push_back(e.path());
    // Directory iteration has no fixed order, so choosing one of several matches could change the
    // bundle between runs.
    if (found.size() > 1) throw std::runtime_error("two templates named " + prefab + " under " + levels.string());
    return found.empty() ? fs::path() : found.front();
}

// Episodes count from 1 and own 20 rows each: episode 3 starts at index 40 and ends at 59, or at
// the table's last row. An episode past the table gets an empty list.
std::vector<Asset> LevelAssets(const fs::path& content, const GameConfig& config, int episode) {
    std::vector<Asset> assets;
    std::map<std::string, bool> seen;
    const size_t first = static_cast<size_t>(episode - 1) * 20;
    for (size_t i = first; i < std::min(config.LevelsInfo.size(), first + 20); ++i) {
        const auto& row = config.LevelsInfo[i];
        const fs::path tpl = FindTemplate(content / "levels", row.Prefab);
        if (!tpl.empty() && !seen[row.Prefab]) {
            seen[row.Prefab] = true;
            // The entry path is built from the prefab name, so a template found in a subfolder
            // still lands directly under levels/.
            assets.push_back({row.Prefab, "template", "levels/" + row.Prefab + ".json", TemplateText(tpl)});
        }
        const std::string key = Marrowick::RoundInfo::ItemKey(row.ItemName);
        const fs::path item = content / "resultitems" / (key + ".json");
        const std::string name = "resultitems/" + key + ".json";
        // An item without a file is skipped silently, and one shared by several rows is packed
        // once.
        if (!key.empty() && key.find("..") == std::string::npos && fs::is_regular_file(item) && !seen[name]) {
            seen[name] = true;
            assets.push_back({name, "template", name, TemplateText(item)});
        }
    }
    return assets;
}

std::vector<Asset> SceneAssets(const fs::path& content, int episode) {
    std::vector<Asset> assets;
    const std::string name = Marrowick::RoundInfo::ItemKey("episode" + std::to_string(episode));
    const fs::path main = content / "scenes" / (name + ".json");
    if (fs::is_regular_file(main)) assets.push_back({name, "scene", "scenes/" + name + ".json", TemplateText(main)});
    std::vector<fs::path> more;
    if (fs::is_directory(content / "scenes" / name))
        for (const auto& e : fs::directory_iterator(content / "scenes" / name))
            if (e.is_regular_file() && e.path().extension() == ".json") more.push_back(e.path());
    // Directory order is unspecified; sorting keeps the archive reproducible, with the episode's
    // main scene still first.
    std::sort(more.begin(), more.end());
    for (const auto& p : more) {
        const std::string stem = p.stem().string();
        assets.push_back({stem, "scene", "scenes/" + name + "/" + p.filename().string(), TemplateText(p)});
    }
    return assets;
}

int PackBundles(std::map<std::string, std::string> o) {
    const fs::path content = o.at("--content"), out = o.at("--out");
    GameConfig config = ReadConfig(o.count("--config") ? fs::path(o.at("--config"))
                                                       : content / "config" / "GameConfig.json");
    // Rounds up, so 40 levels make 2 episodes and 41 make 3.
    const int episodes = static_cast<int>((config.LevelsInfo.size() + 19) / 20);
    const int from = o.count("--from") ? std::stoi(o.at("--from")) : 1;
    // Without --to at least five episodes are written. With 41 levels, episodes 4 and 5 get level
    // bundles holding only a manifest.
    const int to = o.count("--to") ? std::stoi(o.at("--to")) : std::max(episodes, 5);
    for (int e = from; e <= to; ++e) {
        const std::string name = "episode" + std::to_string(e);
        auto level = LevelAssets(content, config, e);
        auto scene = SceneAssets(content, e);
        // Episodes are written one at a time, so an error midway leaves the earlier ones already
        // replaced.
        WriteAtomic(out / (name + ".level"), Zip(name + ".level", level));
        WriteAtomic(out / (name + ".scene"), Zip(name + ".scene", scene));
        std::cout << name << ": " << level.size() << " level assets, " << scene.size() << " scenes\n";
    }
    return 0;
}

int PackDrawings(std::map<std::string, std::string> o) {
    const fs::path content = o.at("--content");
    fs::path dir = content / "drawings" / "prepared";
    if (!fs::is_directory(dir)) dir = content / "drawings";
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".points") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<Asset> assets;
    for (const auto& f : files)
        assets.push_back({f.stem().string(), "text", "drawings/" + f.filename().string(), ReadText(f)});
    // Unlike templates, drawings go in as read, with no JSON check.
    WriteAtomic(o.at("--out"), Zip("fakedrawing.2", assets));
    std::cout << "fakedrawing.2: " << assets.size() << " drawings\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string usage =
        "usage: mw_pack config --in JSON [--labels FILE] --out FILE\n"
        "       mw_pack bundles --content DIR [--config JSON] [--from N] [--to N] --out DIR\n"
        "       mw_pack drawings --content DIR --out FILE\n";
    if (argc < 2) {
        std::cerr << usage;
        return 2;
    }
    // Exit code 2 means wrong usage and 1 a failed run. out_of_range must be caught first because
    // it derives from std::exception.
    try {
        const std::string cmd = argv[1];
        auto o = Options(argc, argv, 2);
        if (cmd == "config") return PackConfig(o);
        if (cmd == "bundles") return PackBundles(o);
        if (cmd == "drawings") return PackDrawings(o);
    } catch (const std::out_of_range&) {
        std::cerr << "mw_pack: a required option is missing\n" << usage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "mw_pack: " << e.what() << "\n";
        return 1;
    }
    // Reached only when the command is none of the three.
    std::cerr << usage;
    return 2;
}
