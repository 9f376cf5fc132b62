#include "sdk/services/social/SocialHttpClient.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/platform/WebRequest.h"

namespace Quillfen::Social {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr const char* TAG = "[SocialHttpClient]";

void LogError(const std::string& text) { engine::Log::Error(std::string(TAG) + " " + text); }

// Braces and spaces of a Graph query are escaped; the rest of it stays as written.
std::string EscapeQuery(const std::string& q) {
    std::string out;
    for (char c : q) {
        if (c == '{') out += "%7B";
        else if (c == '}') out += "%7D";
        else if (c == ' ') out += "%20";
        else out += c;
    }
    return out;
}

std::string EscapeValue(const std::string& v) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : v) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') out += static_cast<char>(c);
        else out += {'%', hex[c >> 4], hex[c & 15]};
    }
    return out;
}

std::string Describe(const engine::WebRequest& r) {
    if (r.ResponseCode() == 0) return r.Error().empty() ? "no answer" : r.Error();
    std::string text = r.Text().substr(0, 200);
    return "status " + std::to_string(r.ResponseCode()) + (text.empty() ? "" : ": " + text);
}

}  // namespace

SocialHttpClient::SocialHttpClient(std::string base, fs::path tokenFile)
    : base_(std::move(base)), tokenFile_(std::move(tokenFile)) {
    if (!base_.empty() && base_.back() != '/') base_ += '/';
}

std::optional<AccessToken> SocialHttpClient::ParseToken(const std::string& body) {
    const json j = json::parse(body, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto token = j.find("access_token"), user = j.find("user_id"), expires = j.find("expires_at");
    if (token == j.end() || !token->is_string() || user == j.end() || !user->is_string() || expires == j.end() ||
        !expires->is_number_integer())
        return std::nullopt;
    AccessToken t;
    t.tokenString = token->get<std::string>();
    t.userId = user->get<std::string>();
    t.expirationTime = Clock::time_point{std::chrono::seconds{expires->get<int64_t>()}};
    if (t.tokenString.empty() || t.userId.empty()) return std::nullopt;
    return t;
}

void SocialHttpClient::Init(std::function<void()> done) {
    if (!initialized_) {
        initialized_ = true;
        std::ifstream in(tokenFile_);
        if (in) {
            std::stringstream s;
            s << in.rdbuf();
            token_ = ParseToken(s.str());
            if (!token_) LogError("the kept login is unreadable; logged out");
        }
    }
    if (done) done();
}

void SocialHttpClient::ActivateApp() { LogAppEvent("fb_mobile_activate_app", std::nullopt, {}); }

void SocialHttpClient::KeepToken() {
    std::error_code ec;
    if (!token_) {
        fs::remove(tokenFile_, ec);
        return;
    }
    json j = {{"access_token", token_->tokenString},
              {"user_id", token_->userId},
              {"expires_at",
               std::chrono::duration_cast<std::chrono::seconds>(token_->expirationTime.time_since_epoch()).count()}};
    const fs::path tmp = tokenFile_.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << j.dump();
        if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) fs::rename(tmp, tokenFile_, ec);
    if (ec) LogError("cannot keep the login: " + ec.message());
}

void SocialHttpClient::Post(const std::string& path, const std::string& body,
                            std::function<void(long, std::string)> done) {
    auto req = engine::WebRequest::Post(base_ + path, body);
    req->SetTimeout(TIMEOUT);
    std::weak_ptr<bool> alive = alive_;
    req->OnCompleted([alive, done = std::move(done)](engine::AsyncOperation& op) {
        if (alive.expired() || !done) return;
        auto& r = static_cast<engine::WebRequest&>(op);
        done(r.Result() == engine::WebRequestResult::Success ? r.ResponseCode() : 0,
             r.ResponseCode() == 0 ? Describe(r) : r.Text());
    });
    req->SendWebRequest();
}

