#pragma once
// Passwords as "pbkdf2-sha256$<iterations>$<salt, Base64>$<key, Base64>".

#include <string>

namespace vantor::accounts {

std::string HashPassword(const std::string& password, int iterations);
bool VerifyPassword(const std::string& stored, const std::string& password);

}  // namespace vantor::accounts
