#include "core/GameInfo.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/Logger.h"
#include "core/Utils.h"

namespace Marrowick {

using Quillfen::Utilities::Logger;
using Quillfen::Utilities::Utils;
namespace fs = std::filesystem;

namespace {
constexpr const char* TAG = "[GameInfo]";

std::string Trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

bool ReadText(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}
}  // namespace

std::string GameInfo::BaseURL() const {
    if (apiURL.empty()) return {};
    try {
        return Utils::DecodeBase64(apiURL);
    } catch (const std::exception&) {
        Logger::Error("the back-end address is not Base64", TAG);
        return {};
    }
}

void BuildSettings::SetBaseAddress(GameInfo& info, std::string address) {
    address = Trim(std::move(address));
    if (!address.empty() && address.back() != '/') address += '/';
    info.apiURL = address.empty() ? std::string() : Utils::EncodeBase64(address);
}

bool BuildSettings::ReadFile(GameInfo& info, const fs::path& file) {
    std::string text;
    if (!ReadText(file, text)) return false;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Logger::Error("settings file " + file.string() + " is not a JSON object; ignored", TAG);
        return false;
    }
    auto take = [&](const char* key, std::string& field) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_string()) field = it->get<std::string>();
        else if (it->is_number_integer()) field = std::to_string(it->get<long long>());
        else Logger::Error(std::string("settings file: \"") + key + "\" is not a text; ignored", TAG);
    };
    std::string address = "\x01";
    take("apiURL", address);
    if (address != "\x01") SetBaseAddress(info, address);
    take("quillfenToken", info.quillfenToken);
    take("remoteConfigAPI", info.remoteConfigAPI);
    take("playerAuthAPI", info.playerAuthAPI);
    take("trackingEventAPI", info.trackingEventAPI);
    take("trackingConnectAPI", info.trackingConnectAPI);
    take("buildNumber", info.buildNumber);
    take("buildVersion", info.buildVersion);
    return true;
}

fs::path BuildSettings::Choose(const std::string& option, const fs::path& exeDir) {
    if (!option.empty()) return option;
    if (const char* env = std::getenv(ENV); env && *env) return env;
    return exeDir / FILE_NAME;
}

bool BuildSettings::TakeOption(std::vector<std::string>& args, std::string& file, std::string& error) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != OPTION) {
            rest.push_back(args[i]);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = std::string(OPTION) + " needs a file";
            return false;
        }
        file = args[++i];
    }
    args = std::move(rest);
    return true;
}

bool GameInfo::IsBackEndAddress(const std::string& url) const {
    const std::string base = BaseURL();
    return !base.empty() && url.compare(0, base.size(), base) == 0;
}

}  // namespace Marrowick
