/*
 * Turns the command line of the account server into one AccountdOptions value and holds the help
 * text that describes it. ParseOptions walks the arguments once from left to right, storing values
 * either in the options themselves or in the nested server settings, and then checks rules that
 * span several options. Nothing is thrown or printed here: a problem ends up as text in the error
 * field, and the first one found is kept. A caller therefore has to look at error before using the
 * rest, since fields read before or after the problem may already be filled in.
 */
#include "AccountdOptions.h"

#include <algorithm>
#include <cctype>


#include "platform/text/NumberParse.h"

namespace accountd {

const char* UsageText() {
    return "vantor-accountd: the account backend stand-in (the account scripts over HTTP)\n"
           "\n"
           "  --bind ADDR:PORT         listen there (default 127.0.0.1:8088; port 0 picks a free one)\n"
           "  --db FILE                keep accounts in this SQLite file (default: memory only)\n"
           "  --pg URL                 keep accounts in PostgreSQL (a libpq connection URL)\n"
           "  --encrypt                secure fields arrive RSA-encrypted, replies go out encrypted\n"
           "  --rsa-key FILE           the server's RSA private key (PEM); made and written there when missing\n"
           "  --secret-file FILE       the shared signing secret (else VANTOR_ACCOUNT_SECRET, else 804317)\n"
           "                           (the hosted tables rest/v1/ take the apikey VANTOR_HOSTED_DB_KEY)\n"
           "  --reply-iv BASE64        the 16-byte IV of encrypted replies (the game's ReplyIV)\n"
           "  --server-version V       the version the Init script reports\n"
           "  --version-rule R         true (minimum version), false (exact) or off\n"
           "  --maintenance            the Init script reports maintenance\n"
           "  --rate N                 requests a minute from one address (default 120)\n"
           "  --max-kds-step N         largest rise of kills, deaths or score in one save (default 10000)\n"
           "  --max-coin-add N         most coins one request adds (default 1000)\n"
           "  --products FILE          coin packs: lines \"productID coins\"\n"
           "  --roles K1,K2,...        role keys by position (default admin,moderator,banned,default;\n"
           "                           the first two moderate, the first is the admin)\n"
           "  --email-verification on|off  new accounts of the game's own kind verify their e-mail first (default on)\n"
           "  --same-email on|off      several accounts may share an e-mail (default off)\n"
           "  --mail on|off            mail verification links and reset keys (default on; off: none can be sent)\n"
           "  --mail-outbox FILE       also append each mail there as one JSON line (to, kind, subject, link or key, at)\n"
           "  --min-password N         the shortest password a change or a reset sets (default 5)\n"
           "  --no-rename              players cannot change their nickname (the rename answers 403)\n"
           "  --initial-coins LIST     a new account's coins, \"&\"-joined in coin order (default 0)\n"
           "  --oauth-test-provider    serve a test identity provider for Google, Discord and the SDK sign-ins\n"
           "  --oauth-test-user ID:EMAIL[:unverified]  the test provider's user when a sign-in names none\n"
           "  --oauth-secret-file FILE the providers' client secrets: lines \"google SECRET\", \"discord SECRET\"\n"
           "                           (else VANTOR_GOOGLE_CLIENT_SECRET, VANTOR_DISCORD_CLIENT_SECRET)\n"
           "  --verbose                one line per request: method, script, operation, status, address\n"
           "  --help                   this text\n"
           "\n"
           "Commands (run on the store, then exit):\n"
           "  --add-account NAME --password-file F [--nick N] [--email E]\n"
           "  --set-role NAME KEY|none  (a key of --roles)\n"
           "  --ban NAME | --ban-ip ADDR  --reason TEXT --by STAFF\n"
           "\n"
           "Stops on SIGINT or SIGTERM.\n";
}

// Parsing goes on after an error, so help can still be set by an argument that follows a bad one.
// The three lambdas below share o and the loop index: fail records, value consumes the next
// argument, and number builds on value.
AccountdOptions ParseOptions(const std::vector<std::string>& args) {
    AccountdOptions o;
    auto fail = [&o](std::string why) {
        // Later failures are often consequences of the first. A --bind without a value also fails
        // the ADDR:PORT check, but the message that stays is "--bind needs a value".
        if (o.error.empty()) o.error = std::move(why);
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        // This reference keeps naming the option after value has moved i on, which is why messages
        // built later in the branch can still use it.
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            // With no argument left, out keeps what it held, so a default survives.
            if (i + 1 >= args.size()) return fail(a + " needs a value");
            // Moving i makes the loop step over the value. It is taken as it stands, even when it
            // looks like an option: "--db --verbose" stores "--verbose" as the file name and does
            // not turn on verbose.
            out = args[++i];
        };
        // Stores a whole number not below least, and leaves out alone otherwise. "--rate 0" parses
        // to 0, which is under 1, so ratePerMinute keeps its default and the error reads "--rate:
        // not a number of at least 1".
        auto number = [&](int& out, int least) {
            std::string text;
            value(text);
            int n = 0;
            // Covers a missing value as well as an error from an earlier option; in both cases the
            // number is not stored.
            if (!o.error.empty()) return;
            if (!engine::TryParseInt(text, n) || n < least) return fail(a + ": not a number of at least " + std::to_string(least));
            out = n;
        };
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--bind") {
            std::string bind;
            value(bind);
            // The last colon separates the port, so an address that contains colons stays whole:
            // "[::1]:9000" gives host "[::1]" and port 9000.
            const std::size_t colon = bind.rfind(':');
            // The start value lies outside the accepted range of 0 to 65535, while 0 itself is
            // valid and asks for a free port.
            int port = -1;
            if (colon == std::string::npos || !engine::TryParseInt(bind.substr(colon + 1), port) || port < 0 || port > 65535)
                fail("--bind needs ADDR:PORT");
            else {
                o.host = bind.substr(0, colon);
                o.port = port;
            }
        } else if (a == "--db") value(o.db);
        else if (a == "--pg") value(o.pg);
        else if (a == "--encrypt") o.server.encrypt = true;
        else if (a == "--rsa-key") value(o.rsaKeyFile);
        else if (a == "--secret-file") value(o.secretFile);
        else if (a == "--reply-iv") value(o.server.replyIV);
        else if (a == "--server-version") value(o.server.serverVersion);
        else if (a == "--version-rule") {
            value(o.server.versionRule);
            if (o.server.versionRule != "true" && o.server.versionRule != "false" && o.server.versionRule != "off")
                fail("--version-rule is true, false or off");
        } else if (a == "--maintenance") o.server.maintenance = true;
        else if (a == "--rate") number(o.server.ratePerMinute, 1);
        else if (a == "--max-kds-step") number(o.server.maxKdsStep, 0);
        else if (a == "--max-coin-add") number(o.server.maxCoinAdd, 0);
        else if (a == "--products") value(o.productsFile);
        else if (a == "--verbose") o.server.verbose = true;
        else if (a == "--roles") {
            std::string list;
            value(list);
            // The given list replaces the default roles instead of adding to them. Order matters,
            // because a role's position decides its rights.
            o.server.roles.clear();
            // Splits at commas and drops empty entries. For "a,,b" start goes 0, 2, 3 and 5: "a"
            // is stored, the empty piece at 2 is skipped, "b" is stored, and 5 exceeds the length
            // of 4, which ends the loop.
            for (std::size_t start = 0; start <= list.size();) {
                std::size_t end = list.find(',', start);
                if (end == std::string::npos) end = list.size();
                if (end > start) o.server.roles.push_back(list.substr(start, end - start));
                start = end + 1;
            }
            if (o.server.roles.size() < 2) fail("--roles needs at least the admin and moderator keys");
        }
        else if (a == "--mail") {
            std::string text;
            value(text);
            if (text != "on" && text != "off") fail("--mail is on or off");
            o.server.mail = text == "on";
        } else if (a == "--mail-outbox") value(o.server.mailOutboxFile);
        else if (a == "--min-password") number(o.server.minPassword, 1);
        else if (a == "--email-verification" || a == "--same-email") {
            // Both switches share this branch; the option name picks the field that receives the
            // result.
            std::string text;
            value(text);
            if (text != "on" && text != "off") fail(a + " is on or off");
            (a == "--same-email" ? o.server.sameEmail : o.server.emailVerification) = text == "on";
        } else if (a == "--initial-coins") {
            value(o.server.initialCoins);
            // The cast is needed because isdigit is undefined for negative values, which a plain
            // char can hold for non-ASCII bytes. "100&50" passes, "100,50" does not.
            for (char c : o.server.initialCoins)
                if (!std::isdigit(static_cast<unsigned char>(c)) && c != '&') fail("--initial-coins is numbers joined by &");
            // The loop above never runs for an empty string, so that case needs its own test.
            if (o.server.initialCoins.empty()) fail("--initial-coins is numbers joined by &");
        } else if (a == "--no-rename") o.server.allowRename = false;
        else if (a == "--oauth-test-provider") o.server.oauthTestProvider = true;
        else if (a == "--oauth-test-user") {
            value(o.server.oauthTestUser);
            if (o.server.oauthTestUser.find(':') == std::string::npos) fail("--oauth-test-user is ID:EMAIL[:unverified]");
        } else if (a == "--oauth-secret-file") value(o.oauthSecretFile);
        else if (a == "--add-account") value(o.addAccount);
        else if (a == "--password-file") value(o.passwordFile);
        else if (a == "--nick") value(o.nick);
        else if (a == "--email") value(o.email);
        else if (a == "--set-role") {
            // Takes two arguments in a fixed order, first the account name and then the role key.
            value(o.setRole);
            value(o.role);
        } else if (a == "--ban") value(o.ban);
        else if (a == "--ban-ip") value(o.banIp);
        else if (a == "--reason") value(o.reason);
        else if (a == "--by") value(o.by);
        else fail("unknown option " + a);
    }
    // The checks from here on wait until the whole line is read, so the order of options does not
    // matter: --password-file may come before or after --add-account.
    if (!o.addAccount.empty() && o.passwordFile.empty()) fail("--add-account needs --password-file");
    if ((!o.ban.empty() || !o.banIp.empty()) && (o.reason.empty() || o.by.empty())) fail("a ban needs --reason and --by");
    // Runs against the final role list, so a --roles placed after --set-role still counts. "none"
    // is accepted without being in that list.
    if (!o.setRole.empty() && o.role != "none" &&
        std::find(o.server.roles.begin(), o.server.roles.end(), o.role) == o.server.roles.end())
        fail("--set-role NAME KEY|none: the key is not one of the roles");
    if (!o.db.empty() && !o.pg.empty()) fail("--db and --pg exclude each other");
    return o;
}

}  // namespace accountd
