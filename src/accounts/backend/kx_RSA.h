#pragma once
// Encryption of secure form fields with the server's RSA public key (XML
// form, PKCS#1 v1.5), sent as Base64.

#include <string>

namespace Vantor {

class kx_RSA {
public:
    // "" (logged) for a key shorter than 100 characters, a key that is not the XML form, or data
    // too long for the key.
    static std::string Encrypter(const std::string& data, const std::string& publicKey);
};

}  // namespace Vantor
