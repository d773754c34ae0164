/*
 * Encrypts and decrypts with AES-128 in CBC mode in plain C++, without a crypto library. The
 * public functions check key and IV, expand the key into eleven round keys and chain 16-byte
 * blocks, so each block depends on the one before. Both decryption functions share decryptBlocks()
 * and differ only in whether they check and remove the padding. A key or IV of the wrong size
 * throws, while ciphertext that cannot be decoded gives nullopt. The only shared data are constant
 * tables.
 */
#include "engine/PortableCrypto.h"

#include <array>
#include <cstdint>
#include <stdexcept>

namespace vantor::portable {
namespace {

constexpr std::size_t kBlock = 16;
using Block = std::array<std::uint8_t, kBlock>;
using RoundKeys = std::array<Block, 11>;

// Multiplication by x in GF(2^8) modulo the AES polynomial.
constexpr std::uint8_t times2(std::uint8_t a) {
    // When the top bit is shifted out, 0x1b folds it back into eight bits: 0x57 becomes 0xae, and
    // 0x80 becomes 0x1b.
    return static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0));
}
constexpr std::uint8_t multiply(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    // Adds, by XOR, a doubled once for each bit position set in b: 0x57 times 3 is 0x57 ^ 0xae =
    // 0xf9.
    for (; b; b >>= 1, a = times2(a))
        if (b & 1) product ^= a;
    return product;
}

// The S-box from its definition (inverse in GF(2^8), then the affine map), at compile time.
// Inverses come from the powers of the generator 3: x = 3^i has the inverse 3^(255 - i).
struct Boxes {
    std::array<std::uint8_t, 256> forward{}, inverse{};
    constexpr Boxes() {
        std::array<std::uint8_t, 256> power{}, logarithm{};
        std::uint8_t p = 1;
        // The 255 powers reach each nonzero byte exactly once, so logarithm is complete except for
        // 0, which has none.
        for (int i = 0; i < 255; ++i) {
            power[i] = p;
            logarithm[p] = static_cast<std::uint8_t>(i);
            p = static_cast<std::uint8_t>(p ^ times2(p));
        }
        for (int x = 0; x < 256; ++x) {
            // Zero has no inverse and is mapped to itself. The remainder matters for x = 1: its
            // logarithm is 0, and index 255 must become 0 to give 1.
            const std::uint8_t inv = x ? power[(255 - logarithm[x]) % 255] : 0;
            std::uint8_t s = inv;
            // XORs in the inverse rotated left by 1 to 4 bits. For x = 1 this gives 0x1f, and with
            // 0x63 the entry is 0x7c.
            for (int r = 1; r < 5; ++r)
                s ^= static_cast<std::uint8_t>((inv << r) | (inv >> (8 - r)));
            s ^= 0x63;
            forward[x] = s;
            inverse[s] = static_cast<std::uint8_t>(x);
        }
    }
};
constexpr Boxes kBoxes;

// Reads 16 bytes of key without checking, so callers run requireBlockSized() first. The 176 bytes
// are eleven round keys of 16.
RoundKeys expandKey(std::string_view key) {
    RoundKeys keys{};
    std::array<std::uint8_t, 176> w{};
    for (std::size_t i = 0; i < 16; ++i)
        w[i] = static_cast<std::uint8_t>(key[i]);
    std::uint8_t rcon = 1;
    for (std::size_t i = 16; i < 176; i += 4) {
        std::uint8_t t[4] = {w[i - 4], w[i - 3], w[i - 2], w[i - 1]};
        // The first word of each round key also gets a one-byte rotation, the S-box and the round
        // constant. The old t[0] is saved because it is overwritten before t[3] needs it.
        if (i % 16 == 0) {
            const std::uint8_t first = t[0];
            t[0] = static_cast<std::uint8_t>(kBoxes.forward[t[1]] ^ rcon);
            t[1] = kBoxes.forward[t[2]];
            t[2] = kBoxes.forward[t[3]];
            t[3] = kBoxes.forward[first];
            // The constant doubles in the field, so after 0x80 come 0x1b and 0x36 for the last two
            // round keys.
            rcon = times2(rcon);
        }
        for (std::size_t j = 0; j < 4; ++j)
            w[i + j] = w[i + j - 16] ^ t[j];
    }
    for (std::size_t r = 0; r < 11; ++r)
        for (std::size_t j = 0; j < 16; ++j)
            keys[r][j] = w[r * 16 + j];
    return keys;
}

void addKey(Block& s, const Block& k) {
    for (std::size_t i = 0; i < kBlock; ++i)
        s[i] ^= k[i];
}

// The state is column-major: byte 4c + r is row r of column c.
void shiftRows(Block& s, bool inverse) {
    // Reads come from a copy, since a row shifted in place would overwrite bytes still to be
    // moved.
    Block t = s;
    for (std::size_t r = 1; r < 4; ++r)
        for (std::size_t c = 0; c < 4; ++c) {
            // Adding 4 keeps the unsigned value from wrapping: for c = 0 and r = 1 the inverse
            // takes column 3.
            const std::size_t from = inverse ? (c + 4 - r) % 4 : (c + r) % 4;
            s[4 * c + r] = t[4 * from + r];
        }
}

