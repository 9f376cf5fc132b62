#pragma once
// Command line of marrowick-server (see server/README.md).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "BackEnd.h"
#include "StorageChoice.h"

namespace mwserver {

struct ServerOptions {
    int port = -1;
    int threads = 0;  // 0: one per hardware thread
    BackEndOptions backEnd;
    std::filesystem::path tokenFile;
    std::filesystem::path clientSettings;
    StorageOptions storage;
};

// Parses argv; on a mistake returns none and sets error. The token is read from
// --token-file, else from the environment variable MARROWICK_TOKEN; the PostgreSQL
// address from --pg-url, else from MARROWICK_PG_URL.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error);

// The game's settings file for a server at baseUrl (written with mode 0600).
bool WriteClientSettings(const std::filesystem::path& file, const std::string& baseUrl, const std::string& token);

}  // namespace mwserver
