/*
 * Gives each localisation test its own engine, temporary data roots and captured log, and resets
 * the static state that Localization, the font and texture registries and the preferences keep
 * between tests. A test usually writes language files or uses the shipped ones, builds a language
 * list, attaches a Localization to it and calls Load, which steps the engine until the callback
 * runs. The engine owns the lists and components, so pointers to them are good only until
 * TearDown.
 */
#pragma once
// Shared set-up of the localisation tests: fresh data roots and store, an engine, an
// injectable device language, captured log lines and language lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/OfflineData.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "ui/Localization.h"

namespace Marrowick::loctest {

using Quillfen::Utilities::OfflineData;
namespace fs = std::filesystem;
inline const fs::path kAssets = MW_ASSETS_DIR;

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = std::make_unique<engine::Engine>();
        engine::InstallPlatform(*engine_);
        RegisterLocalizationTypes();
        Localization::contents.clear();
        // The provider reads the member at each call, so a test can change deviceLanguage at any
        // moment. It captures this fixture, which is why TearDown has to replace it.
        Localization::SetDeviceLanguageProvider([this] { return deviceLanguage; });
    }
    void TearDown() override {
        // The engine goes first, so its objects are gone before the static tables and font and
        // texture registries they may use are emptied.
        engine_.reset();
        Localization::contents.clear();
        Localization::SetDeviceLanguageProvider({});
        Localization::SetTextSource(nullptr);
        FontResources::Clear();
        engine::GfxAssets::Clear();
        engine::Preferences::CloseInstance();
    }

    void Frame() { engine_->Step(1.0f / 60); }

    void WriteLanguage(const std::string& code, const std::string& text) {
        fs::create_directories(roots.Packaged() / "Localizations");
        std::ofstream(roots.Packaged() / "Localizations" / (code + ".txt"), std::ios::binary) << text;
    }

    // A language list of plain entries (no fonts), for the file and choice tests.
    LanguageData* PlainList(std::vector<std::string> codes) {
        auto data = std::make_unique<LanguageData>();
        for (auto& c : codes) {
            LanguageInfo info;
            info.Name = c;
            data->infos.push_back(std::move(info));
        }
        // The asset store takes ownership and the caller gets a plain pointer, so the list must
        // not be deleted by the test.
        return static_cast<LanguageData*>(engine_->assets().Add("Languages", std::move(data)));
    }

    // The shipped language list, read through the registry like a scene asset.
    LanguageData* ShippedList() {
        // The font and texture folders are added before the list is registered and fetched,
        // because its entries refer to fonts and pictures that are looked up there.
        FontResources::AddFolder((kAssets / "Resources").string());
        engine::GfxAssets::AddTextureFolder((kAssets / "Resources").string());
        std::ifstream in(kAssets / "Resources" / "LanguageData.json");
        nlohmann::json fields = nlohmann::json::parse(in);
        EXPECT_TRUE(engine_->assets().Register({{"name", "LanguageData"}, {"type", "LanguageData"}, {"fields", fields}}));
        return engine_->assets().Get<LanguageData>("LanguageData");
    }

    Localization* MakeLocalization(LanguageData* list) {
        auto* l = engine::GameObject::Create("Localization")->AddComponent<Localization>();
        l->languageData = list;
        return l;
    }

    // Loads and steps frames until the callback runs; false on time-out.
    bool Load(Localization* l, const std::string& code, bool force = true) {
        bool done = false;
        l->LoadLanguage(code, force, [&] { done = true; });
        // If the callback already ran inside LoadLanguage, no frame is stepped. Otherwise 300
        // frames make five seconds of engine time before the load counts as failed.
        for (int i = 0; i < 300 && !done; ++i) Frame();
        return done;
    }

    size_t Errors(const std::string& part) const {
        // Count takes the level by pointer as a filter, so the same words logged at another level
        // don't count.
        engine::LogLevel level = engine::LogLevel::Error;
        return log.Count(part, &level);
    }

    engine::ScopedDataRoots roots;
    engine::LogCapture log;
    std::string deviceLanguage = "English";
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace Marrowick::loctest
