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

    // Registration: the server decides these, whatever the client sends.
    bool emailVerification = true;   // a new account signs in once its e-mail is verified
    bool sameEmail = false;          // several accounts may share an e-mail
    std::string initialCoins = "0";  // every coin's starting balance, joined by "&"
    int signUpsPerHour = 10;         // per address
    // Mail: verification links and reset keys go to the outbox (table "mail_outbox" and, when set,
    // one JSON line a mail in that file); off, no mail can be sent.
    bool mail = true;
    std::string mailOutboxFile;
    // The address the mailed links start with; "" = the server's own.
    std::string publicUrl;
    // The shortest password a change or a reset may set.
    int minPassword = 5;
    // Players may change their nickname (the Account script's "type" 4).
    bool allowRename = true;
    // Words no login name or nickname may contain (compared without case).
    std::vector<std::string> nameFilters = {"fuck", "shit",  "bitch", "cunt",   "asshole", "bastard", "dick",
                                            "pussy", "cock", "whore", "slut",   "porn",    "penis",   "vagina",
                                            "nazi", "retard", "fag",  "wank",   "twat"};

    // OAuth: the providers' client secrets (never sent, never logged) and the built-in test
    // provider that stands in for Google and Discord and mints proofs of the SDK sign-ins.
    std::string googleClientSecret;
    std::string discordClientSecret;
    bool oauthTestProvider = false;
    // "ID:EMAIL" or "ID:EMAIL:unverified": the test provider's user for a sign-in without a hint.
    std::string oauthTestUser;
};

}  // namespace vantor::accounts
