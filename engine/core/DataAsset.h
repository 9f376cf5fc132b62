#pragma once
// Shared data assets: objects made once per run from asset files, referenced by
// name from templates and scenes (event channels, the save record, settings...).
//
// Asset file (one object, or an array of them):
//   {"name": "RoundInfo", "type": "RoundInfo", "fields": {"levelIndex": 0}}
// "name" defaults to the file name without ".json".
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

namespace engine {

class DataAsset : public Object {
public:
    // After the asset's fields are set, once per run.
    virtual void OnEnable() {}
    // When the asset database goes (end of the run).
    virtual void OnDisable() {}
};

class AssetDatabase {
public:
    AssetDatabase() = default;
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    // The current engine's database.
    static AssetDatabase& Main();

    // Indexes every *.json file under folder (recursively); nothing is created yet.
    // Returns the number of descriptions found; bad files are logged and skipped.
    int AddFolder(const std::string& folder);
    // Adds one description ({"name","type","fields"}); false (logged) when bad.
    bool Register(const nlohmann::json& desc, const std::string& defaultName = "");
    // Adds an asset made in code under name (replacing nothing already created).
    DataAsset* Add(const std::string& name, std::unique_ptr<DataAsset> asset);

    // The asset called name, created from its description on first request.
    // Null (logged) when there is none or it cannot be created.
    DataAsset* Find(std::string_view name);
    template <class T>
    T* Get(std::string_view name) {
        return dynamic_cast<T*>(Find(name));
    }
    bool Has(std::string_view name) const;
    bool IsCreated(std::string_view name) const;
    // Creates every described asset that does not exist yet.
    void CreateAll();
    std::vector<std::string> Names() const;

private:
    std::map<std::string, nlohmann::json, std::less<>> descriptions_;
    std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> assets_;
    std::vector<DataAsset*> order_;  // creation order, for teardown
};

}  // namespace engine