void SocialHttpClient::LogInWithReadPermissions(const std::vector<std::string>&, std::function<void()> done) {
    if (loggingIn_) return;  // the dialog is open already
    loggingIn_ = true;
    auto req = engine::WebRequest::Get(base_ + "social/accounts");
    req->SetTimeout(TIMEOUT);
    std::weak_ptr<bool> alive = alive_;
    req->OnCompleted([this, alive, done](engine::AsyncOperation& op) {
        if (alive.expired()) return;
        auto& r = static_cast<engine::WebRequest&>(op);
        std::vector<LoginChoice> choices;
        const json j = r.ResponseCode() == 200 ? json::parse(r.Text(), nullptr, false) : json();
        if (j.is_array())
            for (const auto& a : j)
                if (a.is_object() && a.contains("id") && a["id"].is_string())
                    choices.push_back({a["id"].get<std::string>(), a.value("name", std::string())});
        if (choices.empty()) {
            LogError("no accounts to log in with (" + Describe(r) + ")");
            Choose(std::nullopt, done);
            return;
        }
        if (prompt_) {
            prompt_(choices, [this, alive, done](std::optional<std::string> id) {
                if (!alive.expired()) Choose(std::move(id), done);
            });
            return;
        }
        const char* env = std::getenv("MARROWICK_SOCIAL_LOGIN");
        if (!env || std::string(env) == "cancel" || !*env) {
            if (!env) LogError("no login prompt and no MARROWICK_SOCIAL_LOGIN: cancelled");
            Choose(std::nullopt, done);
            return;
        }
        Choose(std::string(env), done);
    });
    req->SendWebRequest();
}

void SocialHttpClient::Choose(std::optional<std::string> id, std::function<void()> done) {
    if (!id) {
        loggingIn_ = false;
        if (done) done();
        return;
    }
    Post("social/login", json{{"id", *id}}.dump(), [this, done](long code, std::string body) {
        loggingIn_ = false;
        if (code == 200) {
            if (auto t = ParseToken(body)) {
                token_ = t;
                KeepToken();
            } else {
                LogError("unreadable login answer");
            }
        } else {
            LogError("login refused: " + body.substr(0, 200));
        }
        if (done) done();
    });
}

void SocialHttpClient::LogOut() {
    if (!token_) return;
    Post("social/logout", json{{"access_token", token_->tokenString}}.dump(), {});
    token_.reset();
    KeepToken();
}

std::string SocialHttpClient::GraphURL(const std::string& query) const {
    std::string url;
    if (query.rfind("http://", 0) == 0 || query.rfind("https://", 0) == 0) {
        url = query;
    } else {
        std::string q = query;
        while (!q.empty() && q.front() == '/') q.erase(q.begin());
        url = base_ + "social/graph/" + EscapeQuery(q);
    }
    if (token_ && url.find("access_token=") == std::string::npos)
        url += std::string(url.find('?') == std::string::npos ? "?" : "&") +
               "access_token=" + EscapeValue(token_->tokenString);
    return url;
}

void SocialHttpClient::GraphGet(const std::string& query, std::function<void(GraphResult)> done) {
    // A paging address must lead back to this network: the token is never sent elsewhere.
    if ((query.rfind("http://", 0) == 0 || query.rfind("https://", 0) == 0) && query.rfind(base_, 0) != 0) {
        if (done) done({false, "", "a paging address of another host"});
        return;
    }
    auto req = engine::WebRequest::Get(GraphURL(query));
    req->SetTimeout(TIMEOUT);
    std::weak_ptr<bool> alive = alive_;
    req->OnCompleted([alive, done = std::move(done)](engine::AsyncOperation& op) {
        if (alive.expired() || !done) return;
        auto& r = static_cast<engine::WebRequest&>(op);
        if (r.Result() == engine::WebRequestResult::Success && r.ResponseCode() == 200) done({true, r.Text(), ""});
        else done({false, r.Text(), Describe(r)});
    });
    req->SendWebRequest();
}

void SocialHttpClient::AppRequest(const std::string& message, const std::vector<std::string>& filters,
                                  std::function<void(AppRequestResult)> done) {
    if (!token_) {
        if (done) done({true, {}, "not logged in"});
        return;
    }
    Post("social/apprequests",
         json{{"access_token", token_->tokenString}, {"message", message}, {"filters", filters}}.dump(),
         [done](long code, std::string body) {
             if (!done) return;
             const json j = code == 200 ? json::parse(body, nullptr, false) : json();
             if (!j.is_object()) {
                 done({true, {}, code == 200 ? "unreadable answer" : body.substr(0, 200)});
                 return;
             }
             AppRequestResult r;
             r.cancelled = j.value("cancelled", false);
             if (j.contains("to") && j["to"].is_array())
                 for (const auto& id : j["to"])
                     if (id.is_string()) r.to.push_back(id.get<std::string>());
             done(std::move(r));
         });
}

void SocialHttpClient::LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                                   const std::map<std::string, std::string>& parameters) {
    json body = {{"name", name}, {"params", parameters}};
    if (valueToSum) body["value"] = *valueToSum;
    if (token_) body["access_token"] = token_->tokenString;
    Post("social/events", body.dump(), [name](long code, std::string body) {
        if (code != 200) LogError("app event " + name + " not recorded: " + body.substr(0, 200));
    });
}

}  // namespace Quillfen::Social
