#include "BackEnd.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "LinkAddress.h"
#include "ServerLog.h"

namespace fs = std::filesystem;

namespace mwserver {
namespace {

constexpr int64_t kMessageLifetimeMs = 7LL * 24 * 3600 * 1000;
constexpr size_t kMaxRecipients = 50;
constexpr const char* kJson = "application/json";

std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Equal length and bytes, in time that does not depend on where they differ.
bool SameSecret(std::string_view given, std::string_view expected) {
    unsigned diff = given.size() == expected.size() ? 0u : 1u;
    for (size_t i = 0; i < given.size(); ++i)
        diff |= static_cast<unsigned char>(given[i]) ^ static_cast<unsigned char>(expected[i % expected.size()]);
    return diff == 0;
}

void Answer(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, kJson);
}

// Refusals close the connection: a body the handler never read must not be
// taken for the next request.
void Refuse(httplib::Response& res, int status, std::string_view reason) {
    Answer(res, status, MessageJson(reason));
    res.set_header("Connection", "close");
}

std::string ReadSmallFile(const fs::path& path, size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string text(limit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(limit));
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

std::string Trim(std::string_view s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(a, b - a + 1));
}

std::string RequireText(const Json& body, const char* key) {
    std::string value = TextField(body, key);
    if (value.empty()) throw BadRequest(std::string(key) + " is missing");
    return value;
}

// Every key of a tracking event is text except its time stamp.
void CheckTrackingEvent(const Json& event) {
    if (!event.is_object()) throw BadRequest("subMessages holds a value that is not an object");
    for (const char* key : {"eventName", "value", "id", "cfgId", "appVersion", "level"}) TextField(event, key);
    IntField(event, "timeInMs");
}

std::string AsText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    return Dump(value);
}

}  // namespace

std::string MessageJson(std::string_view text) {
    Json reply = Json::object();
    reply["message"] = std::string(text);
    return Dump(reply);
}

BackEnd::BackEnd(BackEndOptions options, Storage& storage)
    : options_(std::move(options)),
      storage_(storage),
      shelf_(options_.bundlesDir.empty() ? options_.dataDir / "bundles" : options_.bundlesDir),
      config_(options_.configFile.empty()
                  ? std::vector<fs::path>{options_.dataDir / "GameConfig.json",
                                          fs::path(MW_CONTENT_DIR) / "config" / "GameConfig.json"}
                  : std::vector<fs::path>{options_.configFile},
              shelf_, ""),
      social_(options_.socialAccounts.empty() ? options_.dataDir / "social_accounts.json" : options_.socialAccounts) {
    if (options_.token.empty()) throw std::invalid_argument("the access token is empty");
}

void BackEnd::SetPort(int port) {
    port_ = port;
    config_.SetBaseUrl(BaseUrl());
    social_.SetBaseUrl(BaseUrl());
}

std::string BackEnd::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_.load()) + "/"; }

bool BackEnd::Admit(const httplib::Request& req, httplib::Response& res) const {
    // The library adds the peer's and its own address as four fields of its own.
    size_t fields = 0, bytes = 0;
    for (const auto& [key, value] : req.headers) {
        if (key == "REMOTE_ADDR" || key == "REMOTE_PORT" || key == "LOCAL_ADDR" || key == "LOCAL_PORT") continue;
        ++fields;
        bytes += key.size() + value.size() + 4;
    }
    if (fields > options_.maxHeaderFields || bytes > options_.maxHeaderBytes) {
        Refuse(res, 431, "request headers too large");
        return false;
    }
    // The social stand-in is another service: its requests carry its own token instead.
    if (req.path.starts_with("/social/")) return true;
    // So is the push service's stand-in.
    if (req.path.starts_with("/push/")) return true;
    const auto token = req.headers.find("Quillfen-Token");
    if (token == req.headers.end() || req.headers.count("Quillfen-Token") != 1 ||
        !SameSecret(token->second, options_.token)) {
        Refuse(res, 401, "missing or wrong Quillfen-Token");
        return false;
    }
    return true;
}

