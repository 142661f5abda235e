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

// A reply of the scripts: a status, its text and, for a redirect, where to.
inline AccountResponse Reply(int status, std::string body, std::string location = {}) {
    return AccountResponse{status, std::move(body), std::move(location)};
}

}  // namespace vantor::accounts
