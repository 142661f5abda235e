/*
 * Computes one-shot digests and HMAC through OpenSSL. A failure inside OpenSSL yields empty bytes,
 * which the hex forms pass on to HexEncode.
 */
#include "platform/crypto/Hash.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "platform/data/Hex.h"

namespace engine {
namespace {

// The buffer is sized from the algorithm, so one helper serves them all: 16 bytes for MD5, 20 for
// SHA-1 and 32 for SHA-256.
Bytes Digest(ByteView data, const EVP_MD* md) {
    Bytes out(static_cast<std::size_t>(EVP_MD_get_size(md)));
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &length, md, nullptr) != 1) return {};
    out.resize(length);
    return out;
}

}  // namespace

Bytes Md5(ByteView data) { return Digest(data, EVP_md5()); }
Bytes Sha1(ByteView data) { return Digest(data, EVP_sha1()); }
Bytes Sha256(ByteView data) { return Digest(data, EVP_sha256()); }

Bytes HmacSha256(ByteView key, ByteView data) {
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    // An empty view may carry a null pointer, so HMAC gets the address of a real byte with length
    // 0.
    static const std::uint8_t kEmpty = 0;
    const void* keyData = key.empty() ? &kEmpty : static_cast<const void*>(key.data());
    if (!HMAC(EVP_sha256(), keyData, static_cast<int>(key.size()), data.data(), data.size(), out.data(), &length))
        return {};
    // The buffer starts at OpenSSL's largest digest size and shrinks to the 32 bytes written.
    out.resize(length);
    return out;
}

std::string Md5Hex(ByteView data) { return HexEncode(Md5(data)); }
std::string Sha256Hex(ByteView data) { return HexEncode(Sha256(data)); }
std::string HmacSha256Hex(ByteView key, ByteView data) { return HexEncode(HmacSha256(key, data)); }

}  // namespace engine
