#include "sdk/services/social/SocialNetwork.h"

namespace Quillfen::Social {

namespace {

// No network configured: initialises, never logs in, every read fails.
class NoSocialNetwork : public SocialNetwork {
public:
    void Init(std::function<void()> done) override {
        initialized_ = true;
        if (done) done();
    }
    bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override {}
    void LogInWithReadPermissions(const std::vector<std::string>&, std::function<void()> done) override {
        if (done) done();
    }
    void LogOut() override {}
    bool IsLoggedIn() const override { return false; }
    std::optional<AccessToken> CurrentAccessToken() const override { return std::nullopt; }
    void GraphGet(const std::string&, std::function<void(GraphResult)> done) override {
        if (done) done({false, "", "no social network"});
    }
    void AppRequest(const std::string&, const std::vector<std::string>&,
                    std::function<void(AppRequestResult)> done) override {
        if (done) done({true, {}, "no social network"});
    }
    void LogAppEvent(const std::string&, std::optional<double>, const std::map<std::string, std::string>&) override {}

private:
    bool initialized_ = false;
};

std::shared_ptr<SocialNetwork>& Current() {
    static std::shared_ptr<SocialNetwork> network = std::make_shared<NoSocialNetwork>();
    return network;
}

}  // namespace

SocialNetwork& Network() { return *Current(); }

void SetNetwork(std::shared_ptr<SocialNetwork> network) {
    Current() = network ? std::move(network) : std::make_shared<NoSocialNetwork>();
}

bool HasNetwork() { return !dynamic_cast<NoSocialNetwork*>(Current().get()); }

}  // namespace Quillfen::Social
