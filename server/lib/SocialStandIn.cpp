/*
 * Loads the accounts once from a JSON file and answers requests from memory; nothing is written
 * back. Login puts a token in a map, and the profile, friends and invitation answers turn that
 * token into a user and the user into an account, giving 401 when either step fails. Logins,
 * invitations and app events are also appended to JSON arrays that Recorded returns. The public
 * methods take the mutex, while the private helpers take no lock themselves, so they run under the
 * caller's. SolidPng needs no state and supplies the picture when an account has no usable file.
 */
#include "SocialStandIn.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "ServerLog.h"
#include "Storage.h"

namespace fs = std::filesystem;

namespace mwserver {
namespace {

// Invalid UTF-8 is written as U+FFFD; with the library's default handler dump would throw on it.
std::string Dump(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

SocialReply Error(int status, std::string_view message) {
    Json e = Json::object();
    e["error"] = Json::object();
    e["error"]["message"] = std::string(message);
    return {status, Dump(e)};
}

// The bitwise CRC-32 that PNG asks for. The subtraction makes a mask of all ones when the low bit
// is set and zero otherwise, so the polynomial is applied without a branch. "123456789" gives
// 0xcbf43926.
uint32_t Crc32(std::string_view bytes) {
    uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

void Be32(std::string& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xff));
}

// The length counts the data alone, while the CRC covers the four type letters and the data.
void Chunk(std::string& png, const char* type, const std::string& data) {
    Be32(png, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    Be32(png, Crc32(body));
}

// Reads one byte more than cap, which tells a file of exactly cap bytes from a larger one. A
// missing, empty or too large file gives "", so callers can't tell these apart.
std::string ReadFileCapped(const fs::path& p, size_t cap) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return {};
    std::string s(cap + 1, '\0');
    in.read(s.data(), static_cast<std::streamsize>(s.size()));
    s.resize(static_cast<size_t>(in.gcount()));
    return s.size() > cap ? std::string() : s;
}

}  // namespace

// Each row is a filter byte and three bytes per pixel, so 32 x 32 makes 32 * 97 = 3104 raw bytes.
// These are wrapped in a zlib stream, then in PNG chunks.
std::string SolidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) raw += {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b)};
    }
    // zlib stream of stored deflate blocks.
    std::string z = "\x78\x01";
    // A stored block holds at most 65535 bytes: a last-block flag, the length and its complement,
    // both low byte first, then the data. For 3104 (0x0c20) the four bytes are 20 0c df f3. The
    // test for at == 0 still writes one block when there are no rows.
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n >= raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<char>(n & 0xff));
        z.push_back(static_cast<char>(n >> 8));
        z.push_back(static_cast<char>(~n & 0xff));
        z.push_back(static_cast<char>((~n >> 8) & 0xff));
        z.append(raw, at, n);
        if (last) break;
    }
    // The Adler-32 of the raw bytes, not of the blocks, closes the zlib stream. Its first sum
    // starts at 1, and it is stored high byte first, unlike the block lengths.
    uint32_t a = 1, bsum = 0;
    for (unsigned char c : raw) a = (a + c) % 65521, bsum = (bsum + a) % 65521;
    Be32(z, (bsum << 16) | a);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    Be32(ihdr, static_cast<uint32_t>(width));
    Be32(ihdr, static_cast<uint32_t>(height));
    // The explicit length keeps the zero bytes; without it the string would end after the second
    // byte.
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    return png;
}

SocialStandIn::SocialStandIn(fs::path accountsFile) : file_(std::move(accountsFile)) { Load(); }

void SocialStandIn::SetBaseUrl(std::string base) {
    std::lock_guard lock(mutex_);
    base_ = std::move(base);
}