void BackEnd::Install(httplib::Server& server) {
    server.set_payload_max_length(options_.maxBody);
    // Headers and body go out in separate writes: without this, Nagle and the
    // peer's delayed acknowledgement hold every answer back about 40 ms.
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(100);
    // GET resources are answered here too: no pattern matching over a long path.
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (!Admit(req, res)) return httplib::Server::HandlerResponse::Handled;
        if (req.method != "GET") return httplib::Server::HandlerResponse::Unhandled;
        if (req.path == "/game/proxy") ServeProxy(req, res);
        else if (req.path.starts_with("/social/")) {
            std::map<std::string, std::string> query;
            for (const auto& [k, v] : req.params) query.emplace(k, v);
            const SocialReply r = social_.Get(req.path.substr(1), query);
            res.status = r.status;
            res.set_content(r.body, r.contentType);
        }
        else if (req.path.size() < 2 || !ServeGet(req.path.substr(1), false, res)) Refuse(res, 404, "not found");
        return httplib::Server::HandlerResponse::Handled;
    });
    // Answers the library makes itself (400 for a broken request line, 404, 413) get a JSON reason too.
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        const char* reason = res.status == 404   ? "not found"
                             : res.status == 413 ? "request body too large"
                             : res.status == 400 ? "malformed request"
                                                 : "refused";
        res.set_content(MessageJson(reason), kJson);
    });
    server.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown";
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        LogLine("error in " + req.path + ": " + what);
        Answer(res, 500, MessageJson("internal error"));
    });
    if (options_.logRequests)
        server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            LogLine(req.method + " " + req.path + " " + std::to_string(res.status));
        });

    Post(server, "/player/auth", &BackEnd::Authenticate);
    Post(server, "/rc/config", &BackEnd::RemoteConfig);
    Post(server, "/rc/build", &BackEnd::NewestBuild);
    Post(server, "/tracking/events", &BackEnd::TrackEvents);
    Post(server, "/tracking/xpromo", &BackEnd::TrackXPromo);
    Post(server, "/tracking/impression", &BackEnd::TrackImpression);
    Post(server, "/player/data/fetch", &BackEnd::FetchSave);
    Post(server, "/player/data/save", &BackEnd::StoreSave);
    Post(server, "/player/messages", &BackEnd::FetchMessages);
    Post(server, "/player/messages/send", &BackEnd::SendMessage);
    Post(server, "/player/messages/mark", &BackEnd::MarkMessage);
    Post(server, "/player/promo/fetch/v2", &BackEnd::CrossPromo);
    Post(server, "/player/push/registration", &BackEnd::RegisterPush);
    Post(server, "/push/token", &BackEnd::PushToken);
    Post(server, "/push/poll", &BackEnd::PushPoll);
    Post(server, "/social/login", &BackEnd::SocialLogin);
    Post(server, "/social/logout", &BackEnd::SocialLogout);
    Post(server, "/social/apprequests", &BackEnd::SocialAppRequests);
    Post(server, "/social/events", &BackEnd::SocialAppEvent);
    if (options_.testHooks) Post(server, "/test/hooks", &BackEnd::SetHooks);
}

