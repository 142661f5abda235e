// vantor-accountd: the account backend stand-in. Serves until SIGINT or
// SIGTERM; with a command (--add-account, --set-role, --ban, --ban-ip) it
// changes the store and exits.

#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "AccountdOptions.h"
#include "platform/crypto/RsaPrivateKey.h"
#include "server/accounts/AccountServer.h"
#include "server/accounts/AccountStore.h"
#include "server/accounts/PasswordHash.h"

using namespace vantor::accounts;

namespace {

// Reads the file as raw bytes, with no newline conversion. An empty file counts as success and
// gives an empty text, so callers that need content must check for it themselves.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// Cuts at the first line end of either kind, so a file saved by an editor as "abc\r\n" gives
// "abc". Text that starts with a line end gives an empty result.
std::string FirstLine(std::string text) {
    const std::size_t end = text.find_first_of("\r\n");
    return end == std::string::npos ? text : text.substr(0, end);
}

// Runs the commands in a fixed order: add, set role, ban. One call can thus add an account and
// give it a role, because the lookup comes after the insert. A failure returns 1 at once and
// leaves the steps before it in the store.
int RunCommand(const accountd::AccountdOptions& o, AccountStore& store) {
    if (!o.addAccount.empty()) {
        std::string password;
        if (!ReadFile(o.passwordFile, password)) {
            std::fprintf(stderr, "vantor-accountd: cannot read the password file\n");
            return 1;
        }
        password = FirstLine(password);
        // Checked after the cut, so a file whose first line is blank is refused even when more
        // text follows.
        if (password.empty()) {
            std::fprintf(stderr, "vantor-accountd: the password file is empty\n");
            return 1;
        }
        AccountRow row;
        row.name = o.addAccount;
        row.nick = o.nick.empty() ? o.addAccount : o.nick;
        row.email = o.email;
        row.verify = "done";
        // The row gets the hash, not the password. No command line option changes the iteration
        // count, so it is the one the settings start with.
        row.passwordHash = HashPassword(password, o.server.passwordIterations);
        if (!store.Insert(row)) {
            std::fprintf(stderr, "vantor-accountd: the name %s is taken\n", o.addAccount.c_str());
            return 1;
        }
        std::printf("added account %s\n", o.addAccount.c_str());
    }
    if (!o.setRole.empty()) {
        std::optional<AccountRow> account = store.FindByName(o.setRole);
        if (!account) {
            std::fprintf(stderr, "vantor-accountd: no account %s\n", o.setRole.c_str());
            return 1;
        }
        // The stored status is the key's position in the role list. With
        // admin,moderator,banned,default the key "moderator" gives 1, while "none" matches no key
        // there and stays -1. Reordering --roles therefore changes what numbers already stored
        // mean.
        int status = -1;
        for (std::size_t i = 0; i < o.server.roles.size(); ++i)
            if (o.server.roles[i] == o.role) status = static_cast<int>(i);
        store.Update(account->id, {{"status", std::to_string(status)}});
        std::printf("%s is now %s\n", o.setRole.c_str(), o.role.c_str());
    }
    if (!o.ban.empty() || !o.banIp.empty()) {
        // The fields go in by position, so this line must follow the order in BanRow. When both
        // --ban and --ban-ip are given, one row carries both and the message shows the name.
        store.AddBan(BanRow{0, o.ban, o.banIp, "", o.reason, o.by});
        std::printf("banned %s\n", o.ban.empty() ? o.banIp.c_str() : o.ban.c_str());
    }
    return 0;
}

// The providers' client secrets: the file's "google SECRET" and "discord SECRET" lines, else the
// environment. They stay in memory only: never logged.
bool ReadOAuthSecrets(accountd::AccountdOptions& options) {
    // The environment is read first so that a line in the file can replace it below. A variable
    // that is set but empty counts as not set.
    if (const char* secret = std::getenv("VANTOR_GOOGLE_CLIENT_SECRET"); secret && *secret)
        options.server.googleClientSecret = secret;
    if (const char* secret = std::getenv("VANTOR_DISCORD_CLIENT_SECRET"); secret && *secret)
        options.server.discordClientSecret = secret;
    if (options.oauthSecretFile.empty()) return true;
    std::string text;
    if (!ReadFile(options.oauthSecretFile, text)) {
        std::fprintf(stderr, "vantor-accountd: cannot read the OAuth secret file\n");
        return false;
    }
    // Splits by hand at each newline; the last line may lack one, and a carriage return before it
    // is dropped so that it does not become part of the secret.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only the first blank separates, so a secret may hold more of them: "google a b" gives
        // the provider "google" and the secret "a b". Lines without a blank are skipped.
        const std::size_t blank = line.find(' ');
        if (line.empty() || blank == std::string::npos) continue;
        const std::string provider = line.substr(0, blank), secret = line.substr(blank + 1);
        // An unknown provider is only a warning and reading goes on. The message leaves the line
        // out because it may hold a secret.
        if (provider == "google") options.server.googleClientSecret = secret;
        else if (provider == "discord") options.server.discordClientSecret = secret;
        else std::fprintf(stderr, "vantor-accountd: the OAuth secret file names an unknown provider\n");
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    accountd::AccountdOptions options = accountd::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    // Help comes before the error check, so it is shown even when another argument is wrong.
    if (options.help) {
        std::fputs(accountd::UsageText(), stdout);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "vantor-accountd: %s\n", options.error.c_str());
        return 2;
    }
    // The environment is applied before the secret file, so the file wins when both are given.
    if (const char* secret = std::getenv("VANTOR_ACCOUNT_SECRET"); secret && *secret) options.server.secretKey = secret;
    if (const char* key = std::getenv("VANTOR_HOSTED_DB_KEY"); key && *key) options.server.hostedDbKey = key;
    if (!options.secretFile.empty()) {
        std::string secret;
        // The file must have a first line with content; otherwise the start ends here instead of
        // going on with another key.
        if (!ReadFile(options.secretFile, secret) || FirstLine(secret).empty()) {
            std::fprintf(stderr, "vantor-accountd: cannot read the secret file\n");
            return 2;
        }
        options.server.secretKey = FirstLine(secret);
    }
    if (!ReadOAuthSecrets(options)) return 2;
    if (!options.productsFile.empty()) {
        std::string text;
        if (!ReadFile(options.productsFile, text)) {
            std::fprintf(stderr, "vantor-accountd: cannot read the products file\n");
            return 2;
        }
        // Reads pairs split by any whitespace. A product named twice keeps its last count.
        std::istringstream lines(text);
        std::string product;
        int coins = 0;
        while (lines >> product >> coins) options.server.products[product] = coins;
    }
    if (!options.rsaKeyFile.empty()) {
        if (!ReadFile(options.rsaKeyFile, options.server.rsaKeyPem)) {
            options.server.rsaKeyPem = engine::RsaPrivateKey::Generate(2048).key.ToPem();
            std::ofstream out(options.rsaKeyFile, std::ios::binary | std::ios::trunc);
            out << options.server.rsaKeyPem;
            // Closing flushes what is still buffered, so the check below also sees a write that
            // fails only at the end, as on a full disk.
            out.close();
            if (!out || ::chmod(options.rsaKeyFile.c_str(), 0600) != 0) {
                std::fprintf(stderr, "vantor-accountd: cannot write the RSA key file\n");
                return 2;
            }
        }
    }

