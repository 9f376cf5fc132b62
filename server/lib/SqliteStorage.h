/*
 * Declares the SQLite side of Storage. OpenStorage builds it with the path of the database file,
 * and callers then use it through the Storage interface. Its state is one mutex and one raw
 * connection handle, which is null until a database is opened.
 */
#pragma once
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "Storage.h"

// Naming the struct is enough for a pointer member, so users of this header need no sqlite3.h.
struct sqlite3;

namespace mwserver {

// The server's main catches it as std::exception, prints what() and exits with status 1.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// SQLite behind one connection and one lock. Every value goes in through bound
// parameters. path ":memory:" keeps everything in memory.
class SqliteStorage final : public Storage {
public:
    explicit SqliteStorage(const std::string& path);
    ~SqliteStorage() override;
    // A copy would hold the same raw handle behind a second mutex, and the two locks would not
    // exclude each other.
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    std::string IdentifyDevice(const DeviceRecord& device) override;
    void AddTracking(std::string_view kind, std::string_view qfUid, std::string_view body) override;
    std::vector<std::string> TrackingBodies(std::string_view kind) override;
    std::optional<std::string> LoadSave(const SaveOwner& owner) override;
    void StoreSave(const SaveOwner& owner, std::string_view data) override;
    void AddMessage(const MessageRecord& message) override;
    std::vector<MessageRecord> UnreadMessages(std::string_view bundleId, std::string_view toFacebookId,
                                              std::string_view messageType, int64_t nowMs) override;
    MarkResult MarkRead(std::string_view bundleId, std::string_view messageId) override;
    void RegisterPush(const PushRecord& push) override;
    std::optional<PushRecord> PushOf(std::string_view bundleId, std::string_view qfUid) override;

private:
    class Statement;
    void Exec(const char* sql);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace mwserver
