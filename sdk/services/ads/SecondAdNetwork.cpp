/*
 * Keeps one process-wide ad SDK behind Get and Set, making a recorder when none is installed;
 * initialising that recorder stores the configuration and logs the app id.
 */
#include "sdk/services/ads/SecondAdNetwork.h"

#include "engine/platform/Log.h"

namespace Quillfen::SDK {

namespace {
std::unique_ptr<ISecondAdNetwork>& Current() {
    static std::unique_ptr<ISecondAdNetwork> sdk;
    return sdk;
}
}  // namespace

void RecordingSecondAdNetwork::Initialize(const FiveAdConfig& config) {
    initialized.push_back(config);
    engine::Log::Info("[SecondAdNetwork] initialised for " + config.appId + (config.isTest ? " (test)" : ""));
}

ISecondAdNetwork& SecondAdNetwork::Get() {
    auto& sdk = Current();
    if (!sdk) sdk = std::make_unique<RecordingSecondAdNetwork>();
    return *sdk;
}

// The old SDK is destroyed here, so references from earlier Get calls end; after null the next Get
// makes a fresh recorder.
void SecondAdNetwork::Set(std::unique_ptr<ISecondAdNetwork> sdk) { Current() = std::move(sdk); }

}  // namespace Quillfen::SDK
