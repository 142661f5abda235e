#pragma once
// One request inside the stand-in, as its script handlers see it.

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
