#pragma once
// One request as the account server's scripts see it (shared by the files of its scripts).

#include <string>

#include "server/accounts/AccountServer.h"

namespace vantor::accounts {

struct AccountServer::Context {
    const AccountRequest& request;
    std::string script;  // "kx_Login"
    FormFields form;
    std::string operation;  // the "typ" or "type" value, for the log
};

}  // namespace vantor::accounts
