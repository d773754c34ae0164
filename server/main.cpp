// vantor-backend: the game's self-hosted backend server.

#include "server/BackendServer.h"
#include "server/TitleConfig.h"
#include "server/Version.h"

#include <pthread.h>
#include <sys/resource.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

// Turns the command line into server options, runs the server until a stop signal arrives, and
// reports the outcome as an exit status. Arguments are read left to right into one options struct;
// a bad one ends the process before a server object exists. After parsing, the order matters:
// signals are blocked, the open-file limit is raised, and only then is the server built and
// started. The main thread then sleeps until SIGINT or SIGTERM and stops the server itself. Status
// 0 means a normal end, 1 an exception from the server, 2 a usage error.
const char* kUsage = R"(usage: vantor-backend [options]

  --bind ADDRESS      address to listen on (default 127.0.0.1)
  --port N            port to listen on; 0 picks a free one (default 0)
  --tls-cert FILE     serve HTTPS with this PEM certificate (needs --tls-key)
  --tls-key FILE      the PEM private key of --tls-cert
  --db FILE|URL       SQLite database file (default vantor-backend.db), or a PostgreSQL
                      connection string (postgresql://... or "host=... dbname=...") that
                      several server processes can share
  --db-pool-size N    PostgreSQL connections of this process (default 16)
  --title FILE        title configuration JSON (default: the shipped title.json)
  --web-root DIR      also serve the files of DIR (the web game) on GET, from the same origin,
                      with the cross-origin isolation headers; NAME.br and NAME.gz beside a
                      file are sent to clients that accept them
  --io-threads N      event-loop threads for the connections (default: one per CPU that
                      this process may use, after its affinity and its cgroup's CPU quota)
  --workers N         threads for the calls that read the database (default: four
                      per usable CPU, at least 8 and at least --db-pool-size on PostgreSQL)
  --hash-threads N    threads for password hashing: logins, registrations (default 4)
  --max-connections N             open connections in all (default 10000)
  --max-connections-per-address N open connections of one client address (default 256)
  --wal-limit MIB     checkpoint the write-ahead log back to empty past this size (default 64)
  --sync-full         fsync every commit, so even a power cut loses no acknowledged write
  --help              show this text
  --version           show the version

The first line on stdout is "listening on http://HOST:PORT" once the server accepts
requests. SIGINT or SIGTERM finishes the requests in flight and exits.
)";

// Prints the reason and then the whole usage text to stderr, so stdout stays free for the
// "listening" line. Being noreturn, it lets the parsers below go on after a failed check without a
// fallback value.
[[noreturn]] void usageError(const std::string& message) {
    std::fprintf(stderr, "vantor-backend: %s\n%s", message.c_str(), kUsage);
    std::exit(2);
}

// Accepts 0, which asks for a free port, unlike parseCount, which starts at 1.
int parsePort(const std::string& text, const char* option) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The empty check is needed because strtol leaves `end` on the terminator for "" and returns
    // 0, which would pass as port 0. For "80x" `end` stops at the x, so trailing text is refused.
    // A number too big for long comes back clamped to its limit and fails the range test.
    if (text.empty() || *end != '\0' || value < 0 || value > 65535)
        usageError(std::string(option) + " wants a number from 0 to 65535");
    return static_cast<int>(value);
}

// `most` must fit in an int, since the result is narrowed after the check; the largest passed here
// is 1000000.
int parseCount(const std::string& text, const char* option, long most) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 1 || value > most)
        usageError(std::string(option) + " wants a number from 1 to " + std::to_string(most));
    return static_cast<int>(value);
}

// Every connection is a file descriptor: take all the kernel allows this process.
void raiseOpenFileLimit() {
    rlimit limit{};
    // Raising the soft limit up to the hard one needs no privilege. If either call fails, the
    // process carries on with the limit it had.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

int main(int argc, char** argv) {
    vantor::backend::BackendServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Captures `i` by reference: taking the value advances the loop too, so the value is not
        // read again as an option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usageError(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("vantor-backend %s\n", vantor::backend::kServerVersion);
            return 0;
        } else if (arg == "--bind") {
            options.bind = value();
        } else if (arg == "--port") {
            options.port = parsePort(value(), "--port");
        } else if (arg == "--tls-cert") {
            options.tlsCertFile = value();
        } else if (arg == "--tls-key") {
            options.tlsKeyFile = value();
        } else if (arg == "--db") {
            options.dbPath = value();
        } else if (arg == "--db-pool-size") {
            options.dbPoolSize = parseCount(value(), "--db-pool-size", 10000);
        } else if (arg == "--title") {
            options.titlePath = value();
        } else if (arg == "--web-root") {
            options.webRoot = value();
        } else if (arg == "--io-threads") {
            options.ioThreads = parseCount(value(), "--io-threads", 1024);
        } else if (arg == "--workers") {
            options.workerThreads = parseCount(value(), "--workers", 4096);
        } else if (arg == "--hash-threads") {
            options.hashThreads = parseCount(value(), "--hash-threads", 256);
        } else if (arg == "--max-connections") {
            options.maxConnections = parseCount(value(), "--max-connections", 1000000);
        } else if (arg == "--max-connections-per-address") {
            options.maxConnectionsPerAddress =
                parseCount(value(), "--max-connections-per-address", 1000000);
        } else if (arg == "--threads") {
            usageError(
                "--threads is gone: connections no longer take a thread each; use --io-threads "
                "for the event loops and --workers for the calls");
        } else if (arg == "--wal-limit") {
            // Converts MiB to bytes: 64 becomes 67108864. The count is widened before the shift
            // because the maximum, 65536, gives 2^36, which overflows a 32-bit int.
            options.walLimitBytes = std::int64_t{parseCount(value(), "--wal-limit", 65536)} << 20;
        } else if (arg == "--sync-full") {
            options.fullSync = true;
        } else {
            usageError("unknown option " + arg);
        }
    }
    // True when exactly one of the two is set; both or neither is fine. Checked after the loop so
    // the options may come in either order.
    if (options.tlsCertFile.empty() != options.tlsKeyFile.empty())
        usageError("--tls-cert and --tls-key go together");

    // Signals are taken by sigwait below, never by a handler in the middle of a request: block
    // them before any worker thread exists so every thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up mid-reply must not end the process.
    std::signal(SIGPIPE, SIG_IGN);

    // Done before the server opens its first socket, so the higher limit already holds for every
    // connection.
    raiseOpenFileLimit();
    try {
        vantor::backend::BackendServer server(options);
        const int port = server.start();
        // Prints the port start() returned, not options.port, which may be 0.
        std::printf("listening on %s://%s:%d\n", options.tlsCertFile.empty() ? "http" : "https",
                    options.bind.c_str(), port);
        // Stdout to a pipe or file is block-buffered, and this thread is about to sleep: without
        // the flush, a program waiting for the line would not see it.
        std::fflush(stdout);
        std::fprintf(stderr, "vantor-backend: %d event loops, %d workers\n", server.ioThreads(),
                     server.workerThreads());
        int signal = 0;
        // A signal that came during start-up stayed pending because of the mask, so it is
        // collected here at once rather than lost.
        sigwait(&stopSignals, &signal);
        std::fprintf(stderr, "vantor-backend: signal %d, finishing requests in flight\n", signal);
        server.stop();
    } catch (const std::exception& e) {
        // By now the server object has been destroyed, as it lives inside the try block.
        std::fprintf(stderr, "vantor-backend: %s\n", e.what());
        return 1;
    }
    return 0;
}