// Runs from the constructor only, so it needs no lock. Without a file there are no accounts and
// the default page size and token life stay.
void SocialStandIn::Load() {
    std::error_code ec;
    if (!fs::is_regular_file(file_, ec)) return;
    const std::string text = ReadFileCapped(file_, 4 << 20);
    // Depth is checked before parsing. A parse error gives a discarded value instead of an
    // exception, which then fails the object test below.
    Json j = NestsDeeperThan(text, kMaxJsonDepth) ? Json() : Json::parse(text, nullptr, false);
    // A bare array is taken as the account list, with default settings.
    if (j.is_array()) j = Json{{"accounts", j}};
    if (!j.is_object() || !j.contains("accounts") || !j["accounts"].is_array()) {
        LogLine("social accounts: " + file_.string() + " is not an accounts file; no accounts");
        return;
    }
    // A BadRequest ends the reading but keeps the accounts already added.
    try {
        pageSize_ = static_cast<int>(std::clamp<int64_t>(IntField(j, "pageSize", 25), 1, kMaxPageSize));
        tokenSeconds_ = std::max<int64_t>(1, IntField(j, "tokenSeconds", tokenSeconds_));
        for (const Json& a : j["accounts"]) {
            if (!a.is_object()) continue;
            Account acc;
            acc.id = TextField(a, "id");
            acc.name = TextField(a, "name");
            acc.picture = TextField(a, "picture");
            // Only a literal false turns this off; a missing field or another value counts as
            // playing.
            acc.plays = !a.contains("plays") || a["plays"] != false;
            if (a.contains("friends") && a["friends"].is_array())
                for (const Json& f : a["friends"])
                    if (f.is_string()) acc.friends.push_back(f.get<std::string>());
            if (a.contains("invite") && a["invite"].is_object()) acc.invite = a["invite"];
            // Accounts without an id are dropped. If an id occurs twice, Find returns the first.
            if (!acc.id.empty()) accounts_.push_back(std::move(acc));
        }
    } catch (const BadRequest& e) {
        LogLine(std::string("social accounts: ") + e.what());
    }
    LogLine("social accounts: " + std::to_string(accounts_.size()) + " from " + file_.string());
}

// The pointer stays valid because accounts_ doesn't change after Load.
const SocialStandIn::Account* SocialStandIn::Find(const std::string& id) const {
    for (const Account& a : accounts_)
        if (a.id == id) return &a;
    return nullptr;
}

// Drops an expired token as it is looked up, hence not const. The end second itself is too late: a
// 60 second token issued at 1000 works up to 1059.
std::string SocialStandIn::UserOf(const std::string& token) {
    const auto it = tokens_.find(token);
    if (it == tokens_.end()) return {};
    if (it->second.expiresAt <= NowSeconds()) {
        tokens_.erase(it);
        return {};
    }
    return it->second.user;
}

Json SocialStandIn::Profile(const Account& a) const {
    Json p = Json::object();
    p["id"] = a.id;
    p["name"] = a.name;
    p["picture"] = Json::object();
    p["picture"]["data"] = Json::object();
    // base_ is joined without a separator, so it must end in a slash.
    p["picture"]["data"]["url"] = base_ + "social/picture/" + a.id;
    return p;
}

SocialReply SocialStandIn::Picture(const std::string& id) const {
    const Account* a = Find(id);
    if (!a) return Error(404, "no such user");
    if (!a->picture.empty()) {
        // Keeping just the file name confines the lookup to the accounts file's own folder.
        const fs::path p = file_.parent_path() / fs::path(a->picture).filename();
        std::string bytes = ReadFileCapped(p, 8 << 20);
        if (!bytes.empty()) return {200, std::move(bytes), "image/png"};
    }
    // The low three bytes of the id's CRC are red, green and blue, so an id keeps its colour
    // between runs. A CRC of 0xcbf43926 gives 26, 39, f4.
    const uint32_t h = Crc32(id);
    return {200, SolidPng(32, 32, static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h >> 16)),
            "image/png"};
}

