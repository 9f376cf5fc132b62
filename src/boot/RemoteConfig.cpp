/*
 * Gets the game configuration and hands a checked copy to the caller's callback.
 * StartLoadingConfig asks the back end, whose answer may be the address of a configuration;
 * LoadOnlineConfig downloads a new address, with a second try through the proxy, and
 * LoadOfflineConfig falls back to the cache and then to the packaged copy. The cache file and the
 * stored address belong together, which is how a later request knows whether the cache is current.
 * If even the packaged copy is unusable the callback is not called, so a waiting caller needs its
 * own time-out.
 */
#include "boot/RemoteConfig.h"

#include <exception>

#include "core/GameInfo.h"
#include "core/Logger.h"
#include "core/OfflineData.h"
#include "core/StreamingAssets.h"
#include "core/Utils.h"
#include "engine/platform/WebRequest.h"
#include "services/DeviceInfo.h"
#include "services/QuillfenSDK.h"
#include "services/Requests.h"

namespace Marrowick {

using Quillfen::SDK::ResponseKind;
using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;
using Quillfen::Utilities::StreamingAssets;
using SdkUtils = Quillfen::SDK::Utils;
using CoreUtils = Quillfen::Utilities::Utils;

namespace {
// A configuration text from the network, or nothing (logged) when it is not usable.
std::optional<GameConfig> Accept(const std::string& text, const std::string& from) {
    // Text that does not parse throws, while text that parses but breaks a rule gives a non-empty
    // Problem. Both end as nullopt, so the caller has one case to handle.
    try {
        GameConfig config = GameConfig::FromJsonText(text);
        if (std::string why = config.Problem(); !why.empty()) {
            Logger::Error("configuration from " + from + " refused: " + why, RemoteConfig::TAG);
            return std::nullopt;
        }
        return config;
    } catch (const std::exception& e) {
        Logger::Error("configuration from " + from + " refused: " + e.what(), RemoteConfig::TAG);
        return std::nullopt;
    }
}
}  // namespace

// With no number stored, the default "" differs from a number such as "1", so that counts as a
// change too. A change makes the failure paths prefer the packaged copy over the cache.
bool RemoteConfig::BuildChanged(const GameInfo& gameInfo) {
    return OfflineData::GetString(BUILD_NUMBER_KEY, "") != gameInfo.buildNumber;
}

// The file goes first. Were the address stored before a write that then failed, the old content
// would pass for the new address and not be downloaded again.
bool RemoteConfig::SaveCache(const GameConfig& config, const std::string& url) {
    if (!CoreUtils::SaveFile(config, CONFIG_FILE)) return false;
    OfflineData::SetString(CONFIG_URL_KEY, url);
    return true;
}

void RemoteConfig::Reset() {
    isOnlineConfigLoaded = isRequestingConfig = false;
    base_.clear();
    token_.clear();
}

engine::Routine RemoteConfig::StartCheckingNewConfig(const GameInfo& gameInfo, ConfigCallback callbackRes) {
    // Skips the request once the back end's answer has been dealt with, and the callback is then
    // not called. StartLoadingConfig can be used directly to ask again regardless.
    if (isOnlineConfigLoaded) co_return;
    co_await StartLoadingConfig(gameInfo, std::move(callbackRes));
}

engine::Routine RemoteConfig::StartLoadingConfig(const GameInfo& gameInfo, ConfigCallback callbackRes) {
    if (isRequestingConfig) co_return;
    isRequestingConfig = true;
    const bool forceLoadDefault = BuildChanged(gameInfo);
    // Kept as members because LoadOnlineConfig and RetryingWithProxyURL need them later, for the
    // proxy address and the token.
    base_ = gameInfo.BaseURL();
    token_ = gameInfo.quillfenToken;

    auto& device = Quillfen::SDK::DeviceInfo::Instance();
    Quillfen::SDK::RemoteConfigRequestInfo body;
    body.bundleId = Quillfen::SDK::QuillfenSDK::Platform().ApplicationIdentifier();
    body.qfUid = device.QFUID();
    body.platform = device.Platform();
    CoreUtils::TryParseInt(gameInfo.buildNumber, body.buildNumber);
    auto request = SdkUtils::GetRequest(base_ + gameInfo.remoteConfigAPI, "POST", token_,
                                        SdkUtils::GetBodyRawFromSerializeClass(body), Quillfen::SDK::Endpoints::TIMEOUT);
    request->SendWebRequest();
    co_await request;

    switch (SdkUtils::Judge(*request)) {
        case ResponseKind::Failure:
            Logger::Error("Error: " + request->Error(), TAG);
            co_await LoadOfflineConfig(callbackRes, forceLoadDefault);
            break;
        case ResponseKind::Other:
            Logger::Error("configuration request answered " + std::to_string(request->ResponseCode()), TAG);
            co_await LoadOfflineConfig(callbackRes, forceLoadDefault);
            break;
        case ResponseKind::Success: {
            std::string message;
            // The flag carries the failure out of the handler, since C++ does not allow co_await
            // inside a catch block.
            bool readable = true;
            try {
                message = Quillfen::SDK::FromJsonText<Quillfen::SDK::ResponseData>(request->Text()).message;
            } catch (const std::exception& e) {
                Logger::Error(std::string("configuration answer unreadable: ") + e.what(), TAG);
                readable = false;
            }
            if (!readable) {
                co_await LoadOfflineConfig(callbackRes, forceLoadDefault);
                break;
            }
            const std::string stored = OfflineData::GetString(CONFIG_URL_KEY, "");
            const bool isAddress = SdkUtils::IsWebAddress(message);
            // With address A stored, an answer of A uses the cache, an answer of B downloads B,
            // and an answer that is no address loads the packaged copy.
            if (isAddress && message != stored) {
                co_await LoadOnlineConfig(message, callbackRes, forceLoadDefault);
            } else {
                // Set although the content comes from local files: the back end has answered, so
                // there is nothing more to ask for.
                isOnlineConfigLoaded = true;
                // Not an address: the packaged copy; the stored address: the cache is current.
                co_await LoadOfflineConfig(callbackRes, !isAddress);
            }
            break;
        }
    }
    request.reset();
    // The busy flag stays up for one more frame, so a load started from within the callback is
    // turned away.
    co_await engine::NextFrame{};
    isRequestingConfig = false;
}

engine::Routine RemoteConfig::LoadOnlineConfig(std::string url, ConfigCallback callbackRes, bool forceLoadDefault) {
    std::string text;
    // The token goes to the back end's own addresses only.
    const bool ours = !base_.empty() && url.compare(0, base_.size(), base_) == 0;
    auto request = SdkUtils::GetRequest(url, "GET", ours ? std::optional(token_) : std::nullopt, std::nullopt,
                                        DOWNLOAD_TIMEOUT);
    request->SendWebRequest();
    co_await request;
    if (SdkUtils::Judge(*request) == ResponseKind::Success) {
        text = request->Text();
    } else {
        Logger::Error("Error: " + request->Error() + " - url: " + url, TAG);
        // The routine is awaited to its end, so the reference to text stays valid. If the proxy
        // fails too, text stays empty and the offline path takes over.
        co_await RetryingWithProxyURL(url, [&text](std::string t) { text = std::move(t); });
    }
    std::optional<GameConfig> config;
    if (!text.empty()) config = Accept(text, url);
    if (!config) {
        // isOnlineConfigLoaded stays false on this path, so a later StartCheckingNewConfig asks
        // again.
        co_await LoadOfflineConfig(std::move(callbackRes), forceLoadDefault);
        co_return;
    }
    if (!SaveCache(*config, url)) {
        // The cache keeps its older whole content; the address stays the one it belongs to.
        Logger::Error("cannot cache the configuration", TAG);
    }
    isOnlineConfigLoaded = true;
    if (callbackRes) callbackRes(std::move(*config));
}

// Reports failure as an empty text, with or without a back end, so the callback runs once on each
// path.
engine::Routine RemoteConfig::RetryingWithProxyURL(std::string URL, std::function<void(std::string)> callbackDone) {
    if (base_.empty()) {
        Logger::Error("no back end for the proxy", PROXY_TAG);
        if (callbackDone) callbackDone("");
        co_return;
    }
    auto request = SdkUtils::GetRequest(SdkUtils::ProxyURL(base_, URL), "GET", token_, std::nullopt, DOWNLOAD_TIMEOUT);
    request->SendWebRequest();
    co_await request;
    if (SdkUtils::Judge(*request) == ResponseKind::Success) {
        if (callbackDone) callbackDone(request->Text());
    } else {
        Logger::Error(
            request->Error().empty() ? "proxy answered " + std::to_string(request->ResponseCode()) : request->Error(),
            PROXY_TAG);
        if (callbackDone) callbackDone("");
    }
}

engine::Routine RemoteConfig::LoadOfflineConfig(ConfigCallback callbackRes, bool forceLoadDefault) {
    // A forced default passes over the cache without reading it.
    if (!forceLoadDefault && CoreUtils::IsSaveFileExist(CONFIG_FILE)) {
        std::string failure;
        try {
            GameConfig cached = CoreUtils::LoadFile<GameConfig>(CONFIG_FILE);
            // Thrown so that a cache that loads but breaks a rule takes the same way out as one
            // that cannot be read.
            if (std::string why = cached.Problem(); !why.empty())
                throw std::runtime_error("cached configuration: " + why);
            if (callbackRes) callbackRes(std::move(cached));
            co_return;
        } catch (const std::exception& e) {
            failure = e.what();
        }
        Logger::Error(failure, TAG);
        // An unusable cache is removed, and the packaged copy loaded next is saved in its place.
        CoreUtils::DeleteSaveFile(CONFIG_FILE);
    }
    co_await LoadStreamingAssetConfig(std::move(callbackRes));
}

engine::Routine RemoteConfig::LoadStreamingAssetConfig(ConfigCallback callbackRes) {
    std::optional<GameConfig> packaged;
    // This text remains when no bytes arrive; otherwise Problem or the exception replaces it.
    std::string failure = "missing";
    co_await StreamingAssets::GetStreamingAssetData(PACKAGED_CONFIG, [&](std::span<const uint8_t> bytes) {
        if (bytes.empty()) return;
        try {
            GameConfig c = CoreUtils::ConvertByteArrayToSerializeObject<GameConfig>(bytes);
            failure = c.Problem();
            if (failure.empty()) packaged = std::move(c);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    });
    if (!packaged) {
        Logger::Error("the packaged configuration cannot be read: " + failure, TAG);
        co_return;
    }
    // Saved without an address, so the next address the back end names counts as new and is
    // downloaded. If saving fails, the older cache is deleted instead of staying behind.
    if (!SaveCache(*packaged, "")) CoreUtils::DeleteSaveFile(CONFIG_FILE);
    if (callbackRes) callbackRes(std::move(*packaged));
}

}  // namespace Marrowick
