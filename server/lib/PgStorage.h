#pragma once
// The storage interface on PostgreSQL (libpq), for several server instances
// over one database: a small pool of connections, prepared statements with
// every value a parameter, the schema made on start. Nothing is kept in
// memory between calls, so any instance answers for any other. Failures throw
// StorageError; a text with a NUL character (PostgreSQL text cannot hold one)
// throws BadRequest.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SqliteStorage.h"  // StorageError
#include "Storage.h"

namespace mwserver {

class PgStorage final : public Storage {
public:
    // url: a libpq connection string or URI ("postgresql://user@/db?host=/run/pg");
    // parts it leaves out come from the PG* environment and ~/.pgpass, as for psql.
    // poolSize: most connections open at once; a call waits for a free one.
    PgStorage(std::string url, int poolSize);
    ~PgStorage() override;
    PgStorage(const PgStorage&) = delete;
    PgStorage& operator=(const PgStorage&) = delete;

    std::string IdentifyDevice(const DeviceRecord& device) override;
    void AddTracking(std::string_view kind, std::string_view qfUid, std::string_view body) override;
    std::vector<std::string> TrackingBodies(std::string_view kind) override;
    std::optional<std::string> LoadSave(const SaveOwner& owner) override;
    void StoreSave(const SaveOwner& owner, std::string_view data) override;
    void AddMessage(const MessageRecord& message) override;
    std::vector<MessageRecord> UnreadMessages(std::string_view bundleId, std::string_view toFacebookId,
                                              std::string_view messageType, int64_t nowMs) override;
    bool AddTrackingEvent(std::string_view kind, const TrackingEventKey& key, std::string_view event) override;
    std::vector<std::string> TrackingEvents(std::string_view kind, std::string_view qfUid) override;
    MarkResult MarkRead(std::string_view bundleId, std::string_view messageId) override;
    void RegisterPush(const PushRecord& push) override;
    std::optional<PushRecord> PushOf(std::string_view bundleId, std::string_view qfUid) override;

    // Bytes kept for an owner ("qf:<QFUID>" or "fb:<Facebook id>"): its tracking bodies, the saves kept
    // under it, the text of the messages it sent.
    int64_t StoredBytes(std::string_view owner) override;
    // Removes tracking batches received before beforeMs and messages expired before it; the rows removed.
    int64_t RollOff(int64_t beforeMs) override;

    // Connections open now (idle or lent).
    int OpenConnections();

private:
    class Connection;
    class Rows;
    class Lease;
    // Runs a prepared statement on a pooled connection. A retryable statement
    // (one that can run twice with the same effect) is run once more on a new
    // connection when the first one turns out broken.
    Rows Run(const char* statement, std::initializer_list<std::string_view> params, bool retryable);

    std::string url_;
    int limit_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int open_ = 0;
};

}  // namespace mwserver
