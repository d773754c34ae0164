// --web-root: the web game's files served beside the calls, from one origin, isolated so the
// page may run threads, in the precompressed form the browser takes.

#include "server/StaticFiles.h"
#include "tests/server/RawConnection.h"
#include "tests/server/TestServer.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vantor::testing {
namespace {

// Creates missing parent folders first, so "fonts/extra.ttf" works in an empty directory. Binary
// mode keeps the bytes exactly as given.
void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A folder like the one the web build writes: a page, its script and module with their
// compressed forms (stand-in bytes: the server sends them as they are), and a nested file.
struct WebFolder {
    // Being a member, the directory exists before the constructor body writes into it and is
    // removed together with this object.
    TempDir dir;
    WebFolder() {
        writeFile(dir.file("index.html"), "<!doctype html><title>Vantor</title>");
        writeFile(dir.file("vantor.js"), "console.log('vantor')");
        writeFile(dir.file("vantor.js.gz"), "GZIP-OF-JS");
        writeFile(dir.file("vantor.js.br"), "BROTLI-OF-JS");
        // The length is passed explicitly because the text begins with a zero byte; without it the
        // string would be empty.
        writeFile(dir.file("vantor.wasm"), std::string("\0asm\1\0\0\0", 8));
        // There is no .br beside this one, so a client that accepts both encodings must be given
        // gzip.
        writeFile(dir.file("vantor.wasm.gz"), "GZIP-OF-WASM");
        writeFile(dir.file("vantor.data"), "DATA");
        writeFile(dir.file("fonts/extra.ttf"), "FONT");
    }
};

TEST(WebRoot, ServesEachFileWithItsTypeTheIsolationHeadersAndTheEncodingAsked) {
    // Declared before the server, so the files outlive it.
    WebFolder folder;
    TestServer server({}, {},
                      [&](backend::BackendServerOptions& o) { o.webRoot = folder.dir.path(); });
    httplib::Client client("127.0.0.1", server.port());
    client.set_decompress(false);

    struct Case {
        const char* path;
        const char* accept;
        const char* type;
        const char* encoding;
        std::string body;
    };
    // The rows cover the choices made per request: a query string is ignored when finding the
    // file, brotli wins over gzip even when listed last, "br;q=0" refuses brotli, and a file
    // without a matching compressed form goes out plain with no Content-Encoding.
    const Case cases[] = {
        {"/", "", "text/html; charset=utf-8", "", "<!doctype html><title>Vantor</title>"},
        {"/index.html?v=2", "gzip", "text/html; charset=utf-8", "",
         "<!doctype html><title>Vantor</title>"},
        {"/vantor.js", "gzip, deflate, br", "text/javascript; charset=utf-8", "br", "BROTLI-OF-JS"},
        {"/vantor.js", "gzip", "text/javascript; charset=utf-8", "gzip", "GZIP-OF-JS"},
        {"/vantor.js", "br;q=0, gzip", "text/javascript; charset=utf-8", "gzip", "GZIP-OF-JS"},
        {"/vantor.js", "", "text/javascript; charset=utf-8", "", "console.log('vantor')"},
        {"/vantor.wasm", "gzip, br", "application/wasm", "gzip", "GZIP-OF-WASM"},
        {"/vantor.wasm", "identity", "application/wasm", "", std::string("\0asm\1\0\0\0", 8)},
        {"/vantor.data", "gzip", "application/octet-stream", "", "DATA"},
        {"/fonts/extra.ttf", "", "font/ttf", "", "FONT"},
    };
    for (const Case& c : cases) {
        httplib::Headers headers;
        if (*c.accept) headers.emplace("Accept-Encoding", c.accept);
        auto reply = client.Get(c.path, headers);
        ASSERT_TRUE(reply) << c.path;
        EXPECT_EQ(reply->status, 200) << c.path;
        EXPECT_EQ(reply->body, c.body) << c.path << " " << c.accept;
        EXPECT_EQ(reply->get_header_value("Content-Type"), c.type) << c.path;
        EXPECT_EQ(reply->get_header_value("Content-Encoding"), c.encoding)
            << c.path << " " << c.accept;
        EXPECT_EQ(reply->get_header_value("Cross-Origin-Opener-Policy"), "same-origin") << c.path;
        EXPECT_EQ(reply->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp")
            << c.path;
        // Expected on every file, including vantor.data, which has only one form.
        EXPECT_EQ(reply->get_header_value("Vary"), "Accept-Encoding") << c.path;
    }

    // A second load with the tag it was given is told nothing changed.
    auto first = client.Get("/vantor.js");
    ASSERT_TRUE(first);
    const std::string etag = first->get_header_value("ETag");
    EXPECT_FALSE(etag.empty());
    auto again = client.Get("/vantor.js", {{"If-None-Match", etag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());

    auto head = client.Head("/vantor.js");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    // HEAD reports the size of the plain script, the 21 characters of console.log('vantor'), since
    // no encoding was asked for.
    EXPECT_EQ(head->get_header_value("Content-Length"), "21");
}

TEST(WebRoot, OnlyTheFolderFilesAreServedAndTheCallsStayCalls) {
    WebFolder folder;
    // The name continues the folder's own path, as /tmp/x-secret.txt does for /tmp/x, so a test of
    // the path that only compared leading characters would let it through.
    writeFile(folder.dir.path() + "-secret.txt", "SECRET");  // beside the folder, not in it
    TestServer server({}, {},
                      [&](backend::BackendServerOptions& o) { o.webRoot = folder.dir.path(); });

    // Sent over a raw socket so the dot segments and escapes reach the server exactly as written.
    // The list also has a directory and a file name with a trailing slash, which must not be
    // served either.
    for (const char* target :
         {"/missing.js", "/../", "/fonts", "/%2e%2e/secret.txt", "/vantor.js/"}) {
        RawConnection raw(server.port());
        ASSERT_TRUE(raw.send(std::string("GET ") + target + " HTTP/1.1\r\nHost: x\r\n\r\n"));
        const std::string got = raw.receive();
        EXPECT_EQ(statusOf(got), 404) << target;
        EXPECT_EQ(got.find("SECRET"), std::string::npos) << target;
    }
    // For a folder /tmp/x this is /tmp/x/../x-secret.txt, an absolute path that does lead to the
    // secret file on disk.
    const std::string escaped = folder.dir.path() + "/../" +
                                std::filesystem::path(folder.dir.path()).filename().string() +
                                "-secret.txt";
    RawConnection raw(server.port());
    ASSERT_TRUE(raw.send("GET " + escaped + " HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_EQ(statusOf(raw.receive()), 404);
    // It lies outside the temporary directory, so TempDir does not remove it.
    std::filesystem::remove(folder.dir.path() + "-secret.txt");

    // The backend's own routes answer as before beside the files.
    EXPECT_FALSE(server.registerPlayer("webroot").ticket.empty());
    httplib::Client client("127.0.0.1", server.port());
    auto time = client.Get("/time");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->status, 200);
    // A path that GET would serve is still unknown to POST.
    auto post = client.Post("/index.html", "{}", "application/json");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 404);
}

TEST(WebRoot, AServerWithoutTheOptionServesNoFiles) {
    TestServer server;
    httplib::Client client("127.0.0.1", server.port());
    auto reply = client.Get("/index.html");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 404);
    // The isolation headers belong to the option too: a server without a web root does not send
    // this one.
    EXPECT_TRUE(reply->get_header_value("Cross-Origin-Opener-Policy").empty());
}

TEST(WebRoot, AFolderThatIsMissingOrTooBigStopsTheStart) {
    TempDir dir;
    EXPECT_THROW(backend::StaticFiles(dir.file("absent")), std::runtime_error);
    // The <= writes one file more than the limit: with the 1000 named in the message, f0.txt to
    // f1000.txt make 1001.
    for (std::size_t i = 0; i <= backend::StaticFiles::kMaxFiles; ++i)
        writeFile(dir.file("f" + std::to_string(i) + ".txt"), "x");
    // Caught by hand instead of with EXPECT_THROW so the message can be checked as well.
    try {
        backend::StaticFiles files(dir.path());
        FAIL() << "a folder of " << files.size() << " files was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("more than 1000 files"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace vantor::testing
