#pragma once
// The second ad network's SDK: the game only initialises it with its configuration.
// The local implementation records the calls.
//
//   SecondAdNetwork::Get().Initialize(config);
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Quillfen::SDK {

enum class FiveAdFormat { RewardedVideo, CustomLayout };

struct FiveAdConfig {
    std::string appId;
    std::set<FiveAdFormat> formats;
    bool isTest = true;
};

class ISecondAdNetwork {
public:
    virtual ~ISecondAdNetwork() = default;
    virtual void Initialize(const FiveAdConfig& config) = 0;
};

// Records every initialisation.
class RecordingSecondAdNetwork : public ISecondAdNetwork {
public:
    std::vector<FiveAdConfig> initialized;
    void Initialize(const FiveAdConfig& config) override;
};

class SecondAdNetwork {
public:
    static ISecondAdNetwork& Get();  // a recorder unless another was set
    static void Set(std::unique_ptr<ISecondAdNetwork> sdk);
};

}  // namespace Quillfen::SDK
