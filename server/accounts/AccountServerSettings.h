#pragma once
// What the account backend stand-in is told at start.

#include <map>
#include <string>
#include <vector>

namespace vantor::accounts {

struct AccountServerSettings {
    // Shared with the game (its "SignwellDataBase" asset): the signing secret and the 16-byte
    // initialisation vector of encrypted replies (Base64).
    std::string secretKey = "804317";
    std::string replyIV = "5iYuVzNaTevdbIuUj8Ki6w==";
    // Secure fields arrive RSA-encrypted, replies to requests with a "sid" go out encrypted.
    bool encrypt = false;
    std::string rsaKeyPem;  // "" = a new key per run
    // The Init reply: server version, version rule ("true", "false" or "off"), maintenance.
    std::string serverVersion = "0.1.0";
    std::string versionRule = "off";
    bool maintenance = false;
    // Requests a minute from one address.
    int ratePerMinute = 120;
    // Failed sign-ins in ten minutes, per account and per address, before 429.
    int maxFailedSignIns = 10;
    // Largest rise of kills, deaths or score in one update; most coins added in one request.
    int maxKdsStep = 10000;
    int maxCoinAdd = 1000;
    // Coin packs: product id -> coins.
    std::map<std::string, int> products;
    // Session lifetime.
    long long sessionSeconds = 30LL * 24 * 3600;
    // PBKDF2-SHA256 rounds of new password hashes.
    int passwordIterations = 100000;
    bool verbose = false;
    // Role keys by position, as the game's settings list them: an account's "status" is a
    // position (-1: none). The first two moderate; the first is the admin.
    std::vector<std::string> roles = {"admin", "moderator", "banned", "default"};
    // The hosted database's "apikey" (rest/v1); "" refuses every request there.
    std::string hostedDbKey;
};

}  // namespace vantor::accounts
