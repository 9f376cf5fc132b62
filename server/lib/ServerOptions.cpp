/*
 * Turns command-line arguments into ServerOptions and writes a small JSON settings file with the
 * server's address and token. Parsing first walks the arguments, where a repeated option
 * overwrites its earlier value, and then checks what the options need from each other. The
 * PostgreSQL address and the token can come from the environment when no option gives them. The
 * first problem ends the parse with no value and a message in error.
 */
#include "ServerOptions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "JsonRecord.h"

namespace fs = std::filesystem;

namespace mwserver {
namespace {

// The whole text must be the number: "80" gives 80, while "80x", " 80", "+80", an empty text or
// one too large for a long gives none.
std::optional<long> Number(const std::string& text, long low, long high) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

// ok is false when the file cannot be opened or holds nothing. A blank first line is still ok and
// gives an empty string, which the parser later refuses as a missing token.
std::string FirstLine(const fs::path& file, bool& ok) {
    std::ifstream in(file);
    std::string line;
    ok = static_cast<bool>(in) && static_cast<bool>(std::getline(in, line));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    return line;
}

}  // namespace

std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error) {
    ServerOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, even one that starts with "--", and
        // moves i on so the loop does not read it as an option.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        auto number = [&](long low, long high) -> std::optional<long> {
            const std::optional<std::string> v = value();
            // value has already set error here, so the message about the range is not used.
            if (!v) return std::nullopt;
            const std::optional<long> n = Number(*v, low, high);
            if (!n) error = a + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high);
            return n;
        };
        if (a == "--port") {
            const auto n = number(0, 65535);
            if (!n) return std::nullopt;
            o.port = static_cast<int>(*n);
        } else if (a == "--threads") {
            const auto n = number(1, 1024);
            if (!n) return std::nullopt;
            o.threads = static_cast<int>(*n);
        } else if (a == "--max-body") {
            const auto n = number(1024, 1L << 30);
            if (!n) return std::nullopt;
            o.backEnd.http.maxBody = static_cast<size_t>(*n);
        } else if (a == "--max-connections") {
            const auto n = number(1, 1000000);
            if (!n) return std::nullopt;
            o.backEnd.http.maxConnections = static_cast<size_t>(*n);
        } else if (a == "--request-deadline-ms" || a == "--idle-timeout-ms") {
            const auto n = number(50, 3600000);
            if (!n) return std::nullopt;
            (a == "--request-deadline-ms" ? o.backEnd.http.requestDeadlineMs : o.backEnd.http.idleTimeoutMs) = *n;
        } else if (a == "--requests-per-minute") {
            const auto n = number(0, 1000000000);
            if (!n) return std::nullopt;
            o.backEnd.quota.requestsPerMinute = *n;
        } else if (a == "--stored-bytes") {
            const auto n = number(0, 1L << 40);
            if (!n) return std::nullopt;
            o.backEnd.quota.storedBytes = *n;
        } else if (a == "--tracking-retention-days") {
            const auto n = number(0, 36500);
            if (!n) return std::nullopt;
            // Days become seconds: 30 gives 2592000.
            o.backEnd.quota.trackingRetentionSeconds = *n * 24 * 3600;
        } else if (a == "--data" || a == "--token-file" || a == "--config" || a == "--client-settings" ||
                   a == "--build-number" || a == "--bundles" || a == "--social-accounts") {
            const auto v = value();
            if (!v) return std::nullopt;
            if (a == "--data") o.backEnd.dataDir = *v;
            else if (a == "--token-file") o.tokenFile = *v;
            else if (a == "--config") o.backEnd.configFile = *v;
            else if (a == "--client-settings") o.clientSettings = *v;
            else if (a == "--bundles") o.backEnd.bundlesDir = *v;
            else if (a == "--social-accounts") o.backEnd.socialAccounts = *v;
            else o.backEnd.buildNumber = *v;
        } else if (a == "--storage" || a == "--pg-url" || a == "--public-url" || a == "--allow-origin") {
            const auto v = value();
            if (!v) return std::nullopt;
            if (a == "--pg-url") o.storage.pgUrl = *v;
            else if (a == "--allow-origin") o.backEnd.allowedOrigin = *v;
            else if (a == "--public-url") o.backEnd.publicUrl = *v;
            else if (*v == "sqlite" || *v == "postgres") o.storage.kind = *v;
            else {
                error = "--storage takes sqlite or postgres";
                return std::nullopt;
            }
        } else if (a == "--pg-pool") {
            const auto n = number(1, 256);
            if (!n) return std::nullopt;
            o.storage.pgPool = static_cast<int>(*n);
        } else if (a == "--test-hooks") {
            o.backEnd.testHooks = true;
        } else if (a == "--log-requests") {
            o.backEnd.logRequests = true;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // hardware_concurrency may return 0 when it cannot tell, hence at least one thread.
    if (o.threads == 0) o.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // number lets through only 0 to 65535, so a negative port means the option was not given.
    if (o.port < 0) {
        error = "--port is required";
        return std::nullopt;
    }
    if (o.backEnd.dataDir.empty()) {
        error = "--data is required";
        return std::nullopt;
    }
    // Checked before the environment is read, so MARROWICK_PG_URL may be set on a server that uses
    // sqlite.
    if (o.storage.kind != "postgres" && !o.storage.pgUrl.empty()) {
        error = "--pg-url goes with --storage postgres";
        return std::nullopt;
    }
    if (o.storage.kind == "postgres" && o.storage.pgUrl.empty()) {
        // The option wins over the variable, and an empty variable counts as none.
        if (const char* env = std::getenv("MARROWICK_PG_URL")) o.storage.pgUrl = env;
        if (o.storage.pgUrl.empty()) {
            error = "--storage postgres needs --pg-url or MARROWICK_PG_URL";
            return std::nullopt;
        }
    }
    if (const std::string& u = o.backEnd.publicUrl; !u.empty()) {
        // Scheme, host and port only: the instances answer at the root, as the load balancer forwards.
        const size_t host = u.starts_with("http://") ? 7 : u.starts_with("https://") ? 8 : std::string::npos;
        if (host == std::string::npos || u.size() <= host + 1 || u.find('/', host) != u.size() - 1 ||
            u.find_first_of("?#@ ", host) != std::string::npos) {
            error = "--public-url takes an http:// or https:// address with no path, ending with /";
            return std::nullopt;
        }
    }
    if (const std::string& u = o.backEnd.allowedOrigin; !u.empty()) {
        // An origin as browsers send it: scheme, host and optional port, nothing after.
        const size_t host = u.starts_with("http://") ? 7 : u.starts_with("https://") ? 8 : std::string::npos;
        if (host == std::string::npos || u.size() <= host || u.find_first_of("/?#@ ", host) != std::string::npos) {
            error = "--allow-origin takes an origin such as http://127.0.0.1:8000 (no path, no trailing /)";
            return std::nullopt;
        }
    }
    // A token file wins over MARROWICK_TOKEN: if it cannot be read the parse fails and does not
    // fall back to the variable.
    if (!o.tokenFile.empty()) {
        bool ok = false;
        o.backEnd.token = FirstLine(o.tokenFile, ok);
        if (!ok) {
            error = "cannot read the token file " + o.tokenFile.string();
            return std::nullopt;
        }
    } else if (const char* env = std::getenv("MARROWICK_TOKEN")) {
        o.backEnd.token = env;
    }
    if (o.backEnd.token.empty()) {
        error = "no access token: give --token-file or set MARROWICK_TOKEN";
        return std::nullopt;
    }
    return o;
}

// Writes a temporary file beside the target and renames it, so a reader finds the old settings or
// the complete new ones, never half a file.
bool WriteClientSettings(const fs::path& file, const std::string& baseUrl, const std::string& token) {
    Json settings = Json::object();
    settings["apiURL"] = baseUrl;
    settings["quillfenToken"] = token;
    const std::string text = settings.dump() + "\n";
    const fs::path temp = file.string() + ".tmp";
    // The file holds the token, so it is created readable by its owner only.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    // A short write counts as a failure, as half the JSON would be useless.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // Closed even when the write failed, so the descriptor is not lost, and checked because close
    // can report a late write error.
    const bool closed = ::close(fd) == 0;
    std::error_code ec;
    if (!written || !closed) {
        fs::remove(temp, ec);
        return false;
    }
    // The error_code form reports a failed rename through the return value instead of throwing.
    fs::rename(temp, file, ec);
    return !ec;
}

}  // namespace mwserver
