#pragma once
// Command line of vantor-accountd.

#include <string>
#include <vector>

#include "server/accounts/AccountServerSettings.h"

namespace accountd {

struct AccountdOptions {
    bool help = false;
    std::string error;
    std::string host = "127.0.0.1";
    int port = 8088;
    std::string db;  // "" = memory
    std::string pg;  // a libpq URL: PostgreSQL instead of SQLite
    std::string rsaKeyFile;
    std::string secretFile;
    std::string productsFile;
    std::string oauthSecretFile;
    vantor::accounts::AccountServerSettings server;

    // One-off commands on the store (then exit).
    std::string addAccount, passwordFile, nick, email;
    std::string setRole, role;
    std::string ban, banIp, reason, by;
};

AccountdOptions ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace accountd
