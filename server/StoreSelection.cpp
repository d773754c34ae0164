/*
 * Chooses a store by the text of the database setting alone: openStore() asks
 * isPostgresConnectionString() and builds either the PostgreSQL store with its shared limit state
 * or the SQLite store.
 */
#include "server/StoreSelection.h"

#include "server/PostgresLimitState.h"
#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

#include <cctype>

namespace vantor::backend {

bool isPostgresConnectionString(const std::string& database) {
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0)
        return true;
    // "host=db1 dbname=vantor ...": a keyword, optional blanks, then '='.
    std::size_t i = 0;
    while (i < database.size() && std::isspace(static_cast<unsigned char>(database[i])))
        ++i;
    const std::size_t keyword = i;
    while (i < database.size() &&
           (std::isalnum(static_cast<unsigned char>(database[i])) || database[i] == '_'))
        ++i;
    if (i == keyword) return false;
    while (i < database.size() && std::isspace(static_cast<unsigned char>(database[i])))
        ++i;
    // "host = db1" passes, since blanks before '=' are skipped; "data/game.db" stops at '/' and
    // counts as a file path.
    return i < database.size() && database[i] == '=';
}

OpenedStore openStore(const StoreSettings& settings) {
    OpenedStore opened;
    if (isPostgresConnectionString(settings.database)) {
        // Store and limit state share this one pool, so poolSize covers the connections of both.
        auto pool = std::make_shared<PgConnectionPool>(settings.database, settings.poolSize);
        opened.store = std::make_unique<PostgresStore>(pool);
        opened.limits = std::make_unique<PostgresLimitState>(pool);
    } else {
        opened.store = std::make_unique<SqliteStore>(
            SqliteStoreOptions{settings.database, settings.fullSync, settings.walLimitBytes});
    }
    return opened;
}

}  // namespace vantor::backend
