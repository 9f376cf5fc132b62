#pragma once
// Which storage the server runs on: SQLite in the data folder (the default) or
// one PostgreSQL database that several instances share.
#include <filesystem>
#include <memory>
#include <string>

#include "Storage.h"

namespace mwserver {

struct StorageOptions {
    std::string kind = "sqlite";  // "sqlite" or "postgres"
    std::string pgUrl;            // libpq connection string or URI
    int pgPool = 8;               // most connections one instance opens
};

// Throws StorageError when the storage cannot be opened.
std::unique_ptr<Storage> OpenStorage(const StorageOptions& options, const std::filesystem::path& dataDir);

}  // namespace mwserver
