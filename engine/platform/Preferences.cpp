/*
 * Keeps preferences in one SQLite table through three prepared statements that live as long as the
 * connection. The constructor opens the file, falling back to a fresh file and then to memory.
 * Setters go through Put and typed getters through Lookup, and both check that their statement
 * exists, so a store that failed to open refuses writes and returns defaults. Statements are
 * shared by all calls, so each use must reset its statement before the next. Instance adds a
 * process-wide store that follows the persistent data folder.
 */
#include "engine/platform/Preferences.h"

#include <memory>
#include <system_error>

#include <sqlite3.h>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace fs = std::filesystem;

namespace engine {
namespace {
// SQLite leaves the handle null when it cannot allocate one, so there is no connection to ask for
// a message.
std::string Describe(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

struct Shared {
    std::unique_ptr<Preferences> prefs;
    fs::path dir;
    unsigned generation = ~0u;
};
Shared& SharedState() {
    static Shared s;
    return s;
}
}  // namespace

// Tries the file, then a fresh file under the same name, then memory. Each failed Open may leave a
// handle or statements behind, which Describe reads before Close drops them.
Preferences::Preferences(const fs::path& file, Journal journal) : file_(file) {
    if (Open(file_.string(), journal)) return;
    Log::Error("Preferences: cannot open " + file_.string() + ": " + Describe(db_) + "; moving it aside");
    Close();
    std::error_code ec;
    // These side files belong to the old database. Left in place, SQLite could apply them to the
    // new file of the same name.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) fs::remove(file_.string() + suffix, ec);
    // A failed rename is ignored here: the next Open then meets the same bad file and the store
    // ends in memory.
    fs::rename(file_, file_.string() + ".damaged", ec);
    if (Open(file_.string(), journal)) return;
    Log::Error("Preferences: cannot create " + file_.string() + ": " + Describe(db_) + "; values will not be kept");
    Close();
    persistent_ = false;
    if (!Open(":memory:", journal)) Log::Error("Preferences: no store available: " + Describe(db_));
}

Preferences::~Preferences() { Close(); }

bool Preferences::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// On false, whatever was opened so far stays in the members, so the caller must call Close before
// trying again.
bool Preferences::Open(const std::string& target, Journal journal) {
    if (target != ":memory:") {
        std::error_code ec;
        fs::create_directories(fs::path(target).parent_path(), ec);
    }
    if (sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return false;
    // Waits up to 2 seconds for a lock held by another connection. Set before the first statement,
    // since those below can already meet a lock.
    sqlite3_busy_timeout(db_, 2000);
    const char* mode = journal == Journal::Wal ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                                               : "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;";
    if (!Exec(mode)) return false;
    // The value column has no declared type, so SQLite keeps integers, reals and texts as they
    // were bound.
    if (!Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
              "value) WITHOUT ROWID"))
        return false;
    // REPLACE overwrites kind and value together, so setting an existing key with another type
    // changes its kind.
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1, &put_,
                           nullptr) != SQLITE_OK)
        return false;
    if (sqlite3_prepare_v2(db_, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &get_, nullptr) != SQLITE_OK)
        return false;
    if (sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &del_, nullptr) != SQLITE_OK) return false;
    // A cheap read proves the file really is a database.
    return Exec("SELECT count(*) FROM prefs");
}

