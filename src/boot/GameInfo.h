#pragma once
// The build's fixed description: back-end address and paths, access token, build number.
// The address and the token are settings of the build, read by LoadBuildSettings from a file
// beside the executable ("game-info.json"), then the environment, then the command line; they
// are never written in code and never logged.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"

namespace Marrowick {

class GameInfo : public engine::DataAsset {
public:
    std::string apiURL;  // Base64 of the base address, which ends with "/"
    std::string remoteConfigAPI = "rc/config";
    std::string trackingConnectAPI = "tracking/connect";
    std::string trackingEventAPI = "tracking/event";
    std::string playerAuthAPI = "player/auth";
    std::string adMobIOSID;
    std::string quillfenToken;
    std::string iOSAppID;
    std::string FBAppID;
    std::string buildNumber = "1";
    std::string buildVersion = "1.0.0";

    // The decoded base address ("" when none is set or it does not decode).
    std::string BaseURL() const;
    bool HasBackEnd() const { return !BaseURL().empty(); }
};

// Where the settings come from (later ones win): the file, the environment
// (MARROWICK_GAME_INFO: another file; MARROWICK_API_URL; MARROWICK_TOKEN), the options
// (--game-info FILE, --api-url URL, --token-file FILE). The file is JSON with any of the keys
// "apiURL" (the plain address), "quillfenToken", "remoteConfigAPI", "playerAuthAPI",
// "trackingEventAPI", "trackingConnectAPI", "buildNumber", "buildVersion".
struct BuildSettingsSource {
    std::filesystem::path defaultFile;
    std::string fileOption, apiUrlOption, tokenFileOption;
};

class BuildSettings {
public:
    // Fills info; unreadable files are logged (without their content) and skipped.
    static void Load(GameInfo& info, const BuildSettingsSource& source);
    // Reads one settings file into info; false (logged) when it cannot be read.
    static bool ReadFile(GameInfo& info, const std::filesystem::path& file);
    // Sets the plain base address (adds the final "/").
    static void SetBaseAddress(GameInfo& info, std::string address);
    // Takes the build's options out of args (consumed ones are removed); false with `error` on a bad one.
    static bool TakeOptions(std::vector<std::string>& args, BuildSettingsSource& source, std::string& error);
};

}  // namespace Marrowick