void BackEnd::Post(httplib::Server& server, const char* path, Handler handler) {
    server.Post(path, [this, handler, path = std::string(path)](const httplib::Request& req, httplib::Response& res) {
        if (options_.testHooks) {
            if (const std::optional<PathFault> fault = TakeFault(path)) {
                if (fault->delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
                // Status 0: only slow; the handler answers.
                if (fault->status != 0) {
                    Answer(res, fault->status, fault->body);
                    return;
                }
            }
        }
        Reply reply;
        try {
            reply = (this->*handler)(ParseObject(req.body));
        } catch (const BadRequest& e) {
            reply = {400, MessageJson(e.what())};
        }
        Answer(res, reply.status, reply.body);
    });
}

bool BackEnd::ServeGet(const std::string& path, bool viaProxy, httplib::Response& res) {
    if (path.starts_with("config/")) {
        const std::shared_ptr<const ServedConfig> config = config_.Current();
        if (!config || path != "config/" + config->hash + ".json") return false;
        {
            std::lock_guard lock(hooksMutex_);
            if (!viaProxy && failDirectConfigCount_ > 0) {
                --failDirectConfigCount_;
                Refuse(res, 503, "direct configuration download refused by a test hook");
                return true;
            }
            ++configFileDownloads_;
        }
        Answer(res, 200, config->text);
        return true;
    }
    if (path.starts_with("bundles/")) {
        const std::optional<fs::path> file = shelf_.Locate(path);
        if (!file) return false;
        ServeBundle(*file, file->filename().string(), viaProxy, res);
        return true;
    }
    if (path == "test/social" && options_.testHooks) {
        Answer(res, 200, social_.Recorded());
        return true;
    }
    if (path == "test/stats" && options_.testHooks) {
        Answer(res, 200, Stats());
        return true;
    }
    return false;
}

void BackEnd::ServeProxy(const httplib::Request& req, httplib::Response& res) {
    if (req.get_param_value_count("link") != 1) return Refuse(res, 400, "one link parameter expected");
    std::string why;
    const std::optional<OwnTarget> target = ParseOwnLink(req.get_param_value("link"), port_, &why);
    if (!target) {
        LogLine("proxy refused: " + why);
        return Refuse(res, 400, why);
    }
    {
        std::lock_guard lock(hooksMutex_);
        ++proxyRelays_;
    }
    if (!ServeGet(target->path, true, res)) Refuse(res, 404, "not found");
}

void BackEnd::ServeBundle(const fs::path& file, const std::string& name, bool viaProxy, httplib::Response& res) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
    if (ec || !*in) return Refuse(res, 404, "not found");
    uintmax_t limit = size;
    {
        std::lock_guard lock(hooksMutex_);
        if (!viaProxy && failDirectCount_ > 0) {
            --failDirectCount_;
            return Refuse(res, 503, "direct bundle download refused by a test hook");
        }
        if (cutCount_ > 0) {
            --cutCount_;
            limit = std::min<uintmax_t>(size, static_cast<uintmax_t>(cutAfterBytes_));
        }
    }
    // The full length is announced; a cut download stops at limit and closes the connection.
    res.set_content_provider(
        static_cast<size_t>(size), "application/zip",
        [this, in, size, limit, name](size_t offset, size_t length, httplib::DataSink& sink) {
            if (offset >= limit && offset < size) return false;
            char chunk[64 * 1024];
            const size_t want = std::min<size_t>({length, sizeof chunk, static_cast<size_t>(limit - offset)});
            in->seekg(static_cast<std::streamoff>(offset));
            in->read(chunk, static_cast<std::streamsize>(want));
            const size_t got = static_cast<size_t>(in->gcount());
            if (got == 0) return false;
            // Counted before the last bytes go out: a client that has the whole file may ask
            // for the statistics at once.
            if (offset + got == size) {
                std::lock_guard lock(hooksMutex_);
                ++bundleDownloads_[name];
            }
            return sink.write(chunk, got);
        });
}

Reply BackEnd::Authenticate(const Json& body) {
    DeviceRecord device;
    device.advertisingId = TextField(body, "advertisingId");
    device.developerDeviceId = TextField(body, "developerDeviceId");
    device.bundleId = TextField(body, "bundleId");
    device.platform = TextField(body, "platform");
    device.country = TextField(body, "country");
    device.device = TextField(body, "device");
    device.osVersion = TextField(body, "osVersion");
    device.qfUid = TextField(body, "qfUid");
    TextField(body, "facebookId");
    {
        std::lock_guard lock(hooksMutex_);
        ++qfuidRequests_;
    }
    Json reply = Json::object();
    reply["qfUid"] = storage_.IdentifyDevice(device);
    return {200, Dump(reply)};
}

Reply BackEnd::RemoteConfig(const Json& body) {
    for (const char* key : {"bundleId", "qfUid", "platform"}) TextField(body, key);
    IntField(body, "buildNumber");
    {
        std::lock_guard lock(hooksMutex_);
        ++configRequests_;
    }
    const std::shared_ptr<const ServedConfig> config = config_.Current();
    return {200, MessageJson(config ? BaseUrl() + "config/" + config->hash + ".json" : "")};
}

std::string BackEnd::BuildNumber() {
    {
        std::lock_guard lock(hooksMutex_);
        if (hookBuildNumber_) return *hookBuildNumber_;
    }
    if (options_.buildNumber) return *options_.buildNumber;
    return Trim(ReadSmallFile(options_.dataDir / "build_number", 64));
}

Reply BackEnd::NewestBuild(const Json& body) {
    TextField(body, "bundleId");
    TextField(body, "platform");
    return {200, MessageJson(BuildNumber())};
}

