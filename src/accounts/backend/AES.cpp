/*
 * Turns an encrypted reply into text: the marker is removed, the Base64 decoded, and the bytes
 * decrypted with a key hashed from keyStr and the vector from the settings. TryDecrypt does the
 * work and reports failure as nullopt.
 */
#include "accounts/backend/AES.h"

#include "accounts/backend/kx_SignwellDataBase.h"
#include "platform/core/Log.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Hash.h"
#include "platform/data/Base64.h"

namespace Vantor {

engine::Bytes AES::IV() {
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    if (settings) {
        std::optional<engine::Bytes> iv = engine::Base64Decode(settings->ReplyIV);
        if (iv && iv->size() == 16) return *iv;
        engine::Debug::LogWarning("The account settings' ReplyIV is not 16 bytes of Base64; zeros are used.");
    }
    return engine::Bytes(16, 0);
}

std::optional<std::string> AES::TryDecrypt(const std::string& cipherText, const std::string& keyStr) {
    std::string base64 = cipherText;
    // The search restarts at the beginning after each removal, so a marker formed by the joined
    // ends goes too: "encencryptrypt" becomes "encrypt", then "".
    for (std::size_t at = base64.find("encrypt"); at != std::string::npos; at = base64.find("encrypt"))
        base64.erase(at, 7);
    std::optional<engine::Bytes> data = engine::Base64Decode(base64);
    if (!data) return std::nullopt;
    // SHA-256 gives 32 bytes, the AES-256 key size, whatever the length of keyStr.
    const engine::Bytes key = engine::Sha256(keyStr);
    engine::CryptoResult plain = engine::AesCbcDecrypt(key, IV(), *data);
    if (!plain) return std::nullopt;
    std::string text(plain.data.begin(), plain.data.end());
    for (char& c : text)
        if (static_cast<unsigned char>(c) > 0x7F) c = '?';
    return text;
}

std::string AES::Decrypt(const std::string& cipherText, const std::string& keyStr) {
    return TryDecrypt(cipherText, keyStr).value_or(std::string());
}

}  // namespace Vantor
