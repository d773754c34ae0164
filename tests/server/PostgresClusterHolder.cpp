// Starts a test cluster with one open session, prints "DIR GUARD_PID SERVER_PID" and waits
// to be killed (a minute at the most): the program the clean-up tests kill.

#include <libpq-fe.h>

#include <unistd.h>

#include <cstdio>
#include <exception>

#include "tests/server/PostgresCluster.h"

int main() {
    using vantor::testing::PostgresCluster;
    try {
        PostgresCluster& cluster = PostgresCluster::shared();
        // A session, so that the server has a backend process too.
        PGconn* session = PQconnectdb(cluster.createDatabase().c_str());
        if (PQstatus(session) != CONNECTION_OK) {
            std::fprintf(stderr, "no session: %s\n", PQerrorMessage(session));
            return 1;
        }
        std::printf("%s %d %d\n", cluster.directory().c_str(), cluster.guardPid(),
                    cluster.serverPid());
        std::fflush(stdout);
        sleep(60);
        PQfinish(session);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