Reply BackEnd::TrackBatch(const Json& body, const char* kind) {
    for (const char* key : {"bundleId", "country", "device", "platform", "osVersion", "qfSdkVersion"}) TextField(body, key);
    const std::string qfUid = RequireText(body, "qfUid");
    const auto events = body.find("subMessages");
    if (events == body.end() || !events->is_array()) throw BadRequest("subMessages is not a list");
    for (const Json& event : *events) CheckTrackingEvent(event);
    storage_.AddTracking(kind, qfUid, Dump(body));
    return {200, MessageJson("ok")};
}

Reply BackEnd::TrackEvents(const Json& body) { return TrackBatch(body, "events"); }
Reply BackEnd::TrackXPromo(const Json& body) { return TrackBatch(body, "xpromo"); }

Reply BackEnd::TrackImpression(const Json& body) {
    for (const char* key : {"adUnitId", "adUnitName", "adUnit", "currency", "adNetwork", "placement", "country",
                            "precision", "date", "advertisingId", "advertisingIdType", "mediation", "platform",
                            "bundleId"})
        TextField(body, key);
    for (const char* key : {"revenue", "timestamp"}) {
        const auto it = body.find(key);
        if (it != body.end() && !it->is_number()) throw BadRequest(std::string(key) + " is not a number");
    }
    IntField(body, "adgroupPriority");
    IntField(body, "impressions");
    storage_.AddTracking("impression", TextField(body, "userId"), Dump(body));
    return {200, MessageJson("ok")};
}

namespace {
SaveOwner OwnerOf(const Json& body) {
    SaveOwner owner{TextField(body, "bundleId"), TextField(body, "facebookId"), TextField(body, "qfUid")};
    if (owner.facebookId.empty() && owner.qfUid.empty()) throw BadRequest("qfUid and facebookId are both missing");
    return owner;
}
}  // namespace

namespace {
// A save record every device can take: counts are integers in range, texts are texts. A record
// refused here is never offered to the player's other devices.
void CheckSaveRecord(const Json& record) {
    struct Range {
        const char* key;
        int64_t low, high;
    };
    static constexpr Range kCounts[] = {{"Hearts", 0, 99999},          {"LevelsUnlocked", 0, 100000},
                                        {"FriendsInvitedCount", 0, 1000000}, {"ColorIndex", 0, 9999},
                                        {"GiftsSent", 0, 1000000},       {"WatchStoryCount", 0, 1000000},
                                        {"RetentionDay", 0, 1000000}};
    for (const Range& r : kCounts) {
        const auto it = record.find(r.key);
        if (it == record.end() || it->is_null()) continue;
        if (!it->is_number_integer() || it->get<int64_t>() < r.low || it->get<int64_t>() > r.high)
            throw BadRequest(std::string("data.") + r.key + " is out of range");
    }
    for (const char* key : {"CountDownTime", "FriendsInvited", "ColorStrings"}) {
        const auto it = record.find(key);
        if (it != record.end() && !it->is_null() && !it->is_string())
            throw BadRequest(std::string("data.") + key + " is not text");
    }
}
}  // namespace

Reply BackEnd::FetchSave(const Json& body) {
    const SaveOwner owner = OwnerOf(body);
    push_.Link(owner.bundleId, owner.facebookId, owner.qfUid);
    Json reply = Json::object();
    reply["data"] = storage_.LoadSave(owner).value_or("");
    return {200, Dump(reply)};
}

Reply BackEnd::StoreSave(const Json& body) {
    const SaveOwner owner = OwnerOf(body);
    push_.Link(owner.bundleId, owner.facebookId, owner.qfUid);
    const std::string data = TextField(body, "data");
    if (!data.empty()) CheckSaveRecord(ParseObject(data));
    storage_.StoreSave(owner, data);
    return {200, MessageJson("ok")};
}

Reply BackEnd::FetchMessages(const Json& body) {
    const std::string bundleId = TextField(body, "bundleId");
    const std::string facebookId = RequireText(body, "facebookId");
    const std::string messageType = TextField(body, "messageType");
    Json list = Json::array();
    for (const MessageRecord& m : storage_.UnreadMessages(bundleId, facebookId, messageType, NowMs())) {
        Json item = Json::object();
        item["messageId"] = m.messageId;
        item["fromFacebookId"] = m.fromFacebookId;
        item["message"] = m.message;
        item["messageType"] = m.messageType;
        item["messageState"] = m.messageState;
        item["expiredAt"] = m.expiredAt;
        list.push_back(std::move(item));
    }
    return {200, Dump(list)};
}

