#pragma once
// Which store a --db value names: a PostgreSQL connection (a postgresql:// or postgres:// URI,
// or a libpq "key=value" connection string) or, for anything else, an SQLite file.

#include "server/LimitState.h"
#include "server/Store.h"

#include <memory>
#include <string>

namespace vantor::backend {

struct StoreSettings {
    std::string database;  // a path or a PostgreSQL connection string
    int poolSize = 16;     // PostgreSQL connections of this process
    bool fullSync = false;
    std::int64_t walLimitBytes = 16 << 20;
};

struct OpenedStore {
    std::unique_ptr<Store> store;
    // Empty for SQLite: one process owns the file, so its limits live in its memory.
    std::unique_ptr<LimitState> limits;
};

bool isPostgresConnectionString(const std::string& database);

// Opens (and creates or migrates) the store; throws std::runtime_error on failure.
OpenedStore openStore(const StoreSettings& settings);

}  // namespace vantor::backend
