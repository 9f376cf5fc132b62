/*
 * Keeps devices, tracking, saves, messages and push tokens in one SQLite database. The constructor
 * opens it and creates what is absent; after that each public method locks the mutex, prepares its
 * statements, binds values and steps them. AddUsage and Exec take no lock and rely on the
 * caller's. A usage table holds the stored bytes per owner, so writes that change those bytes
 * update it in the same transaction, and RollOff subtracts what it deletes. Failures reported by
 * SQLite while preparing, binding or stepping surface as StorageError, and an open transaction is
 * then rolled back.
 */
#include "SqliteStorage.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <random>

namespace mwserver {

// Four 32-bit draws give 128 bits as 32 hex digits. The zero padding keeps the length fixed: a
// draw of 0x2a adds "0000002a". Each thread has its own device, so callers need no lock.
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
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The key a save is kept under: the Facebook id when logged in, else the QFUID.
std::string SaveKey(const SaveOwner& owner) {
    // The text must match the owners built in SQL by the constructor and RollOff, 'qf:' or 'fb:'
    // and then the id, or an owner's bytes would be split over two usage rows.
    return owner.facebookId.empty() ? OwnerOfDevice(owner.qfUid) : OwnerOfFacebookId(owner.facebookId);
}
}  // namespace

// Owns one prepared statement and finalizes it on scope exit. Parameters count from 1, result
// columns from 0. Bind returns the statement so that calls can be chained up to Step.
class SqliteStorage::Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        // On failure SQLite leaves stmt_ null, so nothing is lost although the destructor won't
        // run after this throw.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw StorageError(std::string("prepare: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement& Bind(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's string need not
        // outlive the call. The length is passed because a string_view has no closing zero.
        Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, int64_t value) {
        Check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }
    // true while a row is there.
    bool Step() {
        // An insert, update or delete without result rows runs completely in one Step and returns
        // false; there, false means done, not failed.
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw StorageError(std::string("step: ") + sqlite3_errmsg(db_));
    }
    std::string Text(int column) const {
        // sqlite3_column_text comes first because it may convert the value, and the byte count
        // must be that of the converted text. NULL reads as "".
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

// Several statements that hold together or not at all.
class SqliteStorage::Transaction {
public:
    // IMMEDIATE takes the write lock at the start, so waiting for another connection happens here
    // and not halfway through the work. SQLite refuses a BEGIN inside a transaction, so these must
    // not be nested.
    explicit Transaction(SqliteStorage& s) : s_(s) { s_.Exec("BEGIN IMMEDIATE"); }
    // Reached without Commit when an exception passes through. The result is ignored, as a
    // destructor must not throw. Statements declared after the transaction are finalized before
    // this runs.
    ~Transaction() {
        if (!done_) sqlite3_exec(s_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        s_.Exec("COMMIT");
        // Set only after COMMIT has succeeded; if it throws, the destructor still rolls back.
        done_ = true;
    }

private:
    SqliteStorage& s_;
    bool done_ = false;
};

// Runs on every start. IF NOT EXISTS leaves existing tables as they are, so a column added to one
// of these texts does not reach a database that already has the table.
SqliteStorage::SqliteStorage(const std::string& path) {
    // NOMUTEX turns off SQLite's own locking of the connection; mutex_ has to keep threads apart
    // instead.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        // A failed open usually still yields a handle. Its message is copied before the close that
        // frees it.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StorageError("cannot open " + path + ": " + message);
    }
    // Waits up to two seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 2000);
    Exec("PRAGMA journal_mode=WAL");
    // With WAL this syncs less often: a power cut may lose the latest commits but does not corrupt
    // the database.
    Exec("PRAGMA synchronous=NORMAL");
    Exec(
        "CREATE TABLE IF NOT EXISTS devices(qfuid TEXT PRIMARY KEY, device_id TEXT NOT NULL, bundle_id TEXT NOT NULL,"
        " advertising_id TEXT, platform TEXT, country TEXT, device TEXT, os_version TEXT, created_ms INTEGER)");
    Exec("CREATE INDEX IF NOT EXISTS devices_by_device ON devices(bundle_id, device_id)");
    Exec(
        "CREATE TABLE IF NOT EXISTS tracking(id INTEGER PRIMARY KEY, kind TEXT NOT NULL, qfuid TEXT, body TEXT NOT "
        "NULL,"
        " received_ms INTEGER)");
    // The five-column key is what lets AddTrackingEvent recognise an event sent again.
    Exec(
        "CREATE TABLE IF NOT EXISTS tracking_events(kind TEXT NOT NULL, qfuid TEXT NOT NULL, session_id TEXT NOT NULL,"
        " time_ms INTEGER NOT NULL, event_name TEXT NOT NULL, body TEXT NOT NULL, received_ms INTEGER,"
        " PRIMARY KEY(kind, qfuid, session_id, time_ms, event_name))");
    Exec(
        "CREATE TABLE IF NOT EXISTS saves(bundle_id TEXT NOT NULL, owner TEXT NOT NULL, data TEXT NOT NULL,"
        " updated_ms INTEGER, PRIMARY KEY(bundle_id, owner))");
    Exec(
        "CREATE TABLE IF NOT EXISTS messages(message_id TEXT PRIMARY KEY, bundle_id TEXT NOT NULL, from_fb TEXT,"
        " to_fb TEXT NOT NULL, message TEXT, message_type TEXT, text TEXT, state TEXT NOT NULL, expired_at INTEGER,"
        " created_ms INTEGER)");
    Exec("CREATE INDEX IF NOT EXISTS messages_by_recipient ON messages(bundle_id, to_fb, message_type, state)");
    Exec(
        "CREATE TABLE IF NOT EXISTS push(bundle_id TEXT NOT NULL, qfuid TEXT NOT NULL, token TEXT NOT NULL,"
        " platform TEXT, country TEXT, updated_ms INTEGER, PRIMARY KEY(bundle_id, qfuid))");
    // Serves the search by received_ms in RollOff.
    Exec("CREATE INDEX IF NOT EXISTS tracking_by_time ON tracking(received_ms)");
    // Bytes per owner, kept with every write; a folder from before it is counted once.
    bool counted = false;
    {
        // The inner block finalizes this read before the transaction below starts.
        Statement exists(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'usage'");
        counted = exists.Step();
    }
    if (!counted) {
        // Creating and filling the table commit together. If the process stops in between, the
        // table is absent at the next start and the count is made again.
        Transaction t(*this);
        Exec("CREATE TABLE usage(owner TEXT PRIMARY KEY, bytes INTEGER NOT NULL)");
        // The cast to BLOB makes length count bytes and not characters ("é" is one character but
        // two bytes), matching the size() values added later. UNION ALL keeps equal rows, so two
        // bodies of the same size both count.
        Exec(
            "INSERT INTO usage(owner, bytes) SELECT owner, SUM(bytes) FROM ("
            " SELECT 'qf:' || qfuid AS owner, length(CAST(body AS BLOB)) AS bytes FROM tracking"
            " UNION ALL SELECT owner, length(CAST(data AS BLOB)) FROM saves"
            " UNION ALL SELECT 'fb:' || from_fb, length(CAST(message AS BLOB)) + length(CAST(text AS BLOB)) FROM "
            "messages)"
            " GROUP BY owner");
        t.Commit();
    }
}

// Call with mutex_ held and inside the transaction that changes the rows. The amount may be
// negative: an owner at 100 whose save shrinks from 40 to 25 bytes gets -15 and ends at 85.
void SqliteStorage::AddUsage(std::string_view owner, int64_t bytes) {
    if (bytes == 0) return;
    Statement add(db_,
                  "INSERT INTO usage(owner, bytes) VALUES(?1, ?2)"
                  " ON CONFLICT(owner) DO UPDATE SET bytes = bytes + excluded.bytes");
    add.Bind(1, owner).Bind(2, bytes).Step();
}

int64_t SqliteStorage::StoredBytes(std::string_view owner) {
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT bytes FROM usage WHERE owner = ?1");
    // An owner without a row has nothing stored and reads as 0.
    return select.Bind(1, owner).Step() ? select.Int(0) : 0;
}

// Removes tracking by the time it was received and messages by the time they expire, both strictly
// before beforeMs. Saves, devices and push tokens are not touched. The bytes must be summed before
// the deletes, since afterwards the rows are gone.
int64_t SqliteStorage::RollOff(int64_t beforeMs) {
    std::lock_guard lock(mutex_);
    Transaction t(*this);
    // The bytes going, per owner, in one pass over the rows going.
    Exec("CREATE TEMP TABLE IF NOT EXISTS rolled(owner TEXT PRIMARY KEY, bytes INTEGER NOT NULL)");
    // The temporary table lives as long as the connection, so rows of an earlier call must go
    // first; they would collide with the new ones or be subtracted twice.
    Exec("DELETE FROM rolled");
    Statement tracking(db_,
                       "INSERT INTO rolled(owner, bytes) SELECT 'qf:' || qfuid, SUM(length(CAST(body AS BLOB)))"
                       " FROM tracking WHERE received_ms < ?1 GROUP BY qfuid");
    tracking.Bind(1, beforeMs).Step();
    Statement messages(
        db_,
        "INSERT INTO rolled(owner, bytes) SELECT 'fb:' || from_fb,"
        " SUM(length(CAST(message AS BLOB)) + length(CAST(text AS BLOB))) FROM messages"
        " WHERE expired_at < ?1 GROUP BY from_fb ON CONFLICT(owner) DO UPDATE SET bytes = bytes + excluded.bytes");
    messages.Bind(1, beforeMs).Step();
    // An owner at 500 with 120 bytes going ends at 380. The WHERE is needed: for an owner not in
    // rolled the subquery is NULL, which the NOT NULL column refuses.
    Exec(
        "UPDATE usage SET bytes = bytes - (SELECT bytes FROM rolled WHERE rolled.owner = usage.owner)"
        " WHERE owner IN (SELECT owner FROM rolled)");
    Statement dropTracking(db_, "DELETE FROM tracking WHERE received_ms < ?1");
    dropTracking.Bind(1, beforeMs).Step();
    // sqlite3_changes tells about the latest statement only, so it is read straight after each
    // counted delete. The result covers tracking and messages, not the event copies.
    int64_t removed = sqlite3_changes(db_);
    // The kept-once copies of old events go with their batches (their bytes are the batches').
    Statement dropEvents(db_, "DELETE FROM tracking_events WHERE received_ms < ?1");
    dropEvents.Bind(1, beforeMs).Step();
    Statement dropMessages(db_, "DELETE FROM messages WHERE expired_at < ?1");
    dropMessages.Bind(1, beforeMs).Step();
    removed += sqlite3_changes(db_);
    Exec("DELETE FROM usage WHERE bytes <= 0");
    t.Commit();
    return removed;
}

// SQLite won't close a connection with unfinalized statements; here they are all locals of the
// methods and gone by now.
SqliteStorage::~SqliteStorage() { sqlite3_close(db_); }

// For fixed SQL without parameters or wanted rows; values go through Statement.
void SqliteStorage::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The text belongs to SQLite, so it is copied before being freed and thrown.
        const std::string message = error ? error : "unknown";
        sqlite3_free(error);
        throw StorageError(message);
    }
}

