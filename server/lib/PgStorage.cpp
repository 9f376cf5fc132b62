/*
 * Stores devices, tracking, saves, messages and push tokens in PostgreSQL through libpq. The
 * storage methods go through Run, which copies the parameters, borrows a pooled Connection by way
 * of a Lease, executes a statement by its prepared name and returns Rows or throws StorageError.
 * The constructor runs the schema script first, because preparing the statements needs the tables
 * to exist. The pool's idle_ and open_ change under mutex_, and freed_ wakes callers waiting for a
 * slot. Byte counts in the usage table change in the same statement as the tracking or message
 * rows they stand for.
 */
#include "PgStorage.h"

#include <libpq-fe.h>

#include <chrono>

#include "JsonRecord.h"  // BadRequest

namespace mwserver {
namespace {

// Wall clock time in milliseconds since the Unix epoch. The values are stored and compared by
// other processes later, which a steady clock would not allow.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The account id wins when there is one, so devices on the same account share a save. With no
// facebookId, a qfUid of "a1" gives "qf:a1". The prefix keeps the two kinds of id apart and
// matches the owners in the usage table, so StoredBytes can look in both tables with one key.
std::string SaveKey(const SaveOwner& owner) {
    return owner.facebookId.empty() ? "qf:" + owner.qfUid : "fb:" + owner.facebookId;
}

// Made once per database, under a lock, so instances starting together do not race.
constexpr const char* kSchema =
    "BEGIN;"
    "SELECT pg_advisory_xact_lock(7311842);"
    "CREATE TABLE IF NOT EXISTS devices(qfuid TEXT PRIMARY KEY, device_id TEXT NOT NULL, bundle_id TEXT NOT NULL,"
    " advertising_id TEXT, platform TEXT, country TEXT, device TEXT, os_version TEXT, created_ms BIGINT);"
    // One id per device and app, even when two instances see the device's first request at once.
    "CREATE UNIQUE INDEX IF NOT EXISTS devices_by_device ON devices(bundle_id, device_id) WHERE device_id <> '';"
    "CREATE TABLE IF NOT EXISTS tracking(id BIGSERIAL PRIMARY KEY, kind TEXT NOT NULL, qfuid TEXT, body TEXT NOT NULL,"
    " received_ms BIGINT);"
    "CREATE INDEX IF NOT EXISTS tracking_by_kind ON tracking(kind, id);"
    "CREATE TABLE IF NOT EXISTS tracking_events(seq BIGSERIAL, kind TEXT NOT NULL, qfuid TEXT NOT NULL,"
    " session_id TEXT NOT NULL, time_ms BIGINT NOT NULL, event_name TEXT NOT NULL, body TEXT NOT NULL,"
    " received_ms BIGINT, PRIMARY KEY(kind, qfuid, session_id, time_ms, event_name));"
    "CREATE INDEX IF NOT EXISTS tracking_events_by_time ON tracking_events(received_ms);"
    "CREATE TABLE IF NOT EXISTS saves(bundle_id TEXT NOT NULL, owner TEXT NOT NULL, data TEXT NOT NULL,"
    " updated_ms BIGINT, PRIMARY KEY(bundle_id, owner));"
    "CREATE TABLE IF NOT EXISTS messages(seq BIGSERIAL, message_id TEXT PRIMARY KEY, bundle_id TEXT NOT NULL,"
    " from_fb TEXT, to_fb TEXT NOT NULL, message TEXT, message_type TEXT, text TEXT, state TEXT NOT NULL,"
    " expired_at BIGINT, created_ms BIGINT);"
    "CREATE INDEX IF NOT EXISTS messages_by_recipient ON messages(bundle_id, to_fb, message_type, state);"
    "CREATE TABLE IF NOT EXISTS push(bundle_id TEXT NOT NULL, qfuid TEXT NOT NULL, token TEXT NOT NULL,"
    " platform TEXT, country TEXT, updated_ms BIGINT, PRIMARY KEY(bundle_id, qfuid));"
    "CREATE INDEX IF NOT EXISTS tracking_by_time ON tracking(received_ms);"
    "CREATE INDEX IF NOT EXISTS messages_by_expiry ON messages(expired_at);"
    "CREATE INDEX IF NOT EXISTS saves_by_owner ON saves(owner);"
    // Bytes of tracking and sent messages per owner, kept with every write (a save's bytes are its
    // row's). A database from before the counts is counted once, here.
    "DO $$ BEGIN"
    " IF to_regclass('usage') IS NULL THEN"
    "  CREATE TABLE usage(owner TEXT PRIMARY KEY, bytes BIGINT NOT NULL);"
    "  INSERT INTO usage(owner, bytes) SELECT owner, SUM(bytes) FROM ("
    "   SELECT 'qf:' || qfuid AS owner, octet_length(body) AS bytes FROM tracking"
    "   UNION ALL SELECT 'fb:' || from_fb, octet_length(message) + octet_length(text) FROM messages) counted"
    "  GROUP BY owner;"
    " END IF;"
    " END $$;"
    "COMMIT;";

// The name is the handle that Run passes to PQexecPrepared, so it must be unique in the table and
// match the callers' spelling.
struct StatementText {
    const char* name;
    const char* sql;
};

// $1, $2 and so on follow the order of the list a caller gives to Run, so a change to either side
// needs the same change to the other. Every pooled connection prepares the whole table, so one
// statement that the server rejects makes each new connection fail, not just the method that uses
// it.
constexpr StatementText kStatements[] = {
    {"device_known", "SELECT qfuid FROM devices WHERE qfuid = $1"},
    {"device_same", "SELECT qfuid FROM devices WHERE bundle_id = $1 AND device_id = $2 AND device_id <> ''"},
    {"device_add",
     "INSERT INTO devices(qfuid, device_id, bundle_id, advertising_id, platform, country, device, os_version,"
     " created_ms) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9)"
     " ON CONFLICT (bundle_id, device_id) WHERE device_id <> '' DO NOTHING RETURNING qfuid"},
    // One statement: the row and its bytes go in together or not at all.
    {"tracking_add",
     "WITH added AS (INSERT INTO tracking(kind, qfuid, body, received_ms) VALUES($1, $2, $3, $4)"
     " RETURNING octet_length(body) AS bytes)"
     " INSERT INTO usage(owner, bytes) SELECT 'qf:' || $2, bytes FROM added"
     " ON CONFLICT (owner) DO UPDATE SET bytes = usage.bytes + excluded.bytes"},
    {"tracking_bodies", "SELECT body FROM tracking WHERE kind = $1 ORDER BY id"},
    {"tracking_event_add",
     "INSERT INTO tracking_events(kind, qfuid, session_id, time_ms, event_name, body, received_ms)"
     " VALUES($1, $2, $3, $4, $5, $6, $7) ON CONFLICT DO NOTHING"},
    {"tracking_events_all", "SELECT body FROM tracking_events WHERE kind = $1 ORDER BY seq"},
    {"tracking_events_of", "SELECT body FROM tracking_events WHERE kind = $1 AND qfuid = $2 ORDER BY seq"},
    {"roll_off_tracking_events", "DELETE FROM tracking_events WHERE received_ms < $1"},
    {"save_load", "SELECT data FROM saves WHERE bundle_id = $1 AND owner = $2"},
    {"save_store",
     "INSERT INTO saves(bundle_id, owner, data, updated_ms) VALUES($1, $2, $3, $4)"
     " ON CONFLICT (bundle_id, owner) DO UPDATE SET data = excluded.data, updated_ms = excluded.updated_ms"},
    {"message_add",
     "WITH added AS (INSERT INTO messages(message_id, bundle_id, from_fb, to_fb, message, message_type, text, state,"
     " expired_at, created_ms) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)"
     " RETURNING octet_length(message) + octet_length(text) AS bytes)"
     " INSERT INTO usage(owner, bytes) SELECT 'fb:' || $3, bytes FROM added WHERE bytes > 0"
     " ON CONFLICT (owner) DO UPDATE SET bytes = usage.bytes + excluded.bytes"},
    {"message_unread",
     "SELECT message_id, bundle_id, from_fb, to_fb, message, message_type, text, state, expired_at FROM messages"
     " WHERE bundle_id = $1 AND to_fb = $2 AND message_type = $3 AND state = 'unread' AND expired_at > $4"
     " ORDER BY created_ms, seq"},
    {"message_mark", "UPDATE messages SET state = 'read' WHERE bundle_id = $1 AND message_id = $2 AND state <> 'read'"},
    {"message_known", "SELECT 1 FROM messages WHERE bundle_id = $1 AND message_id = $2"},
    {"push_register",
     "INSERT INTO push(bundle_id, qfuid, token, platform, country, updated_ms) VALUES($1, $2, $3, $4, $5, $6)"
     " ON CONFLICT (bundle_id, qfuid) DO UPDATE SET token = excluded.token, platform = excluded.platform,"
     " country = excluded.country, updated_ms = excluded.updated_ms"},
    {"push_of", "SELECT token, platform, qfuid, bundle_id, country FROM push WHERE bundle_id = $1 AND qfuid = $2"},
    {"stored_bytes",
     "SELECT COALESCE((SELECT bytes FROM usage WHERE owner = $1), 0)"
     " + COALESCE((SELECT SUM(octet_length(data)) FROM saves WHERE owner = $1), 0)"},
    // The bytes that go are summed from the rows this statement deleted, so instances rolling off
    // at the same time never count a row twice.
    {"roll_off_tracking",
     "WITH gone AS (DELETE FROM tracking WHERE received_ms < $1 RETURNING qfuid, octet_length(body) AS bytes),"
     " sums AS (SELECT 'qf:' || qfuid AS owner, SUM(bytes) AS bytes FROM gone GROUP BY qfuid),"
     " counted AS (UPDATE usage SET bytes = usage.bytes - sums.bytes FROM sums WHERE usage.owner = sums.owner)"
     " SELECT count(*) FROM gone"},
    {"roll_off_messages",
     "WITH gone AS (DELETE FROM messages WHERE expired_at < $1"
     " RETURNING from_fb, octet_length(message) + octet_length(text) AS bytes),"
     " sums AS (SELECT 'fb:' || from_fb AS owner, SUM(bytes) AS bytes FROM gone GROUP BY from_fb),"
     " counted AS (UPDATE usage SET bytes = usage.bytes - sums.bytes FROM sums WHERE usage.owner = sums.owner)"
     " SELECT count(*) FROM gone"},
    {"usage_empty", "DELETE FROM usage WHERE bytes <= 0"},
};

// libpq's message without its trailing newline.
std::string ErrorOf(PGconn* conn) {
    // PQconnectdbParams returns a null connection only when it cannot allocate one, hence the
    // fixed text.
    std::string text = conn ? PQerrorMessage(conn) : "out of memory";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

// One server connection with the statements prepared on it.
class PgStorage::Connection {
public:
    // A failed attempt still returns a connection object that has to be finished. Fail does that,
    // since the destructor does not run for an object whose constructor throws.
    explicit Connection(const std::string& url) : conn_(Connect(url)) {
        if (PQstatus(conn_) != CONNECTION_OK) Fail("cannot connect to PostgreSQL: ");
        // By default libpq prints notices to stderr. CREATE ... IF NOT EXISTS raises one for each
        // table or index already there, so every start after the first would print a list of them.
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
    }
    // After a Fail in Prepare or ExecScript conn_ is null, which PQfinish accepts.
    ~Connection() { PQfinish(conn_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Prepared statements belong to one server session, so this must run once on every new pooled
    // connection before Run uses it. No parameter types are given: the server infers them from the
    // SQL, which is how numbers sent as text reach BIGINT columns.
    void Prepare() {
        for (const StatementText& s : kStatements) {
            PGresult* r = PQprepare(conn_, s.name, s.sql, 0, nullptr);
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            // The status is read before the result is freed. The error text survives, because Fail
            // takes it from the connection.
            PQclear(r);
            if (!ok) Fail(std::string("prepare ") + s.name + ": ");
        }
    }
    // PQexec accepts several statements in one string, stops at the first error and returns the
    // last result. When the schema script fails halfway, Fail closes the connection, which rolls
    // the transaction back and releases its advisory lock.
    void ExecScript(const char* sql) {
        PGresult* r = PQexec(conn_, sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
        if (!ok) Fail("schema: ");
    }
    PGconn* Get() const { return conn_; }
    bool Broken() const { return PQstatus(conn_) == CONNECTION_BAD; }

private:
    // Time limits unless the address sets its own (its settings come later and win): a server that
    // is down or a stuck statement cost a request some seconds, never a worker thread for good.
    static PGconn* Connect(const std::string& url) {
        const char* keys[] = {"connect_timeout", "options", "dbname", nullptr};
        const char* values[] = {"5", "-c statement_timeout=15000", url.c_str(), nullptr};
        // The final 1 lets dbname be a whole connection string or URI, expanded in its place in
        // the list. A url with connect_timeout=20 therefore replaces the 5 seconds, and one
        // without it keeps them. The statement limit is in milliseconds, so 15000 is 15 seconds.
        return PQconnectdbParams(keys, values, 1);
    }
    // The message is built first because PQfinish frees the text it comes from. Setting conn_ to
    // null keeps the destructor from finishing the connection a second time.
    [[noreturn]] void Fail(const std::string& what) {
        const std::string message = what + ErrorOf(conn_);
        PQfinish(conn_);
        conn_ = nullptr;
        throw StorageError(message);
    }
    PGconn* conn_;
};

// A statement's result rows (text format).
class PgStorage::Rows {
public:
    // Takes ownership of the result. A PGresult does not depend on its connection, so the rows
    // stay readable after the Lease has given that connection back.
    explicit Rows(PGresult* result) : result_(result, PQclear) {}
    int Count() const { return PQntuples(result_.get()); }
    // The length comes from libpq and not from a search for the terminator. A NULL column reads as
    // an empty string, so the two cannot be told apart here.
    std::string Text(int row, int column) const {
        return std::string(PQgetvalue(result_.get(), row, column),
                           static_cast<size_t>(PQgetlength(result_.get(), row, column)));
    }
    // std::stoll throws on an empty text, so use this only on columns that cannot be NULL, such as
    // count(*) or a COALESCE sum.
    int64_t Int(int row, int column) const { return std::stoll(Text(row, column)); }
    // Rows an INSERT, UPDATE or DELETE touched.
    long Changed() const {
        // libpq gives the count as text: "1" for one inserted row, "0" when ON CONFLICT DO NOTHING
        // skipped it, and an empty string for commands that have no count.
        const char* n = PQcmdTuples(result_.get());
        return n && *n ? std::stol(n) : 0;
    }

private:
    std::unique_ptr<PGresult, void (*)(PGresult*)> result_;
};

// A connection borrowed from the pool; given back when done unless it broke.
class PgStorage::Lease {
public:
    // Waits up to 10 seconds for an idle connection or for room to open one, and prefers the idle
    // one. With a limit of 4, four open and none idle means waiting; three open and none idle
    // means opening a fourth.
    explicit Lease(PgStorage& pool) : pool_(pool) {
        std::unique_lock lock(pool_.mutex_);
        if (!pool_.freed_.wait_for(lock, std::chrono::seconds(10),
                                   [&] { return !pool_.idle_.empty() || pool_.open_ < pool_.limit_; }))
            throw StorageError("no free PostgreSQL connection within 10 s");
        if (!pool_.idle_.empty()) {
            conn_ = std::move(pool_.idle_.back());
            pool_.idle_.pop_back();
            return;
        }
        // The slot is counted before the lock is released. Connecting can take seconds and must
        // not block the other callers, yet they must already see the slot as taken or the limit
        // could be passed.
        ++pool_.open_;
        lock.unlock();
        try {
            conn_ = std::make_unique<Connection>(pool_.url_);
            conn_->Prepare();
        } catch (...) {
            // The destructor will not run after a throwing constructor, so the reserved slot is
            // given back here. Otherwise each failed connect would shrink the pool for good.
            Drop();
            throw;
        }
    }
    // Gives the connection back, or takes it out of the count if it broke while lent.
    ~Lease() {
        if (!conn_) return;
        if (conn_->Broken()) {
            // Usually the server went away for all of them (a restart, a fail-over): the idle ones go too.
            conn_.reset();
            // Declared before the lock guard, so it is destroyed after it: the old connections are
            // closed once the mutex is free again.
            std::vector<std::unique_ptr<Connection>> stale;
            std::lock_guard lock(pool_.mutex_);
            stale.swap(pool_.idle_);
            // The broken connection plus the idle ones: with three idle, open_ falls by 4. Several
            // slots come free at once, so all waiters are woken.
            pool_.open_ -= 1 + static_cast<int>(stale.size());
            pool_.freed_.notify_all();
            return;
        }
        std::lock_guard lock(pool_.mutex_);
        // The last connection returned is the first lent again. One connection serves one waiter,
        // so one is woken.
        pool_.idle_.push_back(std::move(conn_));
        pool_.freed_.notify_one();
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Connection& operator*() const { return *conn_; }

private:
    // Releases a slot that was reserved but never got a working connection, and lets one waiter
    // try in its place.
    void Drop() {
        std::lock_guard lock(pool_.mutex_);
        --pool_.open_;
        pool_.freed_.notify_one();
    }
    // Held by reference, so the storage must outlive its leases.
    PgStorage& pool_;
    std::unique_ptr<Connection> conn_;
};

// A pool size below 1 becomes 1, since with no slots every call would wait out the 10 seconds and
// fail. The schema connection is outside the pool: it is not counted in open_, has no statements
// prepared and closes when the constructor ends. An unreachable server makes construction throw
// StorageError.
PgStorage::PgStorage(std::string url, int poolSize) : url_(std::move(url)), limit_(poolSize < 1 ? 1 : poolSize) {
    Connection first(url_);
    first.ExecScript(kSchema);
}

// Defined here because the header only declares Connection, and destroying the unique_ptrs in
// idle_ needs the complete type.
PgStorage::~PgStorage() = default;

int PgStorage::OpenConnections() {
    std::lock_guard lock(mutex_);
    // Includes connections still being set up, as Lease raises open_ before it connects.
    return open_;
}

// The statement must be a name from kStatements and params must hold its values in order. The NUL
// check comes before a connection is borrowed, so a refused request costs none.
PgStorage::Rows PgStorage::Run(const char* statement, std::initializer_list<std::string_view> params, bool retryable) {
    // PostgreSQL text cannot hold a NUL (and libpq would cut the parameter there): the request is refused whole.
    std::vector<std::string> values;
    values.reserve(params.size());
    for (std::string_view p : params) {
        if (p.find('\0') != std::string_view::npos) throw BadRequest("a text holds a NUL character");
        // A string_view need not end in a NUL, which libpq needs for text parameters, so each one
        // is copied.
        values.emplace_back(p);
    }
    // Pointers are taken only once values is complete and must not outlive it: moving a
    // std::string can move its characters too.
    std::vector<const char*> pointers;
    for (const std::string& v : values) pointers.push_back(v.c_str());
    for (int attempt = 0;; ++attempt) {
        // The lease lives for one pass of the loop. On continue it is destroyed first, which
        // clears the broken and the idle connections from the pool before the next pass borrows
        // again.
        Lease lease(*this);
        PGresult* r = PQexecPrepared((*lease).Get(), statement, static_cast<int>(pointers.size()), pointers.data(),
                                     nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return Rows(r);
        // Copied before PQclear frees the text. Without a result, the connection holds the reason.
        const std::string message = r ? PQresultErrorMessage(r) : ErrorOf((*lease).Get());
        PQclear(r);
        // Only a lost connection is worth a second try; an SQL error on a working one would come
        // back the same. A statement that is not retryable stops here as well, because the server
        // may have committed it before the connection went.
        if (retryable && attempt == 0 && (*lease).Broken()) continue;
        std::string trimmed = message;
        while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == ' ')) trimmed.pop_back();
        throw StorageError(std::string(statement) + ": " + trimmed);
    }
}

// Looks for the id the device sent, then for its device id within the app, and only then makes a
// new one. A qfUid the table does not know is not adopted: the device gets the id of its recorded
// row or a fresh one.
std::string PgStorage::IdentifyDevice(const DeviceRecord& d) {
    if (!d.qfUid.empty()) {
        const Rows known = Run("device_known", {d.qfUid}, true);
        if (known.Count() > 0) return known.Text(0, 0);
    }
    // Devices without an id must not be taken for one another. The unique index leaves empty ids
    // out too, so such a device gets a new row whenever its qfUid is not known.
    if (!d.developerDeviceId.empty()) {
        const Rows same = Run("device_same", {d.bundleId, d.developerDeviceId}, true);
        if (same.Count() > 0) return same.Text(0, 0);
    }
    const std::string id = NewRandomId();
    // Not retryable: a second run would carry the same new id and could hit the primary key that
    // the first run had already filled.
    const Rows added = Run("device_add",
                           {id, d.developerDeviceId, d.bundleId, d.advertisingId, d.platform, d.country, d.device,
                            d.osVersion, std::to_string(NowMs())},
                           false);
    // RETURNING yields a row only when the insert took place; a conflict on app and device id
    // yields none.
    if (added.Count() > 0) return added.Text(0, 0);
    // Another instance recorded this device a moment ago: its id is the one.
    const Rows same = Run("device_same", {d.bundleId, d.developerDeviceId}, true);
    if (same.Count() == 0) throw StorageError("device_add: neither added nor found");
    return same.Text(0, 0);
}

// Not retryable: nothing in the table makes a batch unique, so a second run would store and count
// it twice.
void PgStorage::AddTracking(std::string_view kind, std::string_view qfUid, std::string_view body) {
    Run("tracking_add", {kind, qfUid, body, std::to_string(NowMs())}, false);
}

std::vector<std::string> PgStorage::TrackingBodies(std::string_view kind) {
    const Rows rows = Run("tracking_bodies", {kind}, true);
    std::vector<std::string> bodies;
    bodies.reserve(static_cast<size_t>(rows.Count()));
    for (int i = 0; i < rows.Count(); ++i) bodies.push_back(rows.Text(i, 0));
    return bodies;
}

// True only for an event not seen before. Kind, qfUid, id, time and name form the primary key, so
// a repeat changes no row and gives false. That also makes the statement fit for a retry.
bool PgStorage::AddTrackingEvent(std::string_view kind, const TrackingEventKey& key, std::string_view event) {
    return Run("tracking_event_add",
               {kind, key.qfUid, key.id, std::to_string(key.timeInMs), key.eventName, event, std::to_string(NowMs())},
               true)
               .Changed() > 0;
}

// An empty qfUid asks for the events of all devices. Both statements order by seq, the order in
// which the numbers were given out.
std::vector<std::string> PgStorage::TrackingEvents(std::string_view kind, std::string_view qfUid) {
    const Rows rows = qfUid.empty() ? Run("tracking_events_all", {kind}, true)
                                    : Run("tracking_events_of", {kind, qfUid}, true);
    std::vector<std::string> bodies;
    for (int i = 0; i < rows.Count(); ++i) bodies.push_back(rows.Text(i, 0));
    return bodies;
}

// No value means no row for this owner; a save stored as an empty text comes back as an empty
// string.
std::optional<std::string> PgStorage::LoadSave(const SaveOwner& owner) {
    const Rows rows = Run("save_load", {owner.bundleId, SaveKey(owner)}, true);
    if (rows.Count() == 0) return std::nullopt;
    return rows.Text(0, 0);
}

// Replaces the whole save, so of two writes for one owner the one that runs last stays. Its bytes
// need no count in usage, because stored_bytes measures the row itself.
void PgStorage::StoreSave(const SaveOwner& owner, std::string_view data) {
    Run("save_store", {owner.bundleId, SaveKey(owner), data, std::to_string(NowMs())}, true);
}

// Not retryable: messageId is the primary key, so a second run would fail on the first one's row.
// A duplicate id throws StorageError and adds neither row nor bytes.
void PgStorage::AddMessage(const MessageRecord& m) {
    Run("message_add",
        {m.messageId, m.bundleId, m.fromFacebookId, m.toFacebookId, m.message, m.messageType, m.text, m.messageState,
         std::to_string(m.expiredAt), std::to_string(NowMs())},
        false);
}

// A message that expires exactly at nowMs is already left out. Messages created in the same
// millisecond keep the order of their seq.
std::vector<MessageRecord> PgStorage::UnreadMessages(std::string_view bundleId, std::string_view toFacebookId,
                                                     std::string_view messageType, int64_t nowMs) {
    const Rows rows = Run("message_unread", {bundleId, toFacebookId, messageType, std::to_string(nowMs)}, true);
    std::vector<MessageRecord> found;
    // The record is filled by position, so the column order in message_unread must follow the
    // fields of MessageRecord.
    for (int i = 0; i < rows.Count(); ++i)
        found.push_back({rows.Text(i, 0), rows.Text(i, 1), rows.Text(i, 2), rows.Text(i, 3), rows.Text(i, 4),
                         rows.Text(i, 5), rows.Text(i, 6), rows.Text(i, 7), rows.Int(i, 8)});
    return found;
}

// The update touches a row only if it was not read yet. When it touches none, a second query tells
// a message already read from one that does not exist in this app.
MarkResult PgStorage::MarkRead(std::string_view bundleId, std::string_view messageId) {
    // A second mark changes nothing: only an unread message is marked.
    if (Run("message_mark", {bundleId, messageId}, true).Changed() > 0) return MarkResult::Marked;
    return Run("message_known", {bundleId, messageId}, true).Count() > 0 ? MarkResult::AlreadyRead : MarkResult::Unknown;
}

// One row per app and device: a new token replaces the old one.
void PgStorage::RegisterPush(const PushRecord& p) {
    Run("push_register", {p.bundleId, p.qfUid, p.token, p.platform, p.country, std::to_string(NowMs())}, true);
}

// The statement gives one row even for an unknown owner, which reads as 0. With 300 bytes in usage
// and saves of 200 and 50 bytes in two apps, the answer is 550.
int64_t PgStorage::StoredBytes(std::string_view owner) { return Run("stored_bytes", {owner}, true).Int(0, 0); }

// Rows stamped exactly beforeMs stay. Each statement commits by itself, so after a failure the
// earlier deletions stand and a later call takes up the rest. Single tracking events are removed
// too but do not enter the returned number.
int64_t PgStorage::RollOff(int64_t beforeMs) {
    const std::string before = std::to_string(beforeMs);
    const int64_t removed = Run("roll_off_tracking", {before}, true).Int(0, 0) +
                            Run("roll_off_messages", {before}, true).Int(0, 0);
    Run("roll_off_tracking_events", {before}, true);
    // Runs after the deletions, which lower the counts. An owner whose row goes still reads as 0
    // in StoredBytes.
    Run("usage_empty", {}, true);
    return removed;
}

std::optional<PushRecord> PgStorage::PushOf(std::string_view bundleId, std::string_view qfUid) {
    const Rows rows = Run("push_of", {bundleId, qfUid}, true);
    if (rows.Count() == 0) return std::nullopt;
    // Filled by position: the columns of push_of must keep the order of PushRecord's fields.
    return PushRecord{rows.Text(0, 0), rows.Text(0, 1), rows.Text(0, 2), rows.Text(0, 3), rows.Text(0, 4)};
}

}  // namespace mwserver
