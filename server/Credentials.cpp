/*
 * Wraps libsodium for password hashing, random ids and digests; bytes that leave as text pass
 * through toHex. initCrypto has to succeed before the other functions are used. Tickets are made
 * by newSessionTicket and compared through sessionTicketDigest.
 */
#include "server/Credentials.h"

#include <sodium.h>

#include <stdexcept>

namespace vantor::backend {

namespace {

// High half first: the byte 0xAF becomes "AF", so the text is twice as long as the data.
std::string toHex(const unsigned char* data, std::size_t size) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        out[2 * i] = digits[data[i] >> 4];
        out[2 * i + 1] = digits[data[i] & 15];
    }
    return out;
}

}  // namespace

void initCrypto() {
    // sodium_init returns 1 when it ran before, so only a negative result is a failure and a
    // repeated call does no harm.
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to initialise");
}

std::string hashPassword(const std::string& password, const PasswordHashConfig& cost) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost.opsLimit,
                              static_cast<std::size_t>(cost.memLimitBytes),
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

// Salt and cost are read from storedHash itself, so hashes made under another PasswordHashConfig
// still verify.
bool verifyPassword(const std::string& password, const std::string& storedHash) {
    return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

std::string randomHex(std::size_t bytes) {
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    return toHex(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
}

std::uint32_t randomUint32() {
    return randombytes_random();
}

std::string newSessionTicket(const std::string& playerId) {
    return playerId + "-" + randomHex(32);
}

std::string sessionTicketDigest(const std::string& ticket) {
    return digestHex(ticket);
}

// Unkeyed, so equal texts give equal digests across restarts.
std::string digestHex(const std::string& text) {
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size(), nullptr, 0);
    return toHex(digest, sizeof digest);
}

}  // namespace vantor::backend
