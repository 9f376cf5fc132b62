/*
 * Turns JSON descriptions into shared assets in two stages. AddFolder and Register only store
 * descriptions; Find creates the asset on first request and returns the same object from then on.
 * assets_ owns the objects, and order_ keeps their creation order for teardown. Descriptions stay
 * stored after creation, so Names has to merge both maps.
 */
#include "engine/core/DataAsset.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/CoreLog.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace engine {

namespace fs = std::filesystem;

// Goes from newest to oldest. All assets are still alive during these calls, since assets_ is
// freed only after this body. Exceptions are caught because one leaving a destructor would end the
// program.
AssetDatabase::~AssetDatabase() {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        try {
            (*it)->OnDisable();
        } catch (const std::exception& e) {
            CoreError(std::string("exception in OnDisable of asset '") + (*it)->name() + "': " + e.what());
        }
    }
}

AssetDatabase& AssetDatabase::Main() { return Engine::Get().assets(); }

int AssetDatabase::AddFolder(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        CoreError("asset folder '" + folder + "' does not exist");
        return 0;
    }
    int count = 0;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    // Directory order is unspecified, so sorting fixes which file wins: when two files describe
    // the same name, the later path replaces the earlier one.
    std::sort(files.begin(), files.end());
    for (const auto& p : files) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        // With exceptions turned off, a syntax error yields a discarded value, tested below.
        nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
        if (j.is_discarded() || JsonDeeperThan(j)) {
            CoreError("asset file '" + p.string() + "' is not valid JSON or nested too deep");
            continue;
        }
        std::string stem = p.filename().string();
        // Cuts the five characters of ".json": "RoundInfo.json" gives "RoundInfo".
        stem = stem.substr(0, stem.size() - 5);
        // Array entries get no default name, so each one must carry its own "name".
        if (j.is_array()) {
            for (auto& d : j)
                if (Register(d)) ++count;
        } else if (Register(j, stem)) {
            ++count;
        }
    }
    return count;
}

bool AssetDatabase::Register(const nlohmann::json& desc, const std::string& defaultName) {
    if (JsonDeeperThan(desc)) {
        CoreError("asset description nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return false;
    }
    if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string()) {
        CoreError("asset description needs a \"type\": " + desc.dump().substr(0, 200));
        return false;
    }
    std::string name = desc.contains("name") && desc["name"].is_string() ? desc["name"].get<std::string>() : defaultName;
    if (name.empty()) {
        CoreError("asset description without a name: " + desc.dump().substr(0, 200));
        return false;
    }
    // Only an asset that already exists blocks a description. One that is merely described is
    // overwritten below.
    if (assets_.count(name)) {
        CoreWarning("asset '" + name + "' already exists; its new description is ignored");
        return false;
    }
    descriptions_[name] = desc;
    return true;
}

// Takes ownership and returns a plain pointer that is valid as long as the database. On a name
// clash the passed asset is freed. OnEnable is not called here; Find does that itself.
DataAsset* AssetDatabase::Add(const std::string& name, std::unique_ptr<DataAsset> asset) {
    if (!asset) return nullptr;
    auto it = assets_.find(name);
    if (it != assets_.end()) {
        CoreError("asset '" + name + "' already exists");
        return nullptr;
    }
    asset->SetName(name);
    DataAsset* raw = asset.get();
    assets_.emplace(name, std::move(asset));
    order_.push_back(raw);
    return raw;
}

DataAsset* AssetDatabase::Find(std::string_view name) {
    if (auto it = assets_.find(name); it != assets_.end()) return it->second.get();
    auto d = descriptions_.find(name);
    if (d == descriptions_.end()) return nullptr;
    // A copy, so the description stays usable if its map entry is erased or replaced further down.
    // Register has already ensured that "type" is a string.
    const nlohmann::json desc = d->second;
    const std::string key(name);
    const std::string type = desc["type"].get<std::string>();
    const TypeDesc* t = ComponentRegistry::Instance().Find(type);
    if (!t || !t->isAsset || !t->create) {
        CoreError("asset '" + key + "' has unknown type '" + type + "'");
        // Dropping the description means the error is logged once; later requests find nothing and
        // return null.
        descriptions_.erase(d);
        return nullptr;
    }
    std::unique_ptr<Object> obj = t->create();
    auto* asset = dynamic_cast<DataAsset*>(obj.get());
    obj.release();
    DataAsset* raw = Add(key, std::unique_ptr<DataAsset>(asset));
    // Registered before its fields are read, so assets may refer to each other.
    LoadContext ctx;
    ctx.where = "asset '" + key + "'";
    // A nested Find for this same name gets the asset back with its fields possibly incomplete and
    // OnEnable still to come.
    if (desc.contains("fields")) ComponentRegistry::Instance().ApplyFields(*raw, *t, desc["fields"], ctx);
    // An asset whose OnEnable throws stays registered and is still returned.
    try {
        raw->OnEnable();
    } catch (const std::exception& e) {
        CoreError("exception in OnEnable of asset '" + key + "': " + e.what());
    }
    return raw;
}

bool AssetDatabase::Has(std::string_view name) const {
    return assets_.find(name) != assets_.end() || descriptions_.find(name) != descriptions_.end();
}

bool AssetDatabase::IsCreated(std::string_view name) const { return assets_.find(name) != assets_.end(); }

void AssetDatabase::CreateAll() {
    // Names are collected first because Find can erase a description, which would break a loop
    // over the map itself.
    std::vector<std::string> names;
    for (auto& [n, d] : descriptions_) names.push_back(n);
    for (auto& n : names) Find(n);
}

std::vector<std::string> AssetDatabase::Names() const {
    std::vector<std::string> out;
    for (auto& [n, d] : descriptions_) out.push_back(n);
    // Adds assets made in code, which have no description; described ones are already listed.
    for (auto& [n, a] : assets_)
        if (!descriptions_.count(n)) out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