SocialReply SocialStandIn::Get(std::string_view path, const std::map<std::string, std::string>& query) {
    std::lock_guard lock(mutex_);
    auto param = [&](const char* k) {
        const auto it = query.find(k);
        return it == query.end() ? std::string() : it->second;
    };
    if (path == "social/accounts") {
        Json list = Json::array();
        for (const Account& a : accounts_) list.push_back(Json{{"id", a.id}, {"name", a.name}});
        return {200, Dump(list)};
    }
    // 15 is the length of "social/picture/". Pictures and the account list are answered before the
    // token is looked at.
    if (path.starts_with("social/picture/")) return Picture(std::string(path.substr(15)));
    if (path != "social/graph/me" && path != "social/graph/me/friends") return Error(404, "not found");
    const std::string token = param("access_token");
    const std::string user = UserOf(token);
    const Account* me = user.empty() ? nullptr : Find(user);
    if (!me) return Error(401, "invalid or expired access token");
    if (path == "social/graph/me") return {200, Dump(Profile(*me))};
    // Friends who don't play, or have no account, are removed before paging, so after counts
    // playing friends only.
    std::vector<const Account*> playing;
    for (const std::string& id : me->friends)
        if (const Account* f = Find(id); f && f->plays) playing.push_back(f);
    size_t after = 0;
    int limit = pageSize_;
    try {
        if (!param("after").empty()) after = std::stoul(param("after"));
        if (!param("limit").empty()) limit = std::clamp(std::stoi(param("limit")), 1, kMaxPageSize);
    } catch (const std::exception&) {
        // Both text that isn't a number and a number out of range throw, and end here.
        return Error(400, "after and limit are numbers");
    }
    Json page = Json::object();
    page["data"] = Json::array();
    for (size_t i = after; i < playing.size() && i < after + static_cast<size_t>(limit); ++i)
        page["data"].push_back(Profile(*playing[i]));
    // With 60 playing friends and a limit of 25, the links lead to after=25 and after=50; the page
    // at 50 has ten entries and no link, as 75 is not below 60.
    if (after + static_cast<size_t>(limit) < playing.size()) {
        page["paging"] = Json::object();
        page["paging"]["next"] = base_ + "social/graph/me/friends?access_token=" + token +
                                 "&limit=" + std::to_string(limit) + "&after=" + std::to_string(after + limit);
    }
    return {200, Dump(page)};
}

// Each login makes a further token; earlier ones for the same account remain valid until they
// expire or are logged out.
SocialReply SocialStandIn::Login(const Json& body) {
    std::lock_guard lock(mutex_);
    const std::string id = TextField(body, "id");
    if (!Find(id)) return Error(404, "no such user");
    const std::string token = NewRandomId();
    const int64_t expires = NowSeconds() + tokenSeconds_;
    tokens_[token] = {id, expires};
    logins_.push_back(id);
    Json r = Json::object();
    r["access_token"] = token;
    r["user_id"] = id;
    r["expires_at"] = expires;
    return {200, Dump(r)};
}

SocialReply SocialStandIn::Logout(const Json& body) {
    std::lock_guard lock(mutex_);
    // Erasing an unknown token does nothing, so a repeated logout also answers 200.
    tokens_.erase(TextField(body, "access_token"));
    return {200, "{}"};
}

SocialReply SocialStandIn::AppRequests(const Json& body) {
    std::lock_guard lock(mutex_);
    const std::string user = UserOf(TextField(body, "access_token"));
    const Account* me = user.empty() ? nullptr : Find(user);
    if (!me) return Error(401, "invalid or expired access token");
    // An invite from the accounts file is answered unchanged; the list of friends is built only
    // when there is none.
    Json answer = me->invite;
    if (answer.is_null()) {
        answer = Json{{"cancelled", false}, {"to", Json::array()}};
        for (const std::string& id : me->friends)
            if (const Account* f = Find(id); f && !f->plays) answer["to"].push_back(id);
    }
    Json rec = Json::object();
    rec["from"] = user;
    rec["message"] = TextField(body, "message");
    rec["answer"] = answer;
    appRequests_.push_back(rec);
    return {200, Dump(answer)};
}

SocialReply SocialStandIn::AppEvent(const Json& body) {
    std::lock_guard lock(mutex_);
    const std::string name = TextField(body, "name");
    if (name.empty()) return Error(400, "name is missing");
    if (events_.size() >= kMaxEvents) return Error(429, "event log full");
    Json e = Json::object();
    // The token is optional here: without a valid one the event is recorded with an empty user.
    e["user"] = UserOf(TextField(body, "access_token"));
    e["name"] = name;
    if (body.contains("value") && body["value"].is_number()) e["value"] = body["value"];
    if (body.contains("params") && body["params"].is_object()) {
        e["params"] = Json::object();
        // Parameters are all kept as text: the number 3 becomes "3", and a string stays without
        // extra quotes.
        for (auto it = body["params"].begin(); it != body["params"].end(); ++it)
            e["params"][it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
    }
    events_.push_back(std::move(e));
    return {200, "{}"};
}

std::string SocialStandIn::Recorded() {
    std::lock_guard lock(mutex_);
    Json r = Json::object();
    r["logins"] = logins_;
    r["appRequests"] = appRequests_;
    r["events"] = events_;
    return Dump(r);
}

}  // namespace mwserver
