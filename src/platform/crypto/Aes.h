#pragma once
// AES in CBC mode with PKCS#7 padding. The key size picks AES-128, -192 or
// -256 (16, 24 or 32 bytes); the initialisation vector is 16 bytes. A wrong
// key or IV size, a ciphertext that is not whole blocks, or bad padding after
// decryption give a failed result.

#include <string_view>

#include "platform/crypto/CryptoResult.h"

namespace engine {

CryptoResult AesCbcEncrypt(ByteView key, ByteView iv, ByteView plaintext);
CryptoResult AesCbcDecrypt(ByteView key, ByteView iv, ByteView ciphertext);
inline CryptoResult AesCbcEncrypt(ByteView key, ByteView iv, std::string_view plaintext) {
    return AesCbcEncrypt(key, iv, AsBytes(plaintext));
}

}  // namespace engine