// Tries the given id first, then the device id within the bundle, and only then makes a new
// record. A given id that isn't in the table is not adopted: the caller gets back another one and
// has to use that.
std::string SqliteStorage::IdentifyDevice(const DeviceRecord& d) {
    std::lock_guard lock(mutex_);
    if (!d.qfUid.empty()) {
        Statement known(db_, "SELECT qfuid FROM devices WHERE qfuid = ?1");
        if (known.Bind(1, d.qfUid).Step()) return known.Text(0);
    }
    if (!d.developerDeviceId.empty()) {
        // If several records share a device id, the oldest wins, so repeated calls give the same
        // answer. An empty device id skips this search, as it would match unrelated devices.
        Statement same(db_,
                       "SELECT qfuid FROM devices WHERE bundle_id = ?1 AND device_id = ?2 ORDER BY created_ms LIMIT 1");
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

// The body and its bytes are stored together or not at all. Only the body is counted, as in the
// first count and in RollOff.
void SqliteStorage::AddTracking(std::string_view kind, std::string_view qfUid, std::string_view body) {
    std::lock_guard lock(mutex_);
    Transaction t(*this);
    Statement insert(db_, "INSERT INTO tracking(kind, qfuid, body, received_ms) VALUES(?1, ?2, ?3, ?4)");
    insert.Bind(1, kind).Bind(2, qfUid).Bind(3, body).Bind(4, NowMs()).Step();
    AddUsage(OwnerOfDevice(qfUid), static_cast<int64_t>(body.size()));
    t.Commit();
}

std::vector<std::string> SqliteStorage::TrackingBodies(std::string_view kind) {
    std::lock_guard lock(mutex_);
    // The ids grow as rows are added, so the bodies come back in arrival order.
    Statement select(db_, "SELECT body FROM tracking WHERE kind = ?1 ORDER BY id");
    select.Bind(1, kind);
    std::vector<std::string> bodies;
    while (select.Step()) bodies.push_back(select.Text(0));
    return bodies;
}

// True if the event is new. With all five key parts equal the first body stays and the result is
// false. No usage is added, because the batch kept by AddTracking already carries these bytes.
bool SqliteStorage::AddTrackingEvent(std::string_view kind, const TrackingEventKey& key, std::string_view event) {
    std::lock_guard lock(mutex_);
    Statement insert(
        db_,
        "INSERT OR IGNORE INTO tracking_events(kind, qfuid, session_id, time_ms, event_name, body, received_ms)"
        " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.Bind(1, kind).Bind(2, key.qfUid).Bind(3, key.id).Bind(4, key.timeInMs).Bind(5, key.eventName);
    insert.Bind(6, event).Bind(7, NowMs()).Step();
    // An ignored insert changes no row, which gives 0 here.
    return sqlite3_changes(db_) > 0;
}

std::vector<std::string> SqliteStorage::TrackingEvents(std::string_view kind, std::string_view qfUid) {
    std::lock_guard lock(mutex_);
    // An empty text may bind as NULL: the two forms are kept apart.
    Statement select(db_, qfUid.empty()
                              ? "SELECT body FROM tracking_events WHERE kind = ?1 ORDER BY rowid"
                              : "SELECT body FROM tracking_events WHERE kind = ?1 AND qfuid = ?2 ORDER BY rowid");
    select.Bind(1, kind);
    // The shorter SQL has no second parameter, so binding one would be an error.
    if (!qfUid.empty()) select.Bind(2, qfUid);
    std::vector<std::string> bodies;
    while (select.Step()) bodies.push_back(select.Text(0));
    return bodies;
}

std::optional<std::string> SqliteStorage::LoadSave(const SaveOwner& owner) {
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT data FROM saves WHERE bundle_id = ?1 AND owner = ?2");
    // No save gives nullopt, which differs from a save whose text is empty.
    if (!select.Bind(1, owner.bundleId).Bind(2, SaveKey(owner)).Step()) return std::nullopt;
    return select.Text(0);
}

void SqliteStorage::StoreSave(const SaveOwner& owner, std::string_view data) {
    std::lock_guard lock(mutex_);
    const std::string key = SaveKey(owner);
    Transaction t(*this);
    // Usage gets only the difference: replacing 1000 bytes with 1200 adds 200, while a first save
    // adds its whole size. The old size must be read before the upsert overwrites it.
    int64_t before = 0;
    {
        Statement old(db_, "SELECT length(CAST(data AS BLOB)) FROM saves WHERE bundle_id = ?1 AND owner = ?2");
        if (old.Bind(1, owner.bundleId).Bind(2, key).Step()) before = old.Int(0);
    }
    Statement upsert(
        db_,
        "INSERT INTO saves(bundle_id, owner, data, updated_ms) VALUES(?1, ?2, ?3, ?4)"
        " ON CONFLICT(bundle_id, owner) DO UPDATE SET data = excluded.data, updated_ms = excluded.updated_ms");
    upsert.Bind(1, owner.bundleId).Bind(2, key).Bind(3, data).Bind(4, NowMs()).Step();
    AddUsage(key, static_cast<int64_t>(data.size()) - before);
    t.Commit();
}

// The bytes are charged to the sender, not the recipient. A message id already present breaks the
// primary key, so Step throws and neither the message nor its bytes are kept.
void SqliteStorage::AddMessage(const MessageRecord& m) {
    std::lock_guard lock(mutex_);
    Transaction t(*this);
    Statement insert(db_,
                     "INSERT INTO messages(message_id, bundle_id, from_fb, to_fb, message, message_type, text, state,"
                     " expired_at, created_ms) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    insert.Bind(1, m.messageId).Bind(2, m.bundleId).Bind(3, m.fromFacebookId).Bind(4, m.toFacebookId);
    insert.Bind(5, m.message).Bind(6, m.messageType).Bind(7, m.text).Bind(8, m.messageState);
    insert.Bind(9, m.expiredAt).Bind(10, NowMs()).Step();
    AddUsage(OwnerOfFacebookId(m.fromFacebookId), static_cast<int64_t>(m.message.size() + m.text.size()));
    t.Commit();
}

// A message whose expiry equals nowMs is already left out. Those created in the same millisecond
// keep their insertion order through rowid. Reading does not mark them; MarkRead does.
std::vector<MessageRecord> SqliteStorage::UnreadMessages(std::string_view bundleId, std::string_view toFacebookId,
                                                         std::string_view messageType, int64_t nowMs) {
    std::lock_guard lock(mutex_);
    // The columns fill MessageRecord by position below, so their order must follow its members.
    Statement select(db_,
                     "SELECT message_id, bundle_id, from_fb, to_fb, message, message_type, text, state, expired_at"
                     " FROM messages WHERE bundle_id = ?1 AND to_fb = ?2 AND message_type = ?3 AND state = 'unread'"
                     " AND expired_at > ?4 ORDER BY created_ms, rowid");
    select.Bind(1, bundleId).Bind(2, toFacebookId).Bind(3, messageType).Bind(4, nowMs);
    std::vector<MessageRecord> found;
    while (select.Step())
        found.push_back({select.Text(0), select.Text(1), select.Text(2), select.Text(3), select.Text(4), select.Text(5),
                         select.Text(6), select.Text(7), select.Int(8)});
    return found;
}

MarkResult SqliteStorage::MarkRead(std::string_view bundleId, std::string_view messageId) {
    std::lock_guard lock(mutex_);
    Statement update(db_,
                     "UPDATE messages SET state = 'read' WHERE bundle_id = ?1 AND message_id = ?2 AND state <> 'read'");
    update.Bind(1, bundleId).Bind(2, messageId).Step();
    // The update skips rows already read, so no change means either read before or not present in
    // this bundle; the second query tells which. The lock spans both, so no other thread can alter
    // the row between them.
    if (sqlite3_changes(db_) > 0) return MarkResult::Marked;
    Statement known(db_, "SELECT 1 FROM messages WHERE bundle_id = ?1 AND message_id = ?2");
    return known.Bind(1, bundleId).Bind(2, messageId).Step() ? MarkResult::AlreadyRead : MarkResult::Unknown;
}

// One row per bundle and device: a later registration replaces token, platform and country.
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
    // The column order differs from the table's because PushRecord is filled by position.
    Statement select(db_,
                     "SELECT token, platform, qfuid, bundle_id, country FROM push WHERE bundle_id = ?1 AND qfuid = ?2");
    if (!select.Bind(1, bundleId).Bind(2, qfUid).Step()) return std::nullopt;
    return PushRecord{select.Text(0), select.Text(1), select.Text(2), select.Text(3), select.Text(4)};
}

}  // namespace mwserver
