#pragma once
// The build's fixed description: back-end address and paths, access token, build number.
// The address and the token are settings of the build, read by BuildSettings from the file
// "backend.json" beside the executable (another file through the option --backend FILE or the
// environment variable MARROWICK_BACKEND; the option wins); never written in code, never
// logged, never on a command line. No file, or one without both keys: the game runs offline.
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
    std::string trackingEventAPI = "tracking/events";
    std::string playerAuthAPI = "player/auth";
    std::string adMobIOSID;
    std::string quillfenToken;
    std::string iOSAppID;
    std::string FBAppID;
    std::string buildNumber = "1";
    std::string buildVersion = "1.0.0";

    // The decoded base address ("" when none is set or it does not decode).
    std::string BaseURL() const;
    bool HasBackEnd() const { return !BaseURL().empty() && !quillfenToken.empty(); }
    // Whether `url` is under the back end's address (only there is the token sent).
    bool IsBackEndAddress(const std::string& url) const;
};

// The settings file: {"apiURL": "<plain base address>", "quillfenToken": "<token>"}; other
// GameInfo fields ("remoteConfigAPI", "playerAuthAPI", "trackingEventAPI", "buildNumber",
// "buildVersion", ...) may be given too.
class BuildSettings {
public:
    static constexpr const char* FILE_NAME = "backend.json";
    static constexpr const char* ENV = "MARROWICK_BACKEND";
    static constexpr const char* OPTION = "--backend";

    // The file to read: the option, else the environment, else FILE_NAME in exeDir.
    static std::filesystem::path Choose(const std::string& option, const std::filesystem::path& exeDir);
    // Fills info from the file; false (logged without its content) when it cannot be read.
    static bool ReadFile(GameInfo& info, const std::filesystem::path& file);
    // Sets the plain base address (adds the final "/").
    static void SetBaseAddress(GameInfo& info, std::string address);
    // Takes "--backend FILE" out of args; false with `error` when its value is missing.
    static bool TakeOption(std::vector<std::string>& args, std::string& file, std::string& error);
};

}  // namespace Marrowick
