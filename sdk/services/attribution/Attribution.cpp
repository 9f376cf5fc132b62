/*
 * Keeps one process-wide attribution SDK, by default a recorder that counts connects per API key.
 */
#include "sdk/services/attribution/Attribution.h"

namespace Quillfen::SDK {

namespace {
std::unique_ptr<IAttribution>& Current() {
    static std::unique_ptr<IAttribution> sdk;
    return sdk;
}
}  // namespace

// A repeated key gets its existing instance, so its connects add up. Instances are held by
// pointer, so returned references stay valid when the vector grows.
IAttributionInstance& RecordingAttribution::GetInstance(const std::string& apiKey) {
    for (auto& i : instances)
        if (i->apiKey == apiKey) return *i;
    instances.push_back(std::make_unique<Instance>());
    instances.back()->apiKey = apiKey;
    return *instances.back();
}

int RecordingAttribution::Connects() const {
    int n = 0;
    for (const auto& i : instances) n += i->connects;
    return n;
}

IAttribution& Attribution::Get() {
    auto& sdk = Current();
    if (!sdk) sdk = std::make_unique<RecordingAttribution>();
    return *sdk;
}

// References got from the previous SDK end here.
void Attribution::Set(std::unique_ptr<IAttribution> sdk) { Current() = std::move(sdk); }

}  // namespace Quillfen::SDK
