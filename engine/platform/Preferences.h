#pragma once
// Persistent key -> value store (32-bit int, float or string) in SQLite.
// Write-through: every Set/Delete is committed before it returns, so killing the process
// loses nothing that was set. Reading a key through another kind than it was written
// with gives the default.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Preferences {
public:
    enum class Kind { Int = 1, Float = 2, String = 3 };
    // Wal: WAL journal, synchronous=NORMAL (a commit reaches the OS before returning; survives
    // a process crash, the last commits can be lost on power loss). RollbackFull: classic
    // journal with an fsync per commit (also survives power loss, much slower).
    enum class Journal { Wal, RollbackFull };

    static constexpr const char* kFileName = "preferences.db";

    // Opens or creates the store. A file that is not a usable database is moved aside
    // (".damaged") and a fresh store is created; if even that fails the store lives in memory.
    explicit Preferences(const std::filesystem::path& file, Journal journal = Journal::Wal);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // The process-wide store on <persistent data folder>/preferences.db. Reopened on the
    // new folder when Paths::SetPersistentDataPath changed it.
    static Preferences& Instance();
    // Closes the process-wide store; the next Instance() opens it again.
    static void CloseInstance();

    bool SetInt(std::string_view key, int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    bool HasKey(std::string_view key) const;
    std::optional<Kind> KindOf(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    std::vector<std::string> Keys() const;

    const std::filesystem::path& File() const { return file_; }
    // False when the store fell back to memory.
    bool IsPersistent() const { return persistent_; }

private:
    bool Open(const std::string& target, Journal journal);
    void Close();
    bool Put(std::string_view key, Kind kind, const void* value, int size);
    sqlite3_stmt* Lookup(std::string_view key, Kind kind) const;
    bool Exec(const char* sql);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    bool persistent_ = true;
};

}  // namespace engine