// Statements go first because sqlite3_close refuses to close a connection that still has some.
// Finalizing null does nothing, so closing twice or after a partial Open is fine.
void Preferences::Close() {
    sqlite3_finalize(put_);
    sqlite3_finalize(get_);
    sqlite3_finalize(del_);
    put_ = get_ = del_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// A reference from an earlier call dangles once the folder generation changes or CloseInstance
// runs, so callers should not keep it.
Preferences& Preferences::Instance() {
    Shared& s = SharedState();
    const unsigned generation = Paths::PersistentGeneration();
    if (!s.prefs || s.generation != generation) {
        s.prefs.reset();
        s.dir = Paths::PersistentDataPath();
        s.generation = generation;
        s.prefs = std::make_unique<Preferences>(s.dir / kFileName);
    }
    return *s.prefs;
}

void Preferences::CloseInstance() { SharedState().prefs.reset(); }

// The value pointer must point to the C++ type that belongs to kind; size is used for String
// alone.
bool Preferences::Put(std::string_view key, Kind kind, const void* value, int size) {
    if (!put_) return false;
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(put_, 2, static_cast<int>(kind));
    switch (kind) {
        case Kind::Int: sqlite3_bind_int(put_, 3, *static_cast<const int32_t*>(value)); break;
        // A finite float widens to double without loss, so GetFloat's narrowing returns the same
        // number.
        case Kind::Float: sqlite3_bind_double(put_, 3, *static_cast<const float*>(value)); break;
        case Kind::String: sqlite3_bind_text(put_, 3, static_cast<const char*>(value), size, SQLITE_TRANSIENT); break;
    }
    const int rc = sqlite3_step(put_);
    // Reset ends the statement so it can be bound again; clearing the bindings releases SQLite's
    // copies of the key and value.
    sqlite3_reset(put_);
    sqlite3_clear_bindings(put_);
    if (rc != SQLITE_DONE) {
        Log::Error("Preferences: cannot store \"" + std::string(key) + "\": " + Describe(db_));
        return false;
    }
    return true;
}

bool Preferences::SetInt(std::string_view key, int32_t value) { return Put(key, Kind::Int, &value, 0); }
bool Preferences::SetFloat(std::string_view key, float value) { return Put(key, Kind::Float, &value, 0); }
bool Preferences::SetString(std::string_view key, std::string_view value) {
    // A non-null pointer even for "" so SQLite stores an empty text, not NULL.
    return Put(key, Kind::String, value.data() ? value.data() : "", static_cast<int>(value.size()));
}

// Steps the lookup; returns the statement positioned on the row when it holds `kind`.
sqlite3_stmt* Preferences::Lookup(std::string_view key, Kind kind) const {
    // On success the statement stays on its row, so the caller must read the column first and
    // reset afterwards. Null means no store, no such key or another kind.
    if (!get_) return nullptr;
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(get_) != SQLITE_ROW) return nullptr;
    if (sqlite3_column_int(get_, 0) != static_cast<int>(kind)) return nullptr;
    return get_;
}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const {
    sqlite3_stmt* s = Lookup(key, Kind::Int);
    const int32_t v = s ? sqlite3_column_int(s, 1) : defaultValue;
    if (get_) sqlite3_reset(get_);
    return v;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    sqlite3_stmt* s = Lookup(key, Kind::Float);
    const float v = s ? static_cast<float>(sqlite3_column_double(s, 1)) : defaultValue;
    if (get_) sqlite3_reset(get_);
    return v;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string v(defaultValue);
    if (sqlite3_stmt* s = Lookup(key, Kind::String)) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        // The byte count is asked after the text, as SQLite requires for a matching length, and
        // keeps any zero bytes inside the string.
        v.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
    }
    if (get_) sqlite3_reset(get_);
    return v;
}

std::optional<Preferences::Kind> Preferences::KindOf(std::string_view key) const {
    if (!get_) return std::nullopt;
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<Kind> kind;
    if (sqlite3_step(get_) == SQLITE_ROW) kind = static_cast<Kind>(sqlite3_column_int(get_, 0));
    sqlite3_reset(get_);
    return kind;
}

bool Preferences::HasKey(std::string_view key) const { return KindOf(key).has_value(); }

// Deleting an absent key also returns true, since a DELETE that matches no row still ends with
// SQLITE_DONE.
bool Preferences::DeleteKey(std::string_view key) {
    if (!del_) return false;
    sqlite3_bind_text(del_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(del_);
    sqlite3_reset(del_);
    if (rc != SQLITE_DONE) Log::Error("Preferences: cannot delete \"" + std::string(key) + "\": " + Describe(db_));
    return rc == SQLITE_DONE;
}

bool Preferences::DeleteAll() {
    if (!db_ || !Exec("DELETE FROM prefs")) {
        Log::Error("Preferences: cannot delete all keys: " + Describe(db_));
        return false;
    }
    return true;
}

// Uses its own statement, so get_ is not disturbed. Without a store the list is empty.
std::vector<std::string> Preferences::Keys() const {
    std::vector<std::string> keys;
    sqlite3_stmt* s = nullptr;
    if (db_ && sqlite3_prepare_v2(db_, "SELECT key FROM prefs ORDER BY key", -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW)
            keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                              static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    }
    sqlite3_finalize(s);
    return keys;
}

}  // namespace engine
