#pragma once
// The social network over HTTP, as served by the back end's stand-in under "social/"
// (server/lib/SocialStandIn.h). Requests go through the engine's web requests, so every
// answer arrives on the main thread inside the frame loop's poll. The login is kept in a file
// of the persistent data folder, as a phone's SDK keeps it across runs.
//
// Login asks a prompt to choose one of the stand-in's accounts: the game installs its dialog;
// without one, MARROWICK_SOCIAL_LOGIN=<account id> (or "cancel") answers for scripted runs.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/services/social/SocialNetwork.h"

namespace Quillfen::Social {

class SocialHttpClient : public SocialNetwork {
public:
    // choices -> choose(account id), or choose(none) to cancel.
    using LoginPrompt =
        std::function<void(const std::vector<LoginChoice>& choices, std::function<void(std::optional<std::string>)> choose)>;
    static constexpr int TIMEOUT = 10;

    // base: "http://host:port/" (the back end's address); tokenFile: where the login is kept.
    SocialHttpClient(std::string base, std::filesystem::path tokenFile);

    void SetLoginPrompt(LoginPrompt prompt) { prompt_ = std::move(prompt); }
    bool HasLoginPrompt() const { return static_cast<bool>(prompt_); }

    void Init(std::function<void()> done) override;
    bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override;
    void LogInWithReadPermissions(const std::vector<std::string>& permissions, std::function<void()> done) override;
    void LogOut() override;
    bool IsLoggedIn() const override { return token_.has_value(); }
    std::optional<AccessToken> CurrentAccessToken() const override { return token_; }
    void GraphGet(const std::string& query, std::function<void(GraphResult)> done) override;
    void AppRequest(const std::string& message, const std::vector<std::string>& filters,
                    std::function<void(AppRequestResult)> done) override;
    void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                     const std::map<std::string, std::string>& parameters) override;

    // The address a Graph query is read from (with the token), for tests and logs.
    std::string GraphURL(const std::string& query) const;
    // Parses a login answer {"access_token","user_id","expires_at"}; none when unusable.
    static std::optional<AccessToken> ParseToken(const std::string& body);

private:
    void Choose(std::optional<std::string> id, std::function<void()> done);
    void KeepToken();
    void Post(const std::string& path, const std::string& body, std::function<void(long, std::string)> done);

    std::string base_;
    std::filesystem::path tokenFile_;
    LoginPrompt prompt_;
    std::optional<AccessToken> token_;
    bool initialized_ = false;
    bool loggingIn_ = false;
    // Shared with request callbacks, so an answer after the client is gone is dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Quillfen::Social
