// The command line's limits and quotas: each lands in its setting, a value out of range is refused.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ServerOptions.h"

namespace {

std::optional<mwserver::ServerOptions> Parse(std::vector<std::string> extra, std::string& error) {
    std::vector<std::string> args{"--port", "0", "--data", "/tmp/unused"};
    args.insert(args.end(), extra.begin(), extra.end());
    ::setenv("MARROWICK_TOKEN", "t", 1);
    return mwserver::ParseServerOptions(args, error);
}

TEST(ServerOptions, LimitsAndQuotas) {
    std::string error;
    const auto o = Parse({"--max-connections", "5000", "--request-deadline-ms", "2500", "--idle-timeout-ms", "700",
                          "--requests-per-minute", "90", "--stored-bytes", "1000000", "--tracking-retention-days", "7",
                          "--threads", "3", "--max-body", "2048"},
                         error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->backEnd.http.maxConnections, 5000u);
    EXPECT_EQ(o->backEnd.http.requestDeadlineMs, 2500);
    EXPECT_EQ(o->backEnd.http.idleTimeoutMs, 700);
    EXPECT_EQ(o->backEnd.http.maxBody, 2048u);
    EXPECT_EQ(o->backEnd.quota.requestsPerMinute, 90);
    EXPECT_EQ(o->backEnd.quota.storedBytes, 1000000);
    EXPECT_EQ(o->backEnd.quota.trackingRetentionSeconds, 7 * 24 * 3600);
    EXPECT_EQ(o->threads, 3);

    const auto defaults = Parse({}, error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_GE(defaults->threads, 1) << "one per hardware thread";
    EXPECT_GT(defaults->backEnd.quota.requestsPerMinute, 0);
    EXPECT_GT(defaults->backEnd.quota.trackingRetentionSeconds, 0);

    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--max-connections", "0"},
                                                {"--request-deadline-ms", "10"},
                                                {"--idle-timeout-ms", "x"},
                                                {"--requests-per-minute", "-1"},
                                                {"--stored-bytes", "1e6"},
                                                {"--tracking-retention-days"}}) {
        error.clear();
        EXPECT_FALSE(Parse(bad, error)) << bad[0];
        EXPECT_NE(error.find(bad[0]), std::string::npos) << error;
    }
}

}  // namespace
