/*
 * Runs the account server inside the test process and drives it over real HTTP. Construction opens
 * the store, builds the server over it and starts it; the caller has to check started before
 * posting. Add writes to the store directly, while Post and SignIn go through the server, so a
 * test can set up state on one side and check it on the other.
 */
#pragma once
// A stand-in on a loopback ephemeral port over a store in memory, and an HTTP
// client that posts raw forms to it.

#include <httplib.h>

#include <map>
#include <memory>
#include <string>

#include "platform/crypto/Hash.h"
#include "server/accounts/AccountServer.h"
#include "server/accounts/PasswordHash.h"

namespace vantor_test {

using namespace vantor::accounts;

struct StandIn {
    explicit StandIn(AccountServerSettings settings = {}, std::unique_ptr<SqlConnection> connection = nullptr) {
        // Replaces whatever the caller set, and matches the 1000 that Add passes to HashPassword.
        settings.passwordIterations = 1000;
        std::string error;
        store = AccountStore::Open(connection ? std::move(connection) : OpenSqlite("", &error), &error);
        server = std::make_unique<AccountServer>(*store, settings);
        // Port 0 lets the system pick a free port, which Post then reads from port().
        started = server->Start("127.0.0.1", 0);
    }
    ~StandIn() { server->Stop(); }

    // A verified account with that password (unless verified is false).
    AccountRow Add(const std::string& name, const std::string& password, bool verified = true) {
        AccountRow row;
        row.name = name;
        row.nick = name + "_nick";
        row.email = name + "@example.com";
        row.verify = verified ? "done" : "";
        row.passwordHash = HashPassword(password, 1000);
        row.coins = "100&5";
        row.id = *store->Insert(row);
        // A snapshot with its new id; later changes in the store do not reach it.
        return row;
    }

    httplib::Result Post(const std::string& script, const std::string& body, const std::string& session = {}) {
        httplib::Client client("127.0.0.1", server->port());
        httplib::Headers headers;
        // An empty session sends no Authorization header at all, which is how tests post as
        // nobody.
        if (!session.empty()) headers.emplace("Authorization", "Bearer " + session);
        return client.Post("/" + script, headers, body, "application/x-www-form-urlencoded");
    }
    // Form fields as name=value pairs, encoded.
    static std::string Form(const std::vector<std::pair<std::string, std::string>>& fields) {
        std::string body;
        for (const auto& [name, value] : fields) {
            if (!body.empty()) body += "&";
            // Escaping keeps a value from breaking the form: "100&5" goes out as 100%265.
            body += httplib::detail::encode_query_param(name) + "=" + httplib::detail::encode_query_param(value);
        }
        return body;
    }
    std::string Hash(const std::string& subject) const { return server->SigningHash(subject); }
    // Signs in and returns the session.
    std::string SignIn(const std::string& name, const std::string& password) {
        auto reply = Post("kx_Login.php", Form({{"name", name}, {"password", password}, {"appAuth", "signwell"}}));
        if (!reply || reply->status != 200) return {};
        const std::size_t at = reply->body.find("\nsession|");
        // An unverified account gets a 200 without a session line, so the status alone does not
        // prove a sign-in.
        if (at == std::string::npos) return {};
        const std::size_t start = at + 9;
        // If session is the last line, find gives npos and substr stops at the end of the body.
        return reply->body.substr(start, reply->body.find('\n', start) - start);
    }

    // Declared before server, so it is destroyed after the server that works on it.
    std::unique_ptr<AccountStore> store;
    std::unique_ptr<AccountServer> server;
    bool started = false;
};

}  // namespace vantor_test
