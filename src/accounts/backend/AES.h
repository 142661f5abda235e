#pragma once
// Decryption of the backend's encrypted replies: "encrypt" + Base64 of
// AES-256-CBC (PKCS#7) with the key SHA-256(request id text) and the
// deployment's initialisation vector (the settings' ReplyIV).

#include <optional>
#include <string>

#include "platform/data/Bytes.h"

namespace Vantor {

class AES {
public:
    // The 16-byte initialisation vector shared with the server; zeros when the setting is unusable.
    static engine::Bytes IV();
    // The plaintext (read as ASCII), or "" when the text cannot be decoded or decrypted.
    static std::string Decrypt(const std::string& cipherText, const std::string& keyStr);
    static std::optional<std::string> TryDecrypt(const std::string& cipherText, const std::string& keyStr);
};

}  // namespace Vantor
