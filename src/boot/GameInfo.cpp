/*
 * Builds up a GameInfo from settings laid over one another: a default file, the environment, then
 * command-line options, so the source read last wins. A source changes just the fields it supplies
 * and leaves the rest as they were. Addresses from all of them go through SetBaseAddress, which
 * stores them encoded; BaseURL decodes on each call. TakeOptions must run before Load for the
 * command line to count, since it fills the paths and values Load reads.
 */
#include "boot/GameInfo.h"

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

// The casts matter: std::isspace is undefined for a negative char, which a non-ASCII byte can be.
// A text of blanks alone comes out empty.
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
    // Request paths such as "rc/config" are appended directly, so "host/api" must become
    // "host/api/". A blank address gets no slash and clears apiURL, which means no back end.
    if (!address.empty() && address.back() != '/') address += '/';
    info.apiURL = address.empty() ? std::string() : Utils::EncodeBase64(address);
}

bool BuildSettings::ReadFile(GameInfo& info, const fs::path& file) {
    std::string text;
    if (!ReadText(file, text)) return false;
    // With exceptions switched off, bad JSON gives a discarded value, which fails the object test
    // just as an array or a number does.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Logger::Error("settings file " + file.string() + " is not a JSON object; ignored", TAG);
        return false;
    }
    // An absent key or a wrong type keeps the field's earlier value. Integers are accepted too, so
    // a buildNumber of 12 becomes "12".
    auto take = [&](const char* key, std::string& field) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_string()) field = it->get<std::string>();
        else if (it->is_number_integer()) field = std::to_string(it->get<long long>());
        else Logger::Error(std::string("settings file: \"") + key + "\" is not a text; ignored", TAG);
    };
    // This marker tells an absent "apiURL" from an empty one: an empty text in the file clears an
    // address set earlier, while no key leaves it alone.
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

void BuildSettings::Load(GameInfo& info, const BuildSettingsSource& source) {
    if (!source.defaultFile.empty() && fs::exists(source.defaultFile)) {
        if (!ReadFile(info, source.defaultFile)) Logger::Error("cannot read " + source.defaultFile.string(), TAG);
    }
    if (const char* f = std::getenv("MARROWICK_GAME_INFO"); f && *f && !ReadFile(info, f))
        Logger::Error(std::string("cannot read ") + f, TAG);
    if (const char* a = std::getenv("MARROWICK_API_URL"); a && *a) SetBaseAddress(info, a);
    if (const char* t = std::getenv("MARROWICK_TOKEN"); t && *t) info.quillfenToken = t;
    if (!source.fileOption.empty() && !ReadFile(info, source.fileOption))
        Logger::Error("cannot read " + source.fileOption, TAG);
    if (!source.apiUrlOption.empty()) SetBaseAddress(info, source.apiUrlOption);
    // Trimming drops the line break editors leave at the end of a file, which would otherwise
    // become part of the token.
    if (!source.tokenFileOption.empty()) {
        std::string token;
        if (ReadText(source.tokenFileOption, token)) info.quillfenToken = Trim(token);
        else Logger::Error("cannot read the token file " + source.tokenFileOption, TAG);
    }
}

// args is replaced only on success. {"--api-url", "x", "--foo"} sets apiUrlOption to "x" and
// leaves {"--foo"}; a repeated option keeps its last value.
bool BuildSettings::TakeOptions(std::vector<std::string>& args, BuildSettingsSource& source, std::string& error) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string* target = nullptr;
        if (args[i] == "--game-info") target = &source.fileOption;
        else if (args[i] == "--api-url") target = &source.apiUrlOption;
        else if (args[i] == "--token-file") target = &source.tokenFileOption;
        if (!target) {
            rest.push_back(args[i]);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = args[i] + " needs a value";
            return false;
        }
        *target = args[++i];
    }
    args = std::move(rest);
    return true;
}

}  // namespace Marrowick