    std::string why;
    // At most one of the two is set, since ParseOptions refuses --db together with --pg.
    std::unique_ptr<SqlConnection> connection = options.pg.empty() ? OpenSqlite(options.db, &why) : OpenPostgres(options.pg, &why);
    if (!connection) {
        std::fprintf(stderr, "vantor-accountd: cannot open the store: %s\n", why.c_str());
        return 1;
    }
    std::unique_ptr<AccountStore> store = AccountStore::Open(std::move(connection), &why);
    if (!store) {
        std::fprintf(stderr, "vantor-accountd: cannot open the store: %s\n", why.c_str());
        return 1;
    }
    // Commands finish before any signal is blocked or a server starts, so Ctrl-C still ends them
    // in the usual way.
    if (!options.addAccount.empty() || !options.setRole.empty() || !options.ban.empty() || !options.banIp.empty())
        return RunCommand(options, *store);

    // sigwait needs these signals blocked. Left unblocked, a SIGINT would end the process by
    // default and Stop would not run.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // the server's threads inherit the mask

    // Declared after the store, so it is destroyed first and the store outlives it.
    AccountServer server(*store, options.server);
    if (!server.Start(options.host, options.port)) return 1;
    std::printf("vantor-accountd: listening on %s (%s)\n", server.baseUrl().c_str(),
                options.pg.empty() ? (options.db.empty() ? "memory" : "SQLite file") : "PostgreSQL");
    // Stdout is fully buffered when it goes to a pipe or file; without the flush, a script waiting
    // for this line might not see it.
    std::fflush(stdout);
    int received = 0;
    // The main thread sleeps here for the whole time the server runs.
    sigwait(&signals, &received);
    std::printf("vantor-accountd: stopping\n");
    std::fflush(stdout);
    server.Stop();
    return 0;
}