Reply BackEnd::SendMessage(const Json& body) {
    MessageRecord m;
    m.bundleId = TextField(body, "bundleId");
    m.fromFacebookId = RequireText(body, "fromFacebookId");
    const std::string to = TextField(body, "toFacebookId");
    m.message = TextField(body, "message");
    m.messageType = TextField(body, "messageType");
    m.text = TextField(body, "text");
    m.messageState = "unread";
    m.expiredAt = NowMs() + kMessageLifetimeMs;
    std::vector<std::string> recipients;
    std::stringstream list(to);
    for (std::string id; std::getline(list, id, ',');)
        if (std::string t = Trim(id); !t.empty()) recipients.push_back(std::move(t));
    if (recipients.empty()) throw BadRequest("toFacebookId is missing");
    if (recipients.size() > kMaxRecipients) throw BadRequest("too many recipients");
    for (const std::string& id : recipients) {
        m.messageId = NewRandomId();
        m.toFacebookId = id;
        storage_.AddMessage(m);
    }
    RelayGift(m, recipients);
    return {200, MessageJson("ok")};
}

Reply BackEnd::MarkMessage(const Json& body) {
    const std::string bundleId = TextField(body, "bundleId");
    const std::string messageId = RequireText(body, "messageId");
    switch (storage_.MarkRead(bundleId, messageId)) {
        case MarkResult::Unknown: return {404, MessageJson("no such message")};
        case MarkResult::AlreadyRead: {
            std::lock_guard lock(hooksMutex_);
            ++repeatedMarks_;
            return {200, MessageJson("already read")};
        }
        case MarkResult::Marked: break;
    }
    std::lock_guard lock(hooksMutex_);
    ++messageMarks_;
    return {200, MessageJson("ok")};
}

Reply BackEnd::CrossPromo(const Json& body) {
    TextField(body, "qfUid");
    TextField(body, "platform");
    const std::string asking = TextField(body, "bundleId");
    const fs::path file = options_.dataDir / "crosspromo.json";
    Json games = Json::array();
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) {
        const std::string text = ReadSmallFile(file, 1 << 20);
        Json source = Json::parse(text, nullptr, false);
        if (NestsDeeperThan(text, kMaxJsonDepth) || !source.is_array()) {
            LogLine("crosspromo.json is not a JSON array: no promotions");
            source = Json::array();
        }
        for (const Json& entry : source) {
            if (!entry.is_object()) continue;
            Json game = Json::object();
            for (const char* key : {"imageLink", "clickedLink", "name", "impressionLink", "campaignId", "bundleId",
                                    "appId", "resolution"})
                game[key] = entry.contains(key) ? AsText(entry[key]) : std::string();
            if (!asking.empty() && game["bundleId"] == asking) continue;
            games.push_back(std::move(game));
        }
    }
    return {200, Dump(games)};
}

Reply BackEnd::RegisterPush(const Json& body) {
    PushRecord push{RequireText(body, "token"), TextField(body, "platform"), RequireText(body, "qfUid"),
                    TextField(body, "bundleId"), TextField(body, "country")};
    storage_.RegisterPush(push);
    return {200, MessageJson("ok")};
}

namespace {
Reply FromSocial(SocialReply r) { return {r.status, std::move(r.body)}; }
}  // namespace

Reply BackEnd::SocialLogin(const Json& body) { return FromSocial(social_.Login(body)); }
Reply BackEnd::SocialLogout(const Json& body) { return FromSocial(social_.Logout(body)); }
Reply BackEnd::SocialAppRequests(const Json& body) { return FromSocial(social_.AppRequests(body)); }
Reply BackEnd::SocialAppEvent(const Json& body) { return FromSocial(social_.AppEvent(body)); }

void BackEnd::RelayGift(const MessageRecord& m, const std::vector<std::string>& recipients) {
    Json notice = Json::object();
    notice["title"] = "Marrowick";
    notice["body"] = m.text.empty() ? std::string("You received a gift!") : m.text;
    notice["data"] = Json{{"messageType", m.messageType}, {"fromFacebookId", m.fromFacebookId}};
    for (const std::string& to : recipients)
        for (const std::string& qfUid : push_.DevicesOf(m.bundleId, to))
            if (const std::optional<PushRecord> device = storage_.PushOf(m.bundleId, qfUid))
                push_.Queue(device->token, notice);
}

