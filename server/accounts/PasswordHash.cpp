/*
 * Derives a PBKDF2 key from a password and checks a password against a stored one. The stored text
 * carries its own iteration count and salt, so verifying needs no settings, and hashes made with
 * different counts can live side by side.
 */
#include "server/accounts/PasswordHash.h"

#include <vector>

#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/SecureBytes.h"
#include "platform/data/Base64.h"
#include "platform/text/NumberParse.h"

namespace vantor::accounts {

std::string HashPassword(const std::string& password, int iterations) {
    // A fresh salt each time gives equal passwords different stored texts.
    const engine::Bytes salt = engine::SecureRandomBytes(16);
    const engine::Bytes key = engine::Pbkdf2(password, salt, iterations, 32, engine::Pbkdf2Hash::Sha256);
    return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + engine::Base64Encode(salt) + "$" +
           engine::Base64Encode(key);
}

bool VerifyPassword(const std::string& stored, const std::string& password) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = stored.find('$', start);
        parts.push_back(stored.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (parts.size() != 4 || parts[0] != "pbkdf2-sha256") return false;
    int iterations = 0;
    // Bounds the work a stored count can demand and rules out zero or negative rounds.
    if (!engine::TryParseInt(parts[1], iterations) || iterations < 1 || iterations > 10000000) return false;
    auto salt = engine::Base64Decode(parts[2]);
    auto key = engine::Base64Decode(parts[3]);
    // An empty key must be refused: a zero-length derived key would equal it for whatever password
    // was given.
    if (!salt || !key || key->empty()) return false;
    const engine::Bytes derived = engine::Pbkdf2(password, *salt, iterations, key->size(), engine::Pbkdf2Hash::Sha256);
    return engine::ConstantTimeEquals(derived, *key);
}

}  // namespace vantor::accounts
