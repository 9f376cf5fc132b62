/*
 * Takes the game's HTTP requests from admission to answer. Install wires it up: Admit runs as the
 * server's admission check, Post wraps each handler with the test faults, the rate limit and the
 * mapping of BadRequest to 400, and Resource takes whatever no POST route does. Handlers for
 * tracking, saves and messages validate the body first, then ask CheckStored, and write to
 * storage_ last. Counters and test hooks are shared under hooksMutex_, the rate buckets under
 * quotaMutex_. SetPort has to run before links are handed out, because without a public address
 * BaseUrl builds them from port_.
 */
#include "BackEnd.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "LinkAddress.h"
#include "ServerLog.h"

namespace fs = std::filesystem;

namespace mwserver {
namespace {

// Seven days, 604,800,000 ms, added to the send time to give a message's expiredAt.
constexpr int64_t kMessageLifetimeMs = 7LL * 24 * 3600 * 1000;
// Counted after the list is split and blanks are dropped. Every recipient costs one stored message
// and a search for devices to notify.
constexpr size_t kMaxRecipients = 50;
// 4 MiB. ServePromo turns larger files away by their size before it reads them, and the same
// number sizes the read buffer.
constexpr uintmax_t kMaxBannerBytes = 4u << 20;

// Writes one compact line. The replace handler swaps invalid UTF-8 for the replacement character;
// the default would throw, and Post catches nothing but BadRequest.
std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Wall-clock time, because it is stored as expiry and compared with stored times. It can step
// backwards, which TakeRequest has to allow for.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Equal length and bytes, in time that does not depend on where they differ.
bool SameSecret(std::string_view given, std::string_view expected) {
    // The length goes into diff instead of ending the comparison early. It is also what refuses a
    // repeated secret: "abab" against "ab" matches in every byte, since the index wraps round, and
    // fails only by this bit. expected must not be empty, or the remainder would divide by zero;
    // the constructor sees to that.
    unsigned diff = given.size() == expected.size() ? 0u : 1u;
    for (size_t i = 0; i < given.size(); ++i)
        diff |= static_cast<unsigned char>(given[i]) ^ static_cast<unsigned char>(expected[i % expected.size()]);
    return diff == 0;
}

HttpAnswer Answer(int status, std::string body) {
    HttpAnswer a;
    a.status = status;
    a.body = std::move(body);
    return a;
}

// Refusals close the connection: a body the handler never read must not be
// taken for the next request.
HttpAnswer Refuse(int status, std::string_view reason) {
    HttpAnswer a = Answer(status, MessageJson(reason));
    a.close = true;
    return a;
}

// A missing file reads as "", just like an empty one. The buffer starts at limit bytes and shrinks
// to what was read, so a longer file is silently cut at limit.
std::string ReadSmallFile(const fs::path& path, size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string text(limit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(limit));
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

// Text made up of blanks alone gives "". For "106\n" the first and last kept positions are 0 and
// 2, so three characters remain.
std::string Trim(std::string_view s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(a, b - a + 1));
}

// For keys a handler cannot do without: an empty value is refused as well. The exception becomes a
// 400 in Post.
std::string RequireText(const Json& body, const char* key) {
    std::string value = TextField(body, key);
    if (value.empty()) throw BadRequest(std::string(key) + " is missing");
    return value;
}

// Every key of a tracking event is text except its time stamp.
void CheckTrackingEvent(const Json& event) {
    // The values read below are dropped; the calls matter only for the checks the two readers
    // make.
    if (!event.is_object()) throw BadRequest("subMessages holds a value that is not an object");
    for (const char* key : {"eventName", "value", "id", "cfgId", "appVersion", "level"}) TextField(event, key);
    IntField(event, "timeInMs");
}

// A device's or sender's id as it may stand in a log line.
std::string Printable(std::string_view id) {
    // Keeps at most 48 characters and turns everything outside letters, digits, ':', '-' and '_'
    // into '?', so an id cannot break the log line: "device:a b" becomes "device:a?b".
    std::string out;
    for (const char c : id.substr(0, 48))
        out.push_back((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ':' ||
                              c == '-' || c == '_'
                          ? c
                          : '?');
    return out;
}

// Whose request: the QFUID, else the Facebook id, else the device id; "" when none.
std::string RequesterOf(const Json& body) {
    // A value that is not text counts as absent here and does not throw, because this runs ahead
    // of the handler, whose own checks decide about bad fields.
    const auto text = [&](const char* key) {
        const auto it = body.find(key);
        return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // The first id found wins, so a request with both userId and fromFacebookId is counted against
    // userId. With no id at all the result is "", and TakeRequest then applies no limit.
    for (const char* key : {"qfUid", "userId"})
        if (std::string id = text(key); !id.empty()) return OwnerOfDevice(id);
    for (const char* key : {"facebookId", "fromFacebookId"})
        if (std::string id = text(key); !id.empty()) return OwnerOfFacebookId(id);
    if (std::string id = text("developerDeviceId"); !id.empty()) return "device:" + id;
    return {};
}

// Zero seconds leaves Retry-After out; the storage quota uses that, as no waiting time can be
// given for it.
Reply TooMany(std::string_view reason, int64_t retryAfterSeconds) {
    Reply reply{429, MessageJson(reason)};
    if (retryAfterSeconds > 0) reply.headers.emplace_back("Retry-After", std::to_string(retryAfterSeconds));
    return reply;
}

// "{base}" in the promotion list stands for this server's address (its port is chosen at start).
std::string WithBase(std::string text, const std::string& base) {
    // The search goes on behind the inserted text, so a base that itself held "{base}" could not
    // keep the loop running. With base "X/", "{base}promo/a.png" becomes "X/promo/a.png"; the base
    // brings its own slash.
    for (size_t at = text.find("{base}"); at != std::string::npos; at = text.find("{base}", at + base.size()))
        text.replace(at, 6, base);
    return text;
}

// Lets the promotion list hold numbers where the reply needs text: 42 becomes "42", null becomes
// "", and a string stays without quotes.
std::string AsText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    return Dump(value);
}

}  // namespace

// Built as a JSON value and then dumped, so quotes and control characters in text are escaped.
std::string MessageJson(std::string_view text) {
    Json reply = Json::object();
    reply["message"] = std::string(text);
    return Dump(reply);
}

// The other members read options_, not the parameter, which has been moved from by then. Members
// are initialised in the order of their declaration, so options_ has to be declared ahead of
// shelf_, config_ and social_. Without a configured file, config_ gets two candidates, the data
// folder's first and the content folder's second.
BackEnd::BackEnd(BackEndOptions options, Storage& storage)
    : options_(std::move(options)),
      storage_(storage),
      shelf_(options_.bundlesDir.empty() ? options_.dataDir / "bundles" : options_.bundlesDir),
      config_(options_.configFile.empty() ? std::vector<fs::path>{options_.dataDir / "GameConfig.json",
                                                                  fs::path(MW_CONTENT_DIR) / "config" / "GameConfig.json"}
                                          : std::vector<fs::path>{options_.configFile},
              shelf_, ""),
      social_(options_.socialAccounts.empty() ? options_.dataDir / "social_accounts.json" : options_.socialAccounts) {
    // SameSecret takes a remainder by the token's length, so it depends on this check.
    if (options_.token.empty()) throw std::invalid_argument("the access token is empty");
}

// port_ is set first because BaseUrl reads it. config_ and social_ need the new base too, so a
// port change must go through here and not through port_ alone.
void BackEnd::SetPort(int port) {
    port_ = port;
    config_.SetBaseUrl(BaseUrl());
    social_.SetBaseUrl(BaseUrl());
}

// Callers append "config/..." directly, so the result has to end in a slash. publicUrl is used as
// it stands and must bring its own.
std::string BackEnd::BaseUrl() const {
    if (!options_.publicUrl.empty()) return options_.publicUrl;
    return "http://127.0.0.1:" + std::to_string(port_.load()) + "/";
}

// No value means the request is admitted; a value is the final answer, either a refusal or the
// reply to a preflight.
std::optional<HttpAnswer> BackEnd::Admit(const HttpRequest& req) const {
    // Browsers name the page's origin; the game's own client names none.
    if (const std::string* origin = req.Header("Origin")) {
        // The one allowed origin has to match exactly and be named once: a second Origin header
        // would hold a value this comparison has not looked at. With no allowed origin configured,
        // every request that names one is refused.
        if (options_.allowedOrigin.empty() || *origin != options_.allowedOrigin || req.HeaderCount("Origin") != 1)
            return Refuse(403, "origin not allowed");
        // Answered before the token check, because a browser sends its preflight without the
        // custom header it is asking about.
        if (req.method == "OPTIONS") return Preflight(req);
    }
    std::optional<HttpAnswer> refused = AdmitToken(req);
    // Without these headers the browser would hide the 401 from the page's script and show it only
    // as a network error.
    if (refused) AddCrossOrigin(req, *refused);
    return refused;
}

HttpAnswer BackEnd::Preflight(const HttpRequest& req) const {
    HttpAnswer res;
    res.status = 204;
    // A 204 has no body, so there is no type to declare.
    res.contentType.clear();
    // Both request headers must be listed: the token is a custom header, and a JSON Content-Type
    // is not among those a page may send to another origin unasked. The browser may reuse this
    // answer for up to 600 seconds.
    res.headers = {{"Access-Control-Allow-Methods", "GET, POST"},
                   {"Access-Control-Allow-Headers", "Content-Type, Quillfen-Token"},
                   {"Access-Control-Max-Age", "600"}};
    AddCrossOrigin(req, res);
    return res;
}

void BackEnd::AddCrossOrigin(const HttpRequest& req, HttpAnswer& res) const {
    // Appends without looking for earlier entries, so it must run once per answer, and after any
    // assignment to res.headers, which would wipe what it added.
    const std::string* origin = req.Header("Origin");
    if (!origin || options_.allowedOrigin.empty() || *origin != options_.allowedOrigin) return;
    res.headers.emplace_back("Access-Control-Allow-Origin", *origin);
    // Tells caches that the answer depends on Origin, so a copy stored for one origin is not
    // handed to another.
    res.headers.emplace_back("Vary", "Origin");
}

std::optional<HttpAnswer> BackEnd::AdmitToken(const HttpRequest& req) const {
    // The social and push stand-ins are other services: their requests carry their own tokens instead.
    if (req.path.starts_with("/social/") || req.path.starts_with("/push/")) return std::nullopt;
    const std::string* token = req.Header("Quillfen-Token");
    // Exactly one token header is accepted, so there is no question which of several values was
    // compared.
    if (!token || req.HeaderCount("Quillfen-Token") != 1 || !SameSecret(*token, options_.token))
        return Refuse(401, "missing or wrong Quillfen-Token");
    return std::nullopt;
}

// What a GET (or any request no POST route takes) is answered.
HttpAnswer BackEnd::Resource(const HttpRequest& req) {
    HttpAnswer res;
    // A POST to an unknown path ends up here too and gets the same 404 as an unknown resource.
    if (req.method != "GET") res = Refuse(404, "not found");
    else if (req.path == "/game/proxy") res = ServeProxy(req);
    else if (req.path.starts_with("/social/")) {
        std::map<std::string, std::string> query;
        // emplace keeps the first value when a parameter is repeated.
        for (auto& [k, v] : req.AllParams()) query.emplace(std::move(k), std::move(v));
        const SocialReply r = social_.Get(req.path.substr(1), query);
        res.status = r.status;
        res.contentType = r.contentType;
        res.body = r.body;
    } else if (req.path.size() < 2 || !ServeGet(req.path.substr(1), false, res)) res = Refuse(404, "not found");
    return res;
}

void BackEnd::Install(HttpServer& server) {
    // The callbacks registered here hold this object's address, so the server must not handle
    // requests after the BackEnd is gone.
    server.SetAdmission([this](const HttpRequest& req) { return Admit(req); });
    // GET resources, and every request no POST route takes.
    server.Fallback([this](const HttpRequest& req) {
        HttpAnswer res = Resource(req);
        AddCrossOrigin(req, res);
        return res;
    });
    if (options_.logRequests)
        server.SetLogger([](const HttpRequest& req, int status) {
            // Method, path and status only; headers, and with them the token, stay out of the log.
            LogLine(req.method + " " + LogSafe(req.path) + " " + std::to_string(status));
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
    // Without testHooks the route does not exist, so no request can set a fault or a hook.
    if (options_.testHooks) Post(server, "/test/hooks", &BackEnd::SetHooks);
}

void BackEnd::Post(HttpServer& server, const char* path, Handler handler) {
    // The route outlives this call, so the path is captured as its own string. TakeFault looks it
    // up in exactly this form, leading slash included.
    auto route = [this, handler, path = std::string(path)](const HttpRequest& req) {
        if (options_.testHooks) {
            // Faults come before parsing and before the rate limit, so an injected answer does not
            // use up the requester's allowance.
            if (const std::optional<PathFault> fault = TakeFault(path)) {
                HttpAnswer res;
                // Status 0 or handle asks for the real answer, only later: a fault with status 0
                // and delayMs 2000 runs the handler and holds its reply for two seconds. With
                // status 503 and no handle, the handler is not run and nothing it would store is
                // stored.
                if (fault->handle || fault->status == 0) {
                    // Answered late, with the real handler's answer.
                    Reply reply;
                    try {
                        reply = (this->*handler)(ParseObject(req.body));
                    } catch (const BadRequest& e) {
                        reply = {400, MessageJson(e.what())};
                    }
                    res = Answer(reply.status, std::move(reply.body));
                    res.contentType = std::move(reply.contentType);
                    res.headers = std::move(reply.headers);
                } else {
                    res = Answer(fault->status, fault->body);
                }
                res.delayMs = fault->delayMs;
                return res;
            }
        }
        Reply reply;
        try {
            // Parsed before the limit is applied, because the limit is kept per requester and the
            // requester is named in the body.
            const Json body = ParseObject(req.body);
            // The hook route is exempt from the limit, so a test that has used up its allowance
            // can still change the hooks.
            if (std::optional<Reply> refused = path == "/test/hooks" ? std::nullopt : TakeRequest(body, path))
                reply = std::move(*refused);
            else reply = (this->*handler)(body);
        } catch (const BadRequest& e) {
            // Only BadRequest is turned into an answer here; any other exception passes on to the
            // server.
            reply = {400, MessageJson(e.what())};
        }
        HttpAnswer res = Answer(reply.status, std::move(reply.body));
        res.contentType = std::move(reply.contentType);
        res.headers = std::move(reply.headers);
        return res;
    };
    server.Post(path, [this, route](const HttpRequest& req) {
        HttpAnswer res = route(req);
        // Done last, because the route assigns res.headers as a whole. Injected answers and 400s
        // pass through here as well, so a page can read them.
        AddCrossOrigin(req, res);
        return res;
    });
}

// Takes a path without its leading slash. False means there is no such resource and leaves the 404
// to the caller; true means res is filled, possibly with a hook's 503. viaProxy exempts the
// request from the hooks that fail direct downloads, so a test can make the direct way fail while
// the proxy still works.
bool BackEnd::ServeGet(const std::string& path, bool viaProxy, HttpAnswer& res) {
    if (path.starts_with("config/")) {
        const std::shared_ptr<const ServedConfig> config = config_.Current();
        if (!config || path != "config/" + config->hash + ".json") return false;
        {
            std::lock_guard lock(hooksMutex_);
            if (!viaProxy && failDirectConfigCount_ > 0) {
                --failDirectConfigCount_;
                res = Refuse(503, "direct configuration download refused by a test hook");
                return true;
            }
            // Counts direct and relayed downloads alike; a download refused by the hook has
            // already returned.
            ++configFileDownloads_;
        }
        res = Answer(200, config->text);
        return true;
    }
    if (path.starts_with("bundles/")) {
        const std::optional<fs::path> file = shelf_.Locate(path);
        if (!file) return false;
        res = ServeBundle(*file, file->filename().string(), viaProxy);
        return true;
    }
    // With testHooks off, the test paths fall through to the final return and look like any
    // unknown path.
    if (path == "test/social" && options_.testHooks) {
        res = Answer(200, social_.Recorded());
        return true;
    }
    if (path == "test/stats" && options_.testHooks) {
        res = Answer(200, Stats());
        return true;
    }
    if (path.starts_with("test/tracking/") && options_.testHooks) {
        res = Answer(200, TrackingReadBack(path.substr(std::string("test/tracking/").size())));
        return true;
    }
    if (path.starts_with("promo/")) return ServePromo(path.substr(std::string("promo/").size()), res);
    return false;
}

std::string BackEnd::TrackingReadBack(const std::string& kind) {
    Json reply = Json::object();
    reply["batches"] = Json::array();
    for (const std::string& body : storage_.TrackingBodies(kind)) {
        // Parsing without exceptions gives a discarded value for bad text. That is not an object,
        // so the batch is counted as 1 below.
        const Json batch = Json::parse(body, nullptr, false);
        const auto events = batch.is_object() ? batch.find("subMessages") : batch.end();
        // A batch counts its events and a record without subMessages counts as one: three
        // subMessages give 3, a single impression gives 1.
        reply["batches"].push_back(batch.is_object() && events != batch.end() ? events->size() : 1);
    }
    reply["events"] = Json::array();
    for (const std::string& event : storage_.TrackingEvents(kind, ""))
        reply["events"].push_back(Json::parse(event, nullptr, false));
    std::lock_guard lock(hooksMutex_);
    const auto copies = trackingCopies_.find(kind);
    // The number of events that AddTrackingEvent did not take as new, added up by TrackBatch.
    reply["copies"] = copies == trackingCopies_.end() ? 0 : copies->second;
    return Dump(reply);
}

// "promo/<file>" is a banner of DIR/promo; "promo/impression/<campaign>" and "promo/click/<campaign>"
// are the links the promotion list names, counted per campaign.
bool BackEnd::ServePromo(const std::string& rest, HttpAnswer& res) {
    // Allows no slash and no leading dot, so neither ".." nor a subfolder can be named and the
    // file looked up stays directly inside the promo folder.
    auto plainName = [](const std::string& name) {
        if (name.empty() || name.size() > 128 || name.front() == '.') return false;
        for (char c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') return false;
        return true;
    };
    for (const char* link : {"impression/", "click/"}) {
        if (!rest.starts_with(link)) continue;
        const std::string campaign = rest.substr(std::string(link).size());
        if (!plainName(campaign)) return false;
        std::lock_guard lock(hooksMutex_);
        // Campaign names come from the request, so the map is capped: after 1000 different names
        // per kind of link, known ones go on counting and a new one gets a 404.
        if (promoLinkCalls_[link].size() >= 1000 && !promoLinkCalls_[link].count(campaign)) return false;
        ++promoLinkCalls_[link][campaign];
        res = Answer(200, MessageJson("ok"));
        return true;
    }
    if (!plainName(rest)) return false;
    const fs::path file = options_.dataDir / "promo" / rest;
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    // ec is set when the file does not exist, and size means nothing then, so ec is tested first.
    if (ec || size > kMaxBannerBytes) return false;
    const std::string bytes = ReadSmallFile(file, kMaxBannerBytes);
    res = Answer(200, bytes);
    res.contentType = rest.ends_with(".png")   ? "image/png"
                      : rest.ends_with(".jpg") ? "image/jpeg"
                                               : "application/octet-stream";
    std::lock_guard lock(hooksMutex_);
    ++promoBanners_[rest];
    return true;
}

HttpAnswer BackEnd::ServeProxy(const HttpRequest& req) {
    // A repeated link parameter is refused, so there is no choice to make between several targets.
    const std::vector<std::string> links = req.Params("link");
    if (links.size() != 1) return Refuse(400, "one link parameter expected");
    std::string why;
    // Rewritten below when it starts with the public base, so that ParseOwnLink has just one form
    // of own address to recognise. The whole base is cut off, its final slash included, and the
    // new prefix supplies a slash again: with public base "P/", "P/bundles/x" ends in
    // "/bundles/x".
    std::string link = links.front();
    // An address under the public base (the load balancer's) is one of ours too.
    if (!options_.publicUrl.empty() && link.starts_with(options_.publicUrl))
        link = "http://127.0.0.1:" + std::to_string(port_.load()) + "/" + link.substr(options_.publicUrl.size());
    // Only links to this server pass. The relay opens no connection: the path found here goes
    // straight into ServeGet.
    const std::optional<OwnTarget> target = ParseOwnLink(link, port_, &why);
    if (!target) {
        LogLine("proxy refused: " + LogSafe(why));
        return Refuse(400, why);
    }
    {
        std::lock_guard lock(hooksMutex_);
        // Counted before the lookup, so a relayed link that ends in a 404 is included.
        ++proxyRelays_;
    }
    HttpAnswer res;
    if (!ServeGet(target->path, true, res)) return Refuse(404, "not found");
    return res;
}

HttpAnswer BackEnd::ServeBundle(const fs::path& file, const std::string& name, bool viaProxy) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    // Shared because the reader callback below outlives this call and is held in a copyable
    // function object, while a stream cannot be copied.
    auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
    if (ec || !*in) return Refuse(404, "not found");
    uintmax_t limit = size;
    {
        std::lock_guard lock(hooksMutex_);
        // The failure hook hits direct downloads only, and a refused one returns before it can use
        // up a cut. The cut hook applies to both ways.
        if (!viaProxy && failDirectCount_ > 0) {
            --failDirectCount_;
            return Refuse(503, "direct bundle download refused by a test hook");
        }
        if (cutCount_ > 0) {
            --cutCount_;
            // With size 1000 and a cut after 300 bytes, limit is 300: the answer still announces
            // 1000 and the reader stops at 300. A cut point past the end changes nothing.
            limit = std::min<uintmax_t>(size, static_cast<uintmax_t>(cutAfterBytes_));
        }
    }
    // The full length is announced; a cut download stops at limit and closes the connection.
    HttpAnswer res;
    res.contentType = "application/zip";
    res.streamLength = size;
    res.next = [this, in, size, limit, name](uint64_t offset, char* out, size_t capacity) -> size_t {
        if (offset >= limit) return 0;
        const size_t want = static_cast<size_t>(std::min<uint64_t>(capacity, limit - offset));
        // Seeks on every call because the offset is the caller's; nothing relies on the stream
        // still standing where the last read ended.
        in->seekg(static_cast<std::streamoff>(offset));
        in->read(out, static_cast<std::streamsize>(want));
        const size_t got = static_cast<size_t>(in->gcount());
        // Counted before the last bytes go out: a client that has the whole file may ask
        // for the statistics at once.
        if (got > 0 && offset + got == size) {
            // A download cut short never reaches size and so is not counted. Nor is an empty file,
            // for which the reader returns 0 at once.
            std::lock_guard lock(hooksMutex_);
            ++bundleDownloads_[name];
        }
        return got;
    };
    return res;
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
    // Read only for its check; the device record does not take it.
    TextField(body, "facebookId");
    {
        std::lock_guard lock(hooksMutex_);
        ++qfuidRequests_;
    }
    Json reply = Json::object();
    // The id the game goes on to send as qfUid is the one storage returns here, which need not be
    // the one in the request.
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
    // Hands out a link, not the configuration. The file name carries the hash, and ServeGet
    // accepts only the current one, so a link from before a change gets a 404 and the client has
    // to ask again. With no configuration the message is empty.
    return {200, MessageJson(config ? BaseUrl() + "config/" + config->hash + ".json" : "")};
}

// The test hook wins over the option, and the option over the file. A hook set to "" still wins,
// because the optional then holds a value. The file is read on every call, so a new number shows
// without a restart.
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
    for (const char* key : {"bundleId", "country", "device", "platform", "osVersion", "qfSdkVersion"})
        TextField(body, key);
    const std::string qfUid = RequireText(body, "qfUid");
    const auto events = body.find("subMessages");
    if (events == body.end() || !events->is_array()) throw BadRequest("subMessages is not a list");
    // All events are checked before the first write, so one bad event refuses the whole batch and
    // leaves nothing half stored.
    for (const Json& event : *events) CheckTrackingEvent(event);
    // Comes before the quota check, so that when a clean-up is due the expired rows are gone
    // before the stored bytes are added up.
    RollOffIfDue();
    const std::string text = Dump(body);
    if (std::optional<Reply> full = CheckStored(OwnerOfDevice(qfUid), static_cast<int64_t>(text.size()), 0, kind))
        return *full;
    storage_.AddTracking(kind, qfUid, text);
    long copies = 0;
    for (const Json& event : *events) {
        // An event is identified by player, id, time and name. When a batch is sent again, storage
        // reports the events it already has by returning false; they are counted as copies and the
        // reply is still 200.
        const TrackingEventKey key{qfUid, TextField(event, "id"), IntField(event, "timeInMs"),
                                   TextField(event, "eventName")};
        if (!storage_.AddTrackingEvent(kind, key, Dump(event))) ++copies;
    }
    if (copies > 0) {
        // The count is collected in a local first, so hooksMutex_ is not held during the storage
        // calls.
        std::lock_guard lock(hooksMutex_);
        trackingCopies_[kind] += copies;
    }
    return {200, MessageJson("ok")};
}

Reply BackEnd::TrackEvents(const Json& body) { return TrackBatch(body, "events"); }
Reply BackEnd::TrackXPromo(const Json& body) { return TrackBatch(body, "xpromo"); }

Reply BackEnd::TrackImpression(const Json& body) {
    for (const char* key :
         {"adUnitId", "adUnitName", "adUnit", "currency", "adNetwork", "placement", "country", "precision", "date",
          "advertisingId", "advertisingIdType", "mediation", "platform", "bundleId"})
        TextField(body, key);
    // Any JSON number will do here, fractions included. An absent key passes, but an explicit null
    // is refused.
    for (const char* key : {"revenue", "timestamp"}) {
        const auto it = body.find(key);
        if (it != body.end() && !it->is_number()) throw BadRequest(std::string(key) + " is not a number");
    }
    IntField(body, "adgroupPriority");
    IntField(body, "impressions");
    RollOffIfDue();
    // Impressions name the player as userId; it takes the place qfUid has in the other tracking
    // records, for the quota as well as for storage.
    const std::string userId = TextField(body, "userId");
    const std::string text = Dump(body);
    if (std::optional<Reply> full = CheckStored(OwnerOfDevice(userId), static_cast<int64_t>(text.size()), 0,
                                                "impression"))
        return *full;
    storage_.AddTracking("impression", userId, text);
    return {200, MessageJson("ok")};
}

namespace {
// Either id is enough to own a save; only when both are empty is the request refused.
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
    // Both limits are inclusive.
    struct Range {
        const char* key;
        int64_t low, high;
    };
    static constexpr Range kCounts[] = {
        {"Hearts", 0, 99999},        {"LevelsUnlocked", 0, 100000}, {"FriendsInvitedCount", 0, 1000000},
        {"ColorIndex", 0, 9999},     {"GiftsSent", 0, 1000000},     {"WatchStoryCount", 0, 1000000},
        {"RetentionDay", 0, 1000000}};
    for (const Range& r : kCounts) {
        const auto it = record.find(r.key);
        if (it == record.end() || it->is_null()) continue;
        // The integer test comes first, so 5.0 is refused even though its value would fit. Hearts
        // may be 99999 but not 100000. An unsigned number too large for int64_t turns negative in
        // the conversion and fails against the low limit, which is 0 throughout.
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
    // Ties the device to the Facebook id, which is how RelayGift later finds the devices of a
    // gift's recipient.
    push_.Link(owner.bundleId, owner.facebookId, owner.qfUid);
    Json reply = Json::object();
    // The save travels as text inside the reply; a player without one gets "".
    reply["data"] = storage_.LoadSave(owner).value_or("");
    return {200, Dump(reply)};
}

Reply BackEnd::StoreSave(const Json& body) {
    const SaveOwner owner = OwnerOf(body);
    push_.Link(owner.bundleId, owner.facebookId, owner.qfUid);
    const std::string data = TextField(body, "data");
    // Empty data skips the check and is stored as it is; anything else has to parse as an object
    // before its fields are looked at.
    if (!data.empty()) CheckSaveRecord(ParseObject(data));
    const std::string whose = owner.facebookId.empty() ? OwnerOfDevice(owner.qfUid) : OwnerOfFacebookId(owner.facebookId);
    // The size of the save about to be overwritten, so the quota is charged only for the
    // difference.
    const int64_t before = static_cast<int64_t>(storage_.LoadSave(owner).value_or("").size());
    if (std::optional<Reply> full = CheckStored(whose, static_cast<int64_t>(data.size()), before, "save")) return *full;
    storage_.StoreSave(owner, data);
    return {200, MessageJson("ok")};
}

Reply BackEnd::FetchMessages(const Json& body) {
    const std::string bundleId = TextField(body, "bundleId");
    const std::string facebookId = RequireText(body, "facebookId");
    const std::string messageType = TextField(body, "messageType");
    // The reply is a bare array. Fetching does not mark anything as read here; the client does
    // that through MarkMessage.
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
    // Blanks between commas are dropped and repeats are kept: "12, ,34," gives 12 and 34, while
    // "12,12" sends two messages.
    for (std::string id; std::getline(list, id, ',');)
        if (std::string t = Trim(id); !t.empty()) recipients.push_back(std::move(t));
    if (recipients.empty()) throw BadRequest("toFacebookId is missing");
    if (recipients.size() > kMaxRecipients) throw BadRequest("too many recipients");
    // The sender pays for every copy: a message of 10 bytes with a text of 5, sent to 3
    // recipients, counts as 45.
    const int64_t bytes = static_cast<int64_t>((m.message.size() + m.text.size()) * recipients.size());
    if (std::optional<Reply> full = CheckStored(OwnerOfFacebookId(m.fromFacebookId), bytes, 0, "messages"))
        return *full;
    for (const std::string& id : recipients) {
        // One record is reused for all recipients. Each copy needs an id of its own, since
        // MarkMessage marks by id.
        m.messageId = NewRandomId();
        m.toFacebookId = id;
        storage_.AddMessage(m);
    }
    // Sent after everything is stored, so a player who follows the notice at once finds the
    // message.
    RelayGift(m, recipients);
    return {200, MessageJson("ok")};
}

Reply BackEnd::MarkMessage(const Json& body) {
    const std::string bundleId = TextField(body, "bundleId");
    const std::string messageId = RequireText(body, "messageId");
    switch (storage_.MarkRead(bundleId, messageId)) {
        case MarkResult::Unknown: return {404, MessageJson("no such message")};
        // Marking twice is no error: the client gets 200 again, so it can repeat a request whose
        // answer was lost. The repeat is only counted apart.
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
    // Without the file the reply is an empty list, not an error. It is read anew on each request,
    // so edits show at once.
    if (fs::is_regular_file(file, ec)) {
        // Reads at most 1 MiB; a longer file is cut there and will normally no longer parse.
        const std::string text = ReadSmallFile(file, 1 << 20);
        Json source = Json::parse(text, nullptr, false);
        // Text that does not parse gives a discarded value, which is not an array either, so one
        // test covers both. The reply is then an empty list.
        if (NestsDeeperThan(text, kMaxJsonDepth) || !source.is_array()) {
            LogLine("crosspromo.json is not a JSON array: no promotions");
            source = Json::array();
        }
        for (const Json& entry : source) {
            if (!entry.is_object()) continue;
            // Every listed key is written, as "" when the entry lacks it, so the client can count
            // on all of them.
            Json game = Json::object();
            for (const char* key :
                 {"imageLink", "clickedLink", "name", "impressionLink", "campaignId", "bundleId", "appId", "resolution"})
                game[key] = entry.contains(key) ? WithBase(AsText(entry[key]), BaseUrl()) : std::string();
            // A game is not offered a promotion for itself. A request without bundleId gets the
            // whole list.
            if (!asking.empty() && game["bundleId"] == asking) continue;
            games.push_back(std::move(game));
        }
    }
    return {200, Dump(games)};
}

Reply BackEnd::RegisterPush(const Json& body) {
    // Token and qfUid are required: RelayGift looks the registration up by bundle and qfUid and
    // delivers to its token.
    PushRecord push{RequireText(body, "token"), TextField(body, "platform"), RequireText(body, "qfUid"),
                    TextField(body, "bundleId"), TextField(body, "country")};
    storage_.RegisterPush(push);
    return {200, MessageJson("ok")};
}

namespace {
// Passes on status and body only; the content type stays at Reply's default.
Reply FromSocial(SocialReply r) { return {r.status, std::move(r.body)}; }
}  // namespace

Reply BackEnd::SocialLogin(const Json& body) { return FromSocial(social_.Login(body)); }
Reply BackEnd::SocialLogout(const Json& body) { return FromSocial(social_.Logout(body)); }
Reply BackEnd::SocialAppRequests(const Json& body) { return FromSocial(social_.AppRequests(body)); }
Reply BackEnd::SocialAppEvent(const Json& body) { return FromSocial(social_.AppEvent(body)); }

void BackEnd::RelayGift(const MessageRecord& m, const std::vector<std::string>& recipients) {
    // One notice serves all recipients. Use the list and not m.toFacebookId, which by now holds
    // just the last one.
    Json notice = Json::object();
    notice["title"] = "Marrowick";
    notice["body"] = m.text.empty() ? std::string("You received a gift!") : m.text;
    notice["data"] = Json{{"messageType", m.messageType}, {"fromFacebookId", m.fromFacebookId}};
    // Goes from Facebook id to linked devices, and from device to push registration. A recipient
    // with neither gets no notice, but the message is stored already.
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
    // No value means the token is not known, which the client sees as a 404.
    const std::optional<Json> messages = push_.Take(RequireText(body, "token"));
    if (!messages) return {404, MessageJson("unknown token")};
    Json reply = Json::object();
    reply["messages"] = *messages;
    return {200, Dump(reply)};
}

Reply BackEnd::SetHooks(const Json& body) {
    // A negative value, the default, leaves that hook as it is. An empty object therefore changes
    // nothing and just reads the current state.
    const int64_t cutAfter = IntField(body, "cutBundleAfterBytes", -1);
    const int64_t cutCount = IntField(body, "cutBundleCount", 1);
    const int64_t failDirect = IntField(body, "failDirectBundleCount", -1);
    const int64_t failConfig = IntField(body, "failDirectConfigCount", -1);
    // The upper bounds also keep the counts within int for the casts below.
    if (cutCount < 0 || cutCount > 1000 || failDirect > 1000 || failConfig > 1000 || cutAfter > (1LL << 40))
        throw BadRequest("hook value out of range");
    // Held to the end, so the state returned is the one this call left behind.
    std::lock_guard lock(hooksMutex_);
    if (cutAfter >= 0) {
        cutAfterBytes_ = static_cast<long>(cutAfter);
        cutCount_ = static_cast<int>(cutCount);
    }
    if (failDirect >= 0) failDirectCount_ = static_cast<int>(failDirect);
    if (failConfig >= 0) failDirectConfigCount_ = static_cast<int>(failConfig);
    // Setting "" still overrides the build number, because the optional then holds a value.
    if (body.contains("buildNumber")) hookBuildNumber_ = TextField(body, "buildNumber");
    if (body.contains("dropPushTokens") && body["dropPushTokens"] == true) push_.DropTokens();
    if (body.contains("fault")) {
        const Json& f = body["fault"];
        if (!f.is_object()) throw BadRequest("fault must be an object");
        std::string path = TextField(f, "path");
        // Faults are looked up by the full route path, so "rc/config" is stored as "/rc/config".
        if (!path.starts_with("/")) path = "/" + path;
        const int64_t status = IntField(f, "status", 500);
        const int64_t delayMs = IntField(f, "delayMs", 0);
        const int64_t count = IntField(f, "count", 1);
        // Status 0 is let through besides 100 to 599, because Post reads it as a wish for the real
        // handler's answer.
        if (path.size() < 2 || (status != 0 && status < 100) || status > 599 || delayMs < 0 || delayMs > 120000 ||
            count < 0 || count > 100000)
            throw BadRequest("fault value out of range");
        // A count of 0 removes the fault, so no stored fault starts with nothing left to fire.
        if (count == 0) pathFaults_.erase(path);
        else
            pathFaults_[path] = PathFault{static_cast<int>(status),
                                          f.contains("body") ? TextField(f, "body") : MessageJson("fault by a test hook"),
                                          static_cast<long>(delayMs), static_cast<int>(count),
                                          f.contains("handle") && f["handle"].is_boolean() && f["handle"].get<bool>()};
    }
    Json state = Json::object();
    state["cutBundleAfterBytes"] = cutAfterBytes_;
    state["cutBundleCount"] = cutCount_;
    state["failDirectBundleCount"] = failDirectCount_;
    state["failDirectConfigCount"] = failDirectConfigCount_;
    state["buildNumber"] = hookBuildNumber_.value_or("");
    Json faults = Json::object();
    // Shows how many times each fault will still fire.
    for (const auto& [path, fault] : pathFaults_) faults[path] = fault.count;
    state["faults"] = faults;
    return {200, Dump(state)};
}

std::optional<Reply> BackEnd::TakeRequest(const Json& body, const std::string& path) {
    const long perMinute = options_.quota.requestsPerMinute;
    const std::string who = RequesterOf(body);
    if (perMinute <= 0 || who.empty()) return std::nullopt;
    // A token bucket: it holds a minute's worth and refills evenly. At 60 a minute the capacity is
    // 60 and one token returns every 1000 ms, so a burst of 60 passes and then one request a
    // second.
    const double capacity = static_cast<double>(perMinute), perMs = capacity / 60000.0;
    const int64_t now = NowMs();
    std::lock_guard lock(quotaMutex_);
    // Keeps the map from growing without end. Dropping a full bucket loses nothing but its log
    // time, since a new one starts full as well; requesters still short of tokens stay.
    if (buckets_.size() > 200000) {
        // Devices that have been quiet long enough to be full again need no entry.
        std::erase_if(buckets_, [&](const auto& entry) {
            return entry.second.tokens + static_cast<double>(now - entry.second.lastMs) * perMs >= capacity;
        });
    }
    // A new requester starts with a full bucket. The last-logged time of 0 lets the first refusal
    // be logged at once.
    auto [it, fresh] = buckets_.try_emplace(who, Bucket{capacity, now, 0});
    Bucket& bucket = it->second;
    // A clock that was set back counts as no time passed, so it cannot take tokens away.
    bucket.tokens = std::min(capacity,
                             bucket.tokens + static_cast<double>(std::max<int64_t>(0, now - bucket.lastMs)) * perMs);
    bucket.lastMs = now;
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return std::nullopt;
    }
    // At most one log line a minute per requester, so a flood of refused requests does not flood
    // the log.
    if (now - bucket.loggedMs >= 60000) {
        bucket.loggedMs = now;
        LogLine("quota: " + Printable(who) + " over " + std::to_string(perMinute) + " requests a minute (" + path + ")");
    }
    // Cutting off the fraction and adding 1 avoids a wait that is too short. At 6 a minute with
    // 0.25 tokens left, 0.75 are missing, which takes 7.5 s, so the answer says 8.
    return TooMany("too many requests", static_cast<int64_t>((1.0 - bucket.tokens) / perMs / 1000.0) + 1);
}

std::optional<Reply> BackEnd::CheckStored(const std::string& owner, int64_t adding, int64_t replacing, const char* what) {
    // Zero or less switches the quota off.
    const int64_t limit = options_.quota.storedBytes;
    if (limit <= 0) return std::nullopt;
    const int64_t stored = storage_.StoredBytes(owner);
    // Reaching the limit exactly is allowed. With limit 1000, 900 bytes stored and a 400-byte save
    // replaced by one of 450, the total is 950 and passes; without the subtraction it would be
    // 1350 and be refused.
    if (stored - replacing + adding <= limit) return std::nullopt;
    LogLine("quota: " + Printable(owner) + " would keep " + std::to_string(stored - replacing + adding) +
            " bytes, over " + std::to_string(limit) + " (" + what + ")");
    return TooMany("storage quota exceeded", 0);
}

void BackEnd::RollOffIfDue() {
    // Zero or less keeps tracking rows for good.
    const int64_t retentionMs = options_.quota.trackingRetentionSeconds * 1000;
    if (retentionMs <= 0) return;
    const int64_t now = NowMs();
    // Several requests may find the clean-up due together. The exchange succeeds for one of them,
    // which moves the next date on and does the work; the rest return. The pause is a tenth of the
    // retention, between 200 ms and an hour: 60 s of retention gives 6 s, 30 days would give 3
    // days and is held to the hour.
    int64_t due = nextRollOffMs_.load();
    if (now < due ||
        !nextRollOffMs_.compare_exchange_strong(due, now + std::clamp<int64_t>(retentionMs / 10, 200, 3600000)))
        return;
    const int64_t removed = storage_.RollOff(now - retentionMs);
    if (removed > 0)
        LogLine("rolled off " + std::to_string(removed) + " rows older than " +
                std::to_string(options_.quota.trackingRetentionSeconds) + " s");
}

std::optional<BackEnd::PathFault> BackEnd::TakeFault(const std::string& path) {
    std::lock_guard lock(hooksMutex_);
    const auto it = pathFaults_.find(path);
    if (it == pathFaults_.end()) return std::nullopt;
    // Copied before the count goes down, because the last use erases the entry. A fault with count
    // 1 fires once.
    PathFault fault = it->second;
    if (--it->second.count <= 0) pathFaults_.erase(it);
    return fault;
}

std::string BackEnd::Stats() {
    // One lock over the whole report, so the counters kept here belong to the same moment.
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
    stats["promoBanners"] = Json::object();
    for (const auto& [name, count] : promoBanners_) stats["promoBanners"][name] = count;
    for (const auto& [link, calls] : promoLinkCalls_) {
        // The keys are the path prefixes ServePromo counts under; each becomes an object of calls
        // per campaign.
        Json& out = stats[std::string(link) == "click/" ? "promoClicks" : "promoImpressions"];
        out = Json::object();
        for (const auto& [campaign, count] : calls) out[campaign] = count;
    }
    return Dump(stats);
}

}  // namespace mwserver
