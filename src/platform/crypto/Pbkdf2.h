#pragma once
// PBKDF2 (RFC 8018 / RFC 2898) key derivation with HMAC-SHA1 or HMAC-SHA256.

#include <cstddef>
#include <string_view>

#include "platform/data/Bytes.h"

namespace engine {

enum class Pbkdf2Hash { Sha1, Sha256 };

// `length` bytes of key material; empty when iterations < 1 or length is 0.
Bytes Pbkdf2(ByteView password, ByteView salt, int iterations, std::size_t length, Pbkdf2Hash hash = Pbkdf2Hash::Sha1);
inline Bytes Pbkdf2(std::string_view password, ByteView salt, int iterations, std::size_t length,
                    Pbkdf2Hash hash = Pbkdf2Hash::Sha1) {
    return Pbkdf2(AsBytes(password), salt, iterations, length, hash);
}

inline Bytes Pbkdf2(std::string_view password, std::string_view salt, int iterations, std::size_t length,
                    Pbkdf2Hash hash = Pbkdf2Hash::Sha1) {
    return Pbkdf2(AsBytes(password), AsBytes(salt), iterations, length, hash);
}

}  // namespace engine
