#include "server/TlsContext.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vantor::backend {

namespace {

namespace ssl = boost::asio::ssl;

// A certificate chain is a few KiB; anything near this is not one.
constexpr off_t kMaxPemBytes = 1 << 20;

[[noreturn]] void fail(const char* what, const std::string& path, const std::string& why) {
    throw std::runtime_error(std::string("cannot load TLS ") + what + " " + path + ": " + why);
}

// Opened without blocking and checked before a byte is read, so a FIFO or a device never
// holds up the start (a blocked open would not even see SIGTERM).
std::string readPem(const char* what, const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) fail(what, path, std::strerror(errno));
    struct stat info {};
    std::string why;
    if (::fstat(fd, &info) != 0)
        why = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        why = "is not a regular file";
    else if (info.st_size > kMaxPemBytes)
        why = "is over 1 MiB";
    std::string content;
    char buffer[8192];
    while (why.empty()) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) why = std::strerror(errno);
        if (got <= 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
        if (content.size() > static_cast<std::size_t>(kMaxPemBytes)) why = "is over 1 MiB";
    }
    ::close(fd);
    if (!why.empty()) fail(what, path, why);
    return content;
}

}  // namespace

std::unique_ptr<ssl::context> makeTlsContext(const std::string& certFile,
                                             const std::string& keyFile) {
    auto context = std::make_unique<ssl::context>(ssl::context::tls_server);
    context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                         ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                         ssl::context::no_tlsv1_1 | ssl::context::no_compression);
    // The server's order of suites wins, so a client cannot steer it to the weaker ones.
    SSL_CTX_set_options(context->native_handle(), SSL_OP_CIPHER_SERVER_PREFERENCE);
    if (SSL_CTX_set_cipher_list(context->native_handle(), kTls12Ciphers) != 1)
        throw std::runtime_error("the TLS library knows none of the server's cipher suites");

    const std::string cert = readPem("certificate", certFile);
    const std::string key = readPem("key", keyFile);
    boost::system::error_code ec;
    context->use_certificate_chain(boost::asio::buffer(cert), ec);
    if (ec) fail("certificate", certFile, ec.message());
    context->use_private_key(boost::asio::buffer(key), ssl::context::pem, ec);
    if (ec) fail("key", keyFile, ec.message());
    if (SSL_CTX_check_private_key(context->native_handle()) != 1)
        fail("key", keyFile, "does not belong to the certificate " + certFile);
    return context;
}

}  // namespace vantor::backend
