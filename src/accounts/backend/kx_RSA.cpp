/*
 * Turns one form value into Base64 of its RSA ciphertext, stopping with a logged error and an
 * empty string at the first step that fails.
 */
#include "accounts/backend/kx_RSA.h"

#include "platform/core/Log.h"
#include "platform/crypto/Rsa.h"
#include "platform/data/Base64.h"

namespace Vantor {

std::string kx_RSA::Encrypter(const std::string& data, const std::string& publicKey) {
    if (publicKey.size() < 100) {
        engine::Debug::LogError("RSA key is null or not valid.");
        return {};
    }
    engine::RsaKeyResult key = engine::RsaPublicKey::FromXml(publicKey);
    if (!key) {
        engine::Debug::LogError("XML error: " + key.error + " key: " + publicKey);
        return {};
    }
    // This padding contains random bytes, so equal values give different ciphertexts.
    engine::CryptoResult encrypted = key.key.Encrypt(data, engine::RsaPadding::Pkcs1);
    if (!encrypted) {
        engine::Debug::LogError("RSA encryption failed: " + encrypted.error);
        return {};
    }
    return engine::Base64Encode(encrypted.data);
}

}  // namespace Vantor
