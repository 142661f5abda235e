#pragma once
// RSA private keys: generated here or read from PEM ("PRIVATE KEY" or "RSA
// PRIVATE KEY"), written as PEM, their public half as a public key and in the
// XML form <RSAKeyValue><Modulus>..</Modulus><Exponent>..</Exponent></RSAKeyValue>,
// and PKCS#1 v1.5 decryption.

#include <memory>
#include <string>
#include <string_view>

#include "platform/crypto/CryptoResult.h"
#include "platform/crypto/Rsa.h"

struct evp_pkey_st;

namespace engine {

struct RsaPrivateKeyResult;

class RsaPrivateKey {
public:
    RsaPrivateKey() = default;  // no key: Decrypt fails

    // A new key of `bits` bits (at least 1024) with exponent 65537.
    static RsaPrivateKeyResult Generate(int bits = 2048);
    static RsaPrivateKeyResult FromPem(std::string_view pem);

    bool valid() const { return key_ != nullptr; }
    int bits() const;

    // PKCS#8 "-----BEGIN PRIVATE KEY-----" text ("" without a key).
    std::string ToPem() const;
    RsaPublicKey PublicKey() const;
    // Modulus and exponent in Base64, the form RsaPublicKey::FromXml reads ("" without a key).
    std::string PublicKeyXml() const;

    // Fails on a ciphertext that is not one block of the key or whose padding is wrong.
    CryptoResult Decrypt(ByteView ciphertext) const;

private:
    explicit RsaPrivateKey(std::shared_ptr<evp_pkey_st> key) : key_(std::move(key)) {}
    friend struct RsaPrivateKeyAccess;
    std::shared_ptr<evp_pkey_st> key_;
};

struct RsaPrivateKeyResult {
    bool ok = false;
    RsaPrivateKey key;
    std::string error;
    explicit operator bool() const { return ok; }
};

}  // namespace engine
