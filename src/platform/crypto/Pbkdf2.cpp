/*
 * Checks the arguments, then lets OpenSSL derive the key in one call; refused arguments and
 * OpenSSL failures both return empty bytes.
 */
#include "platform/crypto/Pbkdf2.h"

#include <limits>

#include <openssl/err.h>
#include <openssl/evp.h>

namespace engine {

Bytes Pbkdf2(ByteView password, ByteView salt, int iterations, std::size_t length, Pbkdf2Hash hash) {
    // The upper bound keeps the later cast of length to int exact.
    if (iterations < 1 || length == 0 || length > static_cast<std::size_t>(std::numeric_limits<int>::max())) return {};
    Bytes out(length);
    // The hash affects cost: 32 bytes at 1000 iterations take one SHA-256 block, but two 20-byte
    // SHA-1 blocks and so twice the rounds.
    const EVP_MD* md = hash == Pbkdf2Hash::Sha256 ? EVP_sha256() : EVP_sha1();
    static const char kEmpty = 0;
    const char* pass = password.empty() ? &kEmpty : reinterpret_cast<const char*>(password.data());
    static const unsigned char kNoSalt = 0;
    const unsigned char* saltData = salt.empty() ? &kNoSalt : salt.data();
    if (PKCS5_PBKDF2_HMAC(pass, static_cast<int>(password.size()), saltData, static_cast<int>(salt.size()), iterations,
                          md, static_cast<int>(length), out.data()) != 1) {
        ERR_clear_error();
        return {};
    }
    return out;
}

}  // namespace engine
