// engine/Crypto.h on OpenSSL's libcrypto (EVP).

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "engine/Crypto.h"

namespace vantor {
namespace {

// One AES block in bytes. AES-128 keys and CBC vectors have the same length, so this one constant
// serves the argument checks, the output buffer and the length tests before decryption.
constexpr int kBlock = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The pointer borrows the view's storage and carries no terminating NUL, so callers pass the size
// next to it.
const unsigned char* bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// EVP takes the key and the vector as bare pointers and reads 16 bytes from each, so a shorter
// value would be read past its end. A wrong size is a caller's mistake and throws, unlike bad
// input data, which gives nullopt.
void requireBlockSized(std::string_view value, const char* what) {
    if (value.size() != kBlock) {
        throw std::invalid_argument(std::string("AES-128: the ") + what + " must be 16 bytes");
    }
}

// One pass of EVP over the input; nullopt when the final block is refused (bad padding).
std::optional<std::string> runCipher(std::string_view input, std::string_view key,
                                     std::string_view iv, bool encrypt, bool padded = true) {
    requireBlockSized(key, "key");
    requireBlockSized(iv, "initialisation vector");
    // EVP lengths are int; a save file is a few kilobytes, but refuse rather than truncate.
    if (input.size() > static_cast<size_t>(INT32_MAX - kBlock)) return std::nullopt;
    // Owned by the pointer, so each later return or throw frees the context.
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) throw std::bad_alloc();
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, bytes(key), bytes(iv),
                          encrypt ? 1 : 0) != 1) {
        throw std::runtime_error("AES-128: cipher set-up failed");
    }
    // Without padding the final step strips nothing, and decryption returns all the blocks whole.
    if (!padded) EVP_CIPHER_CTX_set_padding(context.get(), 0);
    // Padding adds 1 to 16 bytes when encrypting: 5 bytes become 16, and 16 become 32. One spare
    // block therefore covers the largest result, and the resize below cuts off the rest.
    std::string output(input.size() + kBlock, '\0');
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int written = 0;
    if (EVP_CipherUpdate(context.get(), out, &written, bytes(input),
                         static_cast<int>(input.size())) != 1) {
        return std::nullopt;
    }
    int last = 0;
    // The final step writes directly behind what the update wrote. A padded decryption holds back
    // its last block until here, so wrong padding shows up only now.
    if (EVP_CipherFinal_ex(context.get(), out + written, &last) != 1) return std::nullopt;
    output.resize(static_cast<size_t>(written + last));
    return output;
}

bool isBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

}  // namespace

// Key and vector must be 16 bytes each. The result has at least one block even for empty text,
// because padding is added to each input.
std::string aes128CbcEncrypt(std::string_view plain, std::string_view key16,
                             std::string_view iv16) {
    auto cipher = runCipher(plain, key16, iv16, true);
    if (!cipher) throw std::runtime_error("AES-128: encryption failed");
    return *cipher;
}

std::optional<std::string> aes128CbcDecrypt(std::string_view cipher, std::string_view key16,
                                            std::string_view iv16) {
    // Padded ciphertext is one or more whole blocks, so other lengths are refused before the key
    // is looked at.
    if (cipher.empty() || cipher.size() % kBlock != 0) return std::nullopt;
    return runCipher(cipher, key16, iv16, false);
}

std::optional<std::string> aes128CbcDecryptUnpadded(std::string_view cipher, std::string_view key16,
                                                    std::string_view iv16) {
    // With padding off there is no padding check, so a wrong key gives meaningless bytes here
    // instead of nullopt.
    if (cipher.empty() || cipher.size() % kBlock != 0) return std::nullopt;
    return runCipher(cipher, key16, iv16, false, false);
}

std::string base64Encode(std::string_view input) {
    if (input.empty()) return std::string();
    // EVP_EncodeBlock writes one line with no breaks, plus a terminating NUL we drop.
    std::string buffer(4 * ((input.size() + 2) / 3) + 1, '\0');
    // For 5 input bytes the buffer holds 4 * ((5 + 2) / 3) + 1 = 9 characters: 8 letters and the
    // NUL. The returned length leaves the NUL out.
    int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(buffer.data()), bytes(input),
                                 static_cast<int>(input.size()));
    buffer.resize(static_cast<size_t>(length));
    return buffer;
}

// Strict decoding: line breaks, spaces and missing padding all give nullopt, while empty text
// decodes to an empty string.
std::optional<std::string> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    // Text that is not empty has at least 4 characters after the check above, so looking at the
    // last but one is within bounds.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    // '=' is no letter, so it passes only in the one or two places counted as padding; "A==="
    // fails at its second character.
    for (size_t i = 0; i < text.size() - padding; ++i) {
        if (!isBase64Letter(text[i])) return std::nullopt;
    }
    if (text.empty()) return std::string();
    // EVP_DecodeBlock would skip surrounding whitespace; the checks above already refused it.
    std::string output(text.size() / 4 * 3, '\0');
    // "TQ==" decodes to 3 bytes, of which the 2 for padding are cut below, leaving 1.
    int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(output.data()), bytes(text),
                                 static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    // It counts the padding as zero bytes; drop them.
    output.resize(static_cast<size_t>(length) - padding);
    return output;
}

}  // namespace vantor

namespace vantor {

// Throws when the generator fails, so a caller never goes on with the zero bytes the string starts
// with. A count of 0 gives an empty string without asking the generator.
std::string secureRandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (count > 0 &&
        RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("no cryptographic random bytes available");
    }
    return bytes;
}

}  // namespace vantor
