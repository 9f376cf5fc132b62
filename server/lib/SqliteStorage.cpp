#include "SqliteStorage.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <random>

namespace mwserver {

std::string NewRandomId() {
    static thread_local std::random_device device;
    std::string id;
    id.reserve(32);
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        id += part;
    }
    return id;
}

namespace {
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The key a save is kept under: the Facebook id when logged in, else the QFUID.
std::string SaveKey(const SaveOwner& owner) {
    return owner.facebookId.empty() ? "qf:" + owner.qfUid : "fb:" + owner.facebookId;
}
}  // namespace

class SqliteStorage::Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw StorageError(std::string("prepare: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement& Bind(int index, std::string_view text) {
        Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, int64_t value) {
        Check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }
    // true while a row is there.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw StorageError(std::string("step: ") + sqlite3_errmsg(db_));
    }
    std::string Text(int column) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw StorageError(std::string("bind: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

SqliteStorage::SqliteStorage(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StorageError("cannot open " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 2000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    Exec("CREATE TABLE IF NOT EXISTS devices(qfuid TEXT PRIMARY KEY, device_id TEXT NOT NULL, bundle_id TEXT NOT NULL,"
         " advertising_id TEXT, platform TEXT, country TEXT, device TEXT, os_version TEXT, created_ms INTEGER)");
    Exec("CREATE INDEX IF NOT EXISTS devices_by_device ON devices(bundle_id, device_id)");
    Exec("CREATE TABLE IF NOT EXISTS tracking(id INTEGER PRIMARY KEY, kind TEXT NOT NULL, qfuid TEXT, body TEXT NOT NULL,"
         " received_ms INTEGER)");
    Exec("CREATE TABLE IF NOT EXISTS saves(bundle_id TEXT NOT NULL, owner TEXT NOT NULL, data TEXT NOT NULL,"
         " updated_ms INTEGER, PRIMARY KEY(bundle_id, owner))");
    Exec("CREATE TABLE IF NOT EXISTS messages(message_id TEXT PRIMARY KEY, bundle_id TEXT NOT NULL, from_fb TEXT,"
         " to_fb TEXT NOT NULL, message TEXT, message_type TEXT, text TEXT, state TEXT NOT NULL, expired_at INTEGER,"
         " created_ms INTEGER)");
    Exec("CREATE INDEX IF NOT EXISTS messages_by_recipient ON messages(bundle_id, to_fb, message_type, state)");
    Exec("CREATE TABLE IF NOT EXISTS push(bundle_id TEXT NOT NULL, qfuid TEXT NOT NULL, token TEXT NOT NULL,"
         " platform TEXT, country TEXT, updated_ms INTEGER, PRIMARY KEY(bundle_id, qfuid))");
}

SqliteStorage::~SqliteStorage() { sqlite3_close(db_); }

void SqliteStorage::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown";
        sqlite3_free(error);
        throw StorageError(message);
    }
}

std::string SqliteStorage::IdentifyDevice(const DeviceRecord& d) {
    std::lock_guard lock(mutex_);
    if (!d.qfUid.empty()) {
        Statement known(db_, "SELECT qfuid FROM devices WHERE qfuid = ?1");
        if (known.Bind(1, d.qfUid).Step()) return known.Text(0);
    }
    if (!d.developerDeviceId.empty()) {
        Statement same(db_, "SELECT qfuid FROM devices WHERE bundle_id = ?1 AND device_id = ?2 ORDER BY created_ms LIMIT 1");
        if (same.Bind(1, d.bundleId).Bind(2, d.developerDeviceId).Step()) return same.Text(0);
    }
    const std::string id = NewRandomId();
    Statement insert(db_,
                     "INSERT INTO devices(qfuid, device_id, bundle_id, advertising_id, platform, country, device,"
                     " os_version, created_ms) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    insert.Bind(1, id).Bind(2, d.developerDeviceId).Bind(3, d.bundleId).Bind(4, d.advertisingId).Bind(5, d.platform);
    insert.Bind(6, d.country).Bind(7, d.device).Bind(8, d.osVersion).Bind(9, NowMs()).Step();
    return id;
}

void SqliteStorage::AddTracking(std::string_view kind, std::string_view qfUid, std::string_view body) {
    std::lock_guard lock(mutex_);
    Statement insert(db_, "INSERT INTO tracking(kind, qfuid, body, received_ms) VALUES(?1, ?2, ?3, ?4)");
    insert.Bind(1, kind).Bind(2, qfUid).Bind(3, body).Bind(4, NowMs()).Step();
}

std::vector<std::string> SqliteStorage::TrackingBodies(std::string_view kind) {
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT body FROM tracking WHERE kind = ?1 ORDER BY id");
    select.Bind(1, kind);
    std::vector<std::string> bodies;
    while (select.Step()) bodies.push_back(select.Text(0));
    return bodies;
}

std::optional<std::string> SqliteStorage::LoadSave(const SaveOwner& owner) {
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT data FROM saves WHERE bundle_id = ?1 AND owner = ?2");
    if (!select.Bind(1, owner.bundleId).Bind(2, SaveKey(owner)).Step()) return std::nullopt;
    return select.Text(0);
}

void SqliteStorage::StoreSave(const SaveOwner& owner, std::string_view data) {
    std::lock_guard lock(mutex_);
    Statement upsert(db_,
                     "INSERT INTO saves(bundle_id, owner, data, updated_ms) VALUES(?1, ?2, ?3, ?4)"
                     " ON CONFLICT(bundle_id, owner) DO UPDATE SET data = excluded.data, updated_ms = excluded.updated_ms");
    upsert.Bind(1, owner.bundleId).Bind(2, SaveKey(owner)).Bind(3, data).Bind(4, NowMs()).Step();
}

void SqliteStorage::AddMessage(const MessageRecord& m) {
    std::lock_guard lock(mutex_);
    Statement insert(db_,
                     "INSERT INTO messages(message_id, bundle_id, from_fb, to_fb, message, message_type, text, state,"
                     " expired_at, created_ms) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    insert.Bind(1, m.messageId).Bind(2, m.bundleId).Bind(3, m.fromFacebookId).Bind(4, m.toFacebookId);
    insert.Bind(5, m.message).Bind(6, m.messageType).Bind(7, m.text).Bind(8, m.messageState);
    insert.Bind(9, m.expiredAt).Bind(10, NowMs()).Step();
}

std::vector<MessageRecord> SqliteStorage::UnreadMessages(std::string_view bundleId, std::string_view toFacebookId,
                                                         std::string_view messageType, int64_t nowMs) {
    std::lock_guard lock(mutex_);
    Statement select(db_,
                     "SELECT message_id, bundle_id, from_fb, to_fb, message, message_type, text, state, expired_at"
                     " FROM messages WHERE bundle_id = ?1 AND to_fb = ?2 AND message_type = ?3 AND state = 'unread'"
                     " AND expired_at > ?4 ORDER BY created_ms, rowid");
    select.Bind(1, bundleId).Bind(2, toFacebookId).Bind(3, messageType).Bind(4, nowMs);
    std::vector<MessageRecord> found;
    while (select.Step())
        found.push_back({select.Text(0), select.Text(1), select.Text(2), select.Text(3), select.Text(4),
                         select.Text(5), select.Text(6), select.Text(7), select.Int(8)});
    return found;
}

MarkResult SqliteStorage::MarkRead(std::string_view bundleId, std::string_view messageId) {
    std::lock_guard lock(mutex_);
    Statement update(db_,
                     "UPDATE messages SET state = 'read' WHERE bundle_id = ?1 AND message_id = ?2 AND state <> 'read'");
    update.Bind(1, bundleId).Bind(2, messageId).Step();
    if (sqlite3_changes(db_) > 0) return MarkResult::Marked;
    Statement known(db_, "SELECT 1 FROM messages WHERE bundle_id = ?1 AND message_id = ?2");
    return known.Bind(1, bundleId).Bind(2, messageId).Step() ? MarkResult::AlreadyRead : MarkResult::Unknown;
}

void SqliteStorage::RegisterPush(const PushRecord& p) {
    std::lock_guard lock(mutex_);
    Statement upsert(db_,
                     "INSERT INTO push(bundle_id, qfuid, token, platform, country, updated_ms)"
                     " VALUES(?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(bundle_id, qfuid) DO UPDATE SET"
                     " token = excluded.token, platform = excluded.platform, country = excluded.country,"
                     " updated_ms = excluded.updated_ms");
    upsert.Bind(1, p.bundleId).Bind(2, p.qfUid).Bind(3, p.token).Bind(4, p.platform).Bind(5, p.country);
    upsert.Bind(6, NowMs()).Step();
}

std::optional<PushRecord> SqliteStorage::PushOf(std::string_view bundleId, std::string_view qfUid) {
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT token, platform, qfuid, bundle_id, country FROM push WHERE bundle_id = ?1 AND qfuid = ?2");
    if (!select.Bind(1, bundleId).Bind(2, qfUid).Step()) return std::nullopt;
    return PushRecord{select.Text(0), select.Text(1), select.Text(2), select.Text(3), select.Text(4)};
}

}  // namespace mwserver
