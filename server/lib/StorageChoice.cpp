/*
 * Picks the storage by options.kind: exactly "postgres" opens PgStorage, and every other string
 * gets SQLite in a file under dataDir.
 */
#include "StorageChoice.h"

#include "PgStorage.h"
#include "SqliteStorage.h"

namespace mwserver {

std::unique_ptr<Storage> OpenStorage(const StorageOptions& options, const std::filesystem::path& dataDir) {
    if (options.kind == "postgres") return std::make_unique<PgStorage>(options.pgUrl, options.pgPool);
    return std::make_unique<SqliteStorage>((dataDir / "marrowick.db").string());
}

}  // namespace mwserver