Reply BackEnd::PushToken(const Json&) {
    Json reply = Json::object();
    reply["token"] = push_.IssueToken();
    return {200, Dump(reply)};
}

Reply BackEnd::PushPoll(const Json& body) {
    const std::optional<Json> messages = push_.Take(RequireText(body, "token"));
    if (!messages) return {404, MessageJson("unknown token")};
    Json reply = Json::object();
    reply["messages"] = *messages;
    return {200, Dump(reply)};
}

Reply BackEnd::SetHooks(const Json& body) {
    const int64_t cutAfter = IntField(body, "cutBundleAfterBytes", -1);
    const int64_t cutCount = IntField(body, "cutBundleCount", 1);
    const int64_t failDirect = IntField(body, "failDirectBundleCount", -1);
    const int64_t failConfig = IntField(body, "failDirectConfigCount", -1);
    if (cutCount < 0 || cutCount > 1000 || failDirect > 1000 || failConfig > 1000 || cutAfter > (1LL << 40))
        throw BadRequest("hook value out of range");
    std::lock_guard lock(hooksMutex_);
    if (cutAfter >= 0) {
        cutAfterBytes_ = static_cast<long>(cutAfter);
        cutCount_ = static_cast<int>(cutCount);
    }
    if (failDirect >= 0) failDirectCount_ = static_cast<int>(failDirect);
    if (failConfig >= 0) failDirectConfigCount_ = static_cast<int>(failConfig);
    if (body.contains("buildNumber")) hookBuildNumber_ = TextField(body, "buildNumber");
    if (body.contains("dropPushTokens") && body["dropPushTokens"] == true) push_.DropTokens();
    if (body.contains("fault")) {
        const Json& f = body["fault"];
        if (!f.is_object()) throw BadRequest("fault must be an object");
        std::string path = TextField(f, "path");
        if (!path.starts_with("/")) path = "/" + path;
        const int64_t status = IntField(f, "status", 500);
        const int64_t delayMs = IntField(f, "delayMs", 0);
        const int64_t count = IntField(f, "count", 1);
        if (path.size() < 2 || (status != 0 && status < 100) || status > 599 || delayMs < 0 || delayMs > 120000 || count < 0 ||
            count > 100000)
            throw BadRequest("fault value out of range");
        if (count == 0)
            pathFaults_.erase(path);
        else
            pathFaults_[path] = PathFault{static_cast<int>(status),
                                          f.contains("body") ? TextField(f, "body") : MessageJson("fault by a test hook"),
                                          static_cast<long>(delayMs), static_cast<int>(count)};
    }
    Json state = Json::object();
    state["cutBundleAfterBytes"] = cutAfterBytes_;
    state["cutBundleCount"] = cutCount_;
    state["failDirectBundleCount"] = failDirectCount_;
    state["failDirectConfigCount"] = failDirectConfigCount_;
    state["buildNumber"] = hookBuildNumber_.value_or("");
    Json faults = Json::object();
    for (const auto& [path, fault] : pathFaults_) faults[path] = fault.count;
    state["faults"] = faults;
    return {200, Dump(state)};
}

std::optional<BackEnd::PathFault> BackEnd::TakeFault(const std::string& path) {
    std::lock_guard lock(hooksMutex_);
    const auto it = pathFaults_.find(path);
    if (it == pathFaults_.end()) return std::nullopt;
    PathFault fault = it->second;
    if (--it->second.count <= 0) pathFaults_.erase(it);
    return fault;
}

std::string BackEnd::Stats() {
    std::lock_guard lock(hooksMutex_);
    Json stats = Json::object();
    stats["bundleDownloads"] = Json::object();
    for (const auto& [name, count] : bundleDownloads_) stats["bundleDownloads"][name] = count;
    stats["configFileDownloads"] = configFileDownloads_;
    stats["proxyRelays"] = proxyRelays_;
    stats["qfuidRequests"] = qfuidRequests_;
    stats["configRequests"] = configRequests_;
    stats["pushRelayed"] = push_.Relayed();
    stats["messageMarks"] = messageMarks_;
    stats["repeatedMarks"] = repeatedMarks_;
    return Dump(stats);
}

}  // namespace mwserver
