#pragma once
// The back end's one storage interface. SqliteStorage is the implementation;
// every call is safe from several worker threads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mwserver {

struct DeviceRecord {
    std::string qfUid;  // the id the device already has, "" when none
    std::string developerDeviceId;
    std::string bundleId;
    std::string advertisingId;
    std::string platform;
    std::string country;
    std::string device;
    std::string osVersion;
};

// Whose cloud save: the Facebook id when there is one, else the device's QFUID.
struct SaveOwner {
    std::string bundleId;
    std::string facebookId;
    std::string qfUid;
};

struct MessageRecord {
    std::string messageId;
    std::string bundleId;
    std::string fromFacebookId;
    std::string toFacebookId;
    std::string message;
    std::string messageType;
    std::string text;
    std::string messageState;  // "unread" or "read"
    int64_t expiredAt = 0;     // ms since 1970
};

struct PushRecord {
    std::string token;
    std::string platform;
    std::string qfUid;
    std::string bundleId;
    std::string country;
};

enum class MarkResult { Marked, AlreadyRead, Unknown };

class Storage {
public:
    virtual ~Storage() = default;

    // The QFUID of this device: the one it sent when known, else the one of its
    // device id and app, else a new one (recorded).
    virtual std::string IdentifyDevice(const DeviceRecord& device) = 0;

    // kind: "events", "xpromo" or "impression"; body is the compact JSON of the record.
    virtual void AddTracking(std::string_view kind, std::string_view qfUid, std::string_view body) = 0;
    virtual std::vector<std::string> TrackingBodies(std::string_view kind) = 0;

    virtual std::optional<std::string> LoadSave(const SaveOwner& owner) = 0;
    virtual void StoreSave(const SaveOwner& owner, std::string_view data) = 0;

    virtual void AddMessage(const MessageRecord& message) = 0;
    // Unread, not expired at nowMs, oldest first.
    virtual std::vector<MessageRecord> UnreadMessages(std::string_view bundleId, std::string_view toFacebookId,
                                                      std::string_view messageType, int64_t nowMs) = 0;
    // Unknown when no message of that app has the id; a second mark changes nothing.
    virtual MarkResult MarkRead(std::string_view bundleId, std::string_view messageId) = 0;

    virtual void RegisterPush(const PushRecord& push) = 0;
    virtual std::optional<PushRecord> PushOf(std::string_view bundleId, std::string_view qfUid) = 0;
};

// 32 lower-case hex digits from the system's random source.
std::string NewRandomId();

}  // namespace mwserver
