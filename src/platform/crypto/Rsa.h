#pragma once
// RSA public keys and public-key encryption (PKCS#1 v1.5 or OAEP with SHA-1
// and MGF1-SHA-1). A key comes from PEM text ("PUBLIC KEY" or "RSA PUBLIC
// KEY"), from its modulus and exponent as big-endian bytes or Base64, or from
// the XML form
//   <RSAKeyValue><Modulus>base64</Modulus><Exponent>base64</Exponent></RSAKeyValue>
// (other elements of a full key, such as <P> or <D>, are ignored).

#include <memory>
#include <string>
#include <string_view>

#include "platform/crypto/CryptoResult.h"

struct evp_pkey_st;

namespace engine {

enum class RsaPadding { Pkcs1, OaepSha1 };

struct RsaKeyResult;

class RsaPublicKey {
public:
    RsaPublicKey() = default;  // no key: Encrypt fails

    static RsaKeyResult FromPem(std::string_view pem);
    static RsaKeyResult FromModulusExponent(ByteView modulus, ByteView exponent);
    static RsaKeyResult FromBase64ModulusExponent(std::string_view modulus, std::string_view exponent);
    static RsaKeyResult FromXml(std::string_view xml);

    bool valid() const { return key_ != nullptr; }
    int bits() const;  // modulus size, 0 without a key

    // Fails when the data is longer than the key allows (size - 11 bytes for
    // PKCS#1 v1.5, size - 42 for OAEP SHA-1).
    CryptoResult Encrypt(ByteView data, RsaPadding padding = RsaPadding::Pkcs1) const;
    CryptoResult Encrypt(std::string_view data, RsaPadding padding = RsaPadding::Pkcs1) const {
        return Encrypt(AsBytes(data), padding);
    }

    // The key as "-----BEGIN PUBLIC KEY-----" PEM text ("" without a key).
    std::string ToPem() const;

private:
    explicit RsaPublicKey(std::shared_ptr<evp_pkey_st> key) : key_(std::move(key)) {}
    friend struct RsaKeyAccess;
    std::shared_ptr<evp_pkey_st> key_;
};

struct RsaKeyResult {
    bool ok = false;
    RsaPublicKey key;
    std::string error;
    explicit operator bool() const { return ok; }
};

}  // namespace engine