void mixColumns(Block& s, bool inverse) {
    // One row of the matrix is enough, as the others are its rotations, which the (r + k) % 4
    // indices below produce. The inverse set undoes the forward one.
    const std::uint8_t m[4] = {
        static_cast<std::uint8_t>(inverse ? 14 : 2), static_cast<std::uint8_t>(inverse ? 11 : 3),
        static_cast<std::uint8_t>(inverse ? 13 : 1), static_cast<std::uint8_t>(inverse ? 9 : 1)};
    for (std::size_t c = 0; c < 4; ++c) {
        std::uint8_t col[4] = {s[4 * c], s[4 * c + 1], s[4 * c + 2], s[4 * c + 3]};
        for (std::size_t r = 0; r < 4; ++r)
            s[4 * c + r] = multiply(col[r], m[0]) ^ multiply(col[(r + 1) % 4], m[1]) ^
                           multiply(col[(r + 2) % 4], m[2]) ^ multiply(col[(r + 3) % 4], m[3]);
    }
}

void encryptBlock(Block& s, const RoundKeys& keys) {
    addKey(s, keys[0]);
    for (std::size_t round = 1; round <= 10; ++round) {
        for (auto& b : s)
            b = kBoxes.forward[b];
        shiftRows(s, false);
        // AES leaves the column mix out of the last round; decryptBlock() skips it for round 1 to
        // match.
        if (round != 10) mixColumns(s, false);
        addKey(s, keys[round]);
    }
}

void decryptBlock(Block& s, const RoundKeys& keys) {
    addKey(s, keys[10]);
    // Undoes the rounds from last to first, each step in reverse order. The unsigned counter stops
    // at 0 and is not decremented past it.
    for (std::size_t round = 10; round >= 1; --round) {
        shiftRows(s, true);
        for (auto& b : s)
            b = kBoxes.inverse[b];
        addKey(s, keys[round - 1]);
        if (round != 1) mixColumns(s, true);
    }
}

void requireBlockSized(std::string_view value, const char* what) {
    if (value.size() != kBlock)
        throw std::invalid_argument(std::string("AES-128: the ") + what + " must be 16 bytes");
}

Block blockAt(std::string_view text, std::size_t at) {
    Block b{};
    for (std::size_t i = 0; i < kBlock; ++i)
        b[i] = static_cast<std::uint8_t>(text[at + i]);
    return b;
}

std::optional<std::string> decryptBlocks(std::string_view cipher, std::string_view key,
                                         std::string_view iv) {
    requireBlockSized(key, "key");
    requireBlockSized(iv, "IV");
    // Besides refusing partial blocks, this guarantees at least 16 bytes of output, which the
    // padding check relies on.
    if (cipher.empty() || cipher.size() % kBlock != 0) return std::nullopt;
    const RoundKeys keys = expandKey(key);
    std::string plain(cipher.size(), '\0');
    Block previous = blockAt(iv, 0);
    for (std::size_t at = 0; at < cipher.size(); at += kBlock) {
        const Block c = blockAt(cipher, at);
        Block s = c;
        decryptBlock(s, keys);
        for (std::size_t i = 0; i < kBlock; ++i)
            plain[at + i] = static_cast<char>(s[i] ^ previous[i]);
        // The next block is XORed with this ciphertext, not with its decrypted form, hence the
        // separate copy in s.
        previous = c;
    }
    return plain;
}

}  // namespace

std::string aes128CbcEncrypt(std::string_view plain, std::string_view key16,
                             std::string_view iv16) {
    requireBlockSized(key16, "key");
    requireBlockSized(iv16, "IV");
    const RoundKeys keys = expandKey(key16);
    // Between 1 and 16 bytes, each holding the count: 20 bytes of text get 12, and 16 get a whole
    // extra block, so there is always padding to remove.
    const std::size_t pad = kBlock - plain.size() % kBlock;
    std::string padded(plain);
    padded.append(pad, static_cast<char>(pad));
    std::string cipher(padded.size(), '\0');
    // Holds the previous ciphertext block, at first the IV; the text is XORed into it and
    // encrypted in place, giving both the output and the next link.
    Block chain = blockAt(iv16, 0);
    for (std::size_t at = 0; at < padded.size(); at += kBlock) {
        for (std::size_t i = 0; i < kBlock; ++i)
            chain[i] ^= static_cast<std::uint8_t>(padded[at + i]);
        encryptBlock(chain, keys);
        for (std::size_t i = 0; i < kBlock; ++i)
            cipher[at + i] = static_cast<char>(chain[i]);
    }
    return cipher;
}

std::optional<std::string> aes128CbcDecrypt(std::string_view cipher, std::string_view key16,
                                            std::string_view iv16) {
    auto plain = decryptBlocks(cipher, key16, iv16);
    if (!plain) return std::nullopt;
    // Cast to unsigned first, since a char of 0x80 or more may be negative and would turn into a
    // huge size.
    const std::size_t pad = static_cast<std::uint8_t>(plain->back());
    // The upper bound also keeps size() - pad below from wrapping.
    if (pad == 0 || pad > kBlock) return std::nullopt;
    // All the padding must agree: a last byte of 3 requires the last three bytes to be 3.
    for (std::size_t i = plain->size() - pad; i < plain->size(); ++i)
        if (static_cast<std::uint8_t>((*plain)[i]) != pad) return std::nullopt;
    plain->resize(plain->size() - pad);
    return plain;
}

// The result is as long as the ciphertext, with any padding bytes still at its end.
std::optional<std::string> aes128CbcDecryptUnpadded(std::string_view cipher, std::string_view key16,
                                                    std::string_view iv16) {
    return decryptBlocks(cipher, key16, iv16);
}

}  // namespace vantor::portable
