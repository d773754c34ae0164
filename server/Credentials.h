#pragma once
// Secrets and identifiers: Argon2id password hashes, session tickets and ids drawn from the
// operating system's cryptographic random source (libsodium).

#include "server/TitleConfig.h"

#include <cstdint>
#include <string>

namespace vantor::backend {

// Calls sodium_init once; throws when libsodium cannot start.
void initCrypto();

// Each Argon2id run takes its full memory cost and its time on the calling thread: the server
// runs them only on its few hashing threads (BackendServerOptions::hashThreads), which bound
// both.
//
// "$argon2id$..." text with its own salt and cost, safe to store.
std::string hashPassword(const std::string& password, const PasswordHashConfig& cost);
bool verifyPassword(const std::string& password, const std::string& storedHash);

// Upper-case hex of `bytes` random bytes.
std::string randomHex(std::size_t bytes);

// 32 random bits: a game's seed.
std::uint32_t randomUint32();

// A new ticket for a player: the player id, a dash and 256 random bits.
std::string newSessionTicket(const std::string& playerId);

// What the store keeps instead of the ticket, so a copy of the database grants no session.
std::string sessionTicketDigest(const std::string& ticket);

// A 256-bit digest of `text` as hex (BLAKE2b): tells two texts apart without keeping them.
std::string digestHex(const std::string& text);

}  // namespace vantor::backend
