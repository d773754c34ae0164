#pragma once
// The server's TLS setup: TLS 1.2 and later, forward-secret AEAD suites only on 1.2 (1.3 has
// only such suites), and the certificate and key read from regular files of a bounded size.

#include <boost/asio/ssl/context.hpp>

#include <memory>
#include <string>

namespace vantor::backend {

// The TLS 1.2 suites offered: ECDHE key exchange with AES-GCM or ChaCha20-Poly1305. Static-RSA
// key exchange (AES128-SHA and the like) has no forward secrecy, and CBC suites are the ones
// the padding-oracle attacks went after.
inline constexpr const char* kTls12Ciphers =
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
    "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
    "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";

// Throws std::runtime_error naming the file and the reason: not there, not a regular file (a
// FIFO would block the start), over 1 MiB, or not a PEM certificate chain / key that match.
std::unique_ptr<boost::asio::ssl::context> makeTlsContext(const std::string& certFile,
                                                          const std::string& keyFile);

}  // namespace vantor::backend
