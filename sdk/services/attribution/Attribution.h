#pragma once
// The attribution service's SDK: an instance for an API key, asked to connect. The local
// implementation records the calls (it never writes the key anywhere).
//
//   Attribution::Get().GetInstance(key).Connect();
#include <memory>
#include <string>
#include <vector>

namespace Quillfen::SDK {

class IAttributionInstance {
public:
    virtual ~IAttributionInstance() = default;
    virtual void Connect() = 0;
};

class IAttribution {
public:
    virtual ~IAttribution() = default;
    virtual IAttributionInstance& GetInstance(const std::string& apiKey) = 0;
};

// Records the keys asked for and every connect, per key.
class RecordingAttribution : public IAttribution {
public:
    struct Instance : IAttributionInstance {
        std::string apiKey;
        int connects = 0;
        void Connect() override { ++connects; }
    };
    std::vector<std::unique_ptr<Instance>> instances;
    IAttributionInstance& GetInstance(const std::string& apiKey) override;
    int Connects() const;
};

class Attribution {
public:
    static IAttribution& Get();  // a recorder unless another was set
    static void Set(std::unique_ptr<IAttribution> sdk);
};

}  // namespace Quillfen::SDK
