// The browser version's page reaches the back end across origins: only the configured
// origin is answered (preflight and answers), any other is refused, and requests without
// an Origin (the game's own client) are as before.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ServerOptions.h"
#include "TestServer.h"

namespace {
using servertest::FreshDir;
using servertest::TestServer;

constexpr const char* kPage = "http://127.0.0.1:8000";

// One row of the table: how the request is sent, then the status and header expected back. The
// flag `configured` picks which of the two servers the row runs against, so rows may stand in any
// order.
struct Case {
    const char* name;
    bool configured;     // the server allows kPage
    const char* method;  // OPTIONS (a preflight) or POST
    const char* origin;  // empty: no Origin header
    bool token;
    int status;
    bool allowHeader;  // Access-Control-Allow-Origin: kPage in the answer
};

TEST(ServerCrossOrigin, OnlyTheConfiguredOriginIsAnswered) {
    const Case cases[] = {
        {"preflight from the page", true, "OPTIONS", kPage, false, 204, true},
        {"preflight from elsewhere", true, "OPTIONS", "http://evil.example", false, 403, false},
        {"preflight from the page's host on another port", true, "OPTIONS", "http://127.0.0.1:8001", false, 403, false},
        {"request from the page", true, "POST", kPage, true, 200, true},
        {"refusal the page can read", true, "POST", kPage, false, 401, true},
        {"request from elsewhere", true, "POST", "http://evil.example", true, 403, false},
        {"game client, origin configured", true, "POST", "", true, 200, false},
        {"any origin when none is configured", false, "POST", kPage, true, 403, false},
        {"preflight when none is configured", false, "OPTIONS", kPage, false, 403, false},
        {"game client, nothing configured", false, "POST", "", true, 200, false},
    };
    // The allowed origin is handed over when the server is constructed, so each setting needs a
    // server of its own. Rows meant for the other setting are skipped inside.
    for (bool configured : {true, false}) {
        mwserver::BackEndOptions options;
        if (configured) options.allowedOrigin = kPage;
        TestServer server(FreshDir(configured ? "cors-on" : "cors-off"), options);
        for (const Case& c : cases) {
            if (c.configured != configured) continue;
            SCOPED_TRACE(c.name);
            // Without the token the page's request is expected to get 401 and still carry the
            // allow header, since a browser hides an answer lacking it from the page's script.
            httplib::Client client = server.Client(c.token);
            httplib::Headers headers;
            // An empty origin leaves the header out altogether, which is not the same request as
            // one with an empty Origin value.
            if (*c.origin) headers.emplace("Origin", c.origin);
            const bool preflight = std::string(c.method) == "OPTIONS";
            if (preflight) {
                headers.emplace("Access-Control-Request-Method", "POST");
                headers.emplace("Access-Control-Request-Headers", "content-type, quillfen-token");
            }
            httplib::Result r = preflight ? client.Options("/rc/config", headers)
                                          : client.Post("/rc/config", headers, "{}", "application/json");
            ASSERT_TRUE(r);
            EXPECT_EQ(r->status, c.status);
            // A missing header reads as an empty string here, so the rows with `allowHeader` false
            // check that the header is absent or empty.
            EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), c.allowHeader ? kPage : "");
            // Of the rows, just the accepted preflight expects 204. The searches are for
            // substrings, so the server may list further headers and methods, but the spelling
            // "Quillfen-Token" has to match in case.
            if (c.status == 204) {
                EXPECT_NE(r->get_header_value("Access-Control-Allow-Headers").find("Quillfen-Token"), std::string::npos);
                EXPECT_NE(r->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
            }
        }
    }
}

TEST(ServerCrossOrigin, OptionTakesAnOriginOnly) {
    ::setenv("MARROWICK_TOKEN", "t", 1);
    // An accepted value is scheme, host and optional port with nothing after them. Even a lone
    // trailing slash is refused, as browsers send Origin without one and the two texts would
    // differ.
    const std::pair<const char*, bool> values[] = {
        {"http://127.0.0.1:8000", true},
        {"https://play.example.com", true},
        {"http://127.0.0.1:8000/", false},
        {"http://127.0.0.1:8000/game", false},
        {"ftp://127.0.0.1", false},
        {"127.0.0.1:8000", false},
        {"http://", false},
    };
    for (const auto& [value, ok] : values) {
        SCOPED_TRACE(value);
        std::string error;
        // The other options stay valid in each call, so a failed parse can be put down to the
        // origin value.
        const auto o = mwserver::ParseServerOptions({"--port", "0", "--data", "/tmp/x", "--allow-origin", value}, error);
        EXPECT_EQ(o.has_value(), ok) << error;
        if (o) {
            EXPECT_EQ(o->backEnd.allowedOrigin, value);
        }
    }
    std::string error;
    // Leaving the option out is no error and gives the empty origin, the setting under which the
    // test above expects cross-origin requests to be refused.
    const auto none = mwserver::ParseServerOptions({"--port", "0", "--data", "/tmp/x"}, error);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->backEnd.allowedOrigin, "");
}

}  // namespace
