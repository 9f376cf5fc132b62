/*
 * Fixes the exact JSON text of the service records, how strictly they are read back, and two
 * address helpers. The calls are plain functions on values, so neither server nor engine is
 * involved.
 */
#include <gtest/gtest.h>

#include "services/Records.h"
#include "services/Requests.h"

using namespace Quillfen::SDK;

TEST(Records, KeysAreWrittenInTableOrderAsCompactTextWithEmptyStringsNotNull) {
    AuthenInfo a;
    a.advertisingId = "ad";
    a.qfUid = "q";
    EXPECT_EQ(ToJsonText(a),
              R"({"advertisingId":"ad","developerDeviceId":"","bundleId":"","platform":"","country":"","device":"",)"
              R"("osVersion":"","qfUid":"q","facebookId":""})");
    RemoteConfigRequestInfo r{"b", "q", "Android", 105};
    EXPECT_EQ(ToJsonText(r), R"({"bundleId":"b","qfUid":"q","platform":"Android","buildNumber":105})");
    PushRegisterParams p;
    EXPECT_EQ(ToJsonText(p), R"({"token":"","platform":"FCM","qfUid":"","bundleId":"","country":""})");
}

TEST(Records, ReadingKeepsDefaultsForMissingKeysAndRefusesWrongTypes) {
    // The unknown key is skipped, and null is treated like a missing key, so resolution stays "".
    auto promo = FromJsonText<CrossPromoResponse>(R"({"name":"Other game","extra":1,"resolution":null})");
    EXPECT_EQ(promo.name, "Other game");
    EXPECT_EQ(promo.resolution, "");
    auto msg = FromJsonText<MessageInfo>(R"({"messageId":"m1","expiredAt":"1735000000000"})");
    // The time arrives as digits in a text and becomes a number. The whole text must be digits:
    // "12x" below is refused, not read as 12.
    EXPECT_EQ(msg.expiredAt, 1735000000000);
    for (const char* bad : {R"({"message": 5})", "[]", "not json", R"({"message": {"a":1}})"})
        EXPECT_THROW(FromJsonText<ResponseData>(bad), RecordError) << bad;
    EXPECT_THROW(FromJsonText<MessageInfo>(R"({"expiredAt":"12x"})"), RecordError);
}

TEST(Records, ImpressionRevenueIsANumberBothWays) {
    TrackingImpressionEvent e;
    e.revenue = 0.0125;
    e.timestamp = 1735000000123.0;
    const auto back = FromJsonText<TrackingImpressionEvent>(ToJsonText(e));
    EXPECT_DOUBLE_EQ(back.revenue, 0.0125);
    EXPECT_DOUBLE_EQ(back.timestamp, 1735000000123.0);
    EXPECT_EQ(back.adgroupPriority, -1);
    EXPECT_EQ(FromJsonText<TrackingImpressionEvent>(R"({"revenue":2})").revenue, 2.0);
    // Unlike expiredAt, revenue is not accepted as text.
    EXPECT_THROW(FromJsonText<TrackingImpressionEvent>(R"({"revenue":"0.1"})"), RecordError);
}

TEST(Requests, ProxyAddressEscapesTheTargetAndOnlyWebAddressesAreDownloadable) {
    // Left unescaped, "&y=2" would become a parameter of the proxy address itself and "#top" would
    // be dropped as a fragment.
    EXPECT_EQ(Utils::ProxyURL("http://b/", "http://cdn/a.bin?x=1&y=2#top"),
              "http://b/game/proxy?link=http%3A%2F%2Fcdn%2Fa.bin%3Fx%3D1%26y%3D2%23top");
    EXPECT_TRUE(Utils::IsWebAddress("https://h/c.json"));
    EXPECT_TRUE(Utils::IsWebAddress("HTTP://h/c.json"));
    for (const char* no : {"httpfoo", "/etc/passwd", "file:///etc/passwd", "../save.bin", "http://", ""})
        EXPECT_FALSE(Utils::IsWebAddress(no)) << no;
}
