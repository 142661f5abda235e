/*
 * Turns the runner's staff and purchase arguments into a StaffOptions record and judges whether
 * they fit together. ParseStaffOption handles one argument at a time and fills the record;
 * CheckStaffOptions reads it afterwards, once the whole command line is in, because its rules span
 * several options. Both report problems as text for the caller to show.
 */
#include "StaffOptions.h"

#include "platform/text/NumberParse.h"

namespace vantor {

// The result only says whether the argument was recognised, so a bad value still gives true and
// the caller must look at error as well. When value() itself fails, no message is set here.
bool ParseStaffOption(const std::string& arg, const std::function<bool(std::string&)>& value, StaffOptions& staff,
                      std::string& error) {
    std::string text;
    if (arg == "--admin-search") {
        if (value(text) && text.empty()) error = "--admin-search needs a login name";
        staff.search = text;
    } else if (arg == "--admin-ban") {
        // A reason made only of spaces and tabs is refused like an empty one.
        if (value(text) && text.find_first_not_of(" \t") == std::string::npos) error = "--admin-ban needs a reason";
        staff.ban = text;
    } else if (arg == "--admin-restore") {
        staff.restore = true;
    } else if (arg == "--admin-role") {
        if (value(text) && text.empty()) error = "--admin-role needs a role key";
        staff.role = text;
    } else if (arg == "--admin-coins") {
        int n = 0;
        // "-50" is accepted, while "0" and "ten" set the error.
        if (value(text) && (!engine::TryParseInt(text, n) || n == 0)) error = "--admin-coins needs a whole number other than 0, not '" + text + "'";
        staff.coins = n;
    } else if (arg == "--admin-reset") {
        staff.reset = true;
    } else if (arg == "--admin-stats") {
        staff.stats = true;
    } else if (arg == "--admin-diagnose") {
        staff.diagnose = true;
    } else if (arg == "--purchase-record") {
        if (!value(text)) return true;
        const std::size_t first = text.find(':');
        // For "T1:4.99:500" the colons are at 2 and 7, giving "T1", 4.99 and 500. A missing first
        // colon is carried over into second, so one test below covers both.
        const std::size_t second = first == std::string::npos ? first : text.find(':', first + 1);
        double usd = 0;
        int coins = 0;
        // The npos test must come first, as the substr offsets mean nothing without both colons.
        // Zero is allowed for the price and the coins, an empty transaction is not.
        if (second == std::string::npos || first == 0 || !engine::TryParseDouble(text.substr(first + 1, second - first - 1), usd) ||
            !engine::TryParseInt(text.substr(second + 1), coins) || usd < 0 || coins < 0) {
            error = "--purchase-record needs TX:USD:COINS, not '" + text + "'";
            return true;
        }
        staff.purchase = true;
        staff.purchaseTransaction = text.substr(0, first);
        staff.purchaseUsd = usd;
        staff.purchaseCoins = coins;
    } else {
        return false;
    }
    return true;
}

// Returns the first rule broken, so one message at a time.
std::string CheckStaffOptions(const StaffOptions& staff, const std::string& signIn) {
    if (!staff.any()) return {};
    if (signIn.empty() || signIn == "guest") return "--admin-* and --purchase-record go with --sign-in NAME:PASSWORD-FILE";
    if (staff.admin() && staff.purchase) return "--purchase-record does not go with --admin-*";
    // Statistics and the diagnostic are left out, as they concern no single player and need no
    // search.
    const bool onPlayer = staff.ban || staff.restore || !staff.role.empty() || staff.coins || staff.reset;
    if (onPlayer && staff.search.empty()) return "--admin-ban, --admin-restore, --admin-role, --admin-coins and --admin-reset need --admin-search NAME";
    return {};
}

const char* StaffUsage() {
    return "  --admin-search NAME  after a staff --sign-in: open the admin panel by its button and look the\n"
           "                   player up; then, on that player, in this order:\n"
           "                   --admin-ban REASON, --admin-restore, --admin-role KEY, --admin-coins N (N < 0\n"
           "                   takes away), --admin-reset; each logs \"admin: \" and the panel's log lines\n"
           "  --admin-stats    log the server's figures (players, last day, banned, play time)\n"
           "  --admin-diagnose log the server setup diagnostic, a line per check\n"
           "                   (an account without moderation rights: \"sign-in: stopped: not staff\", exit 5)\n"
           "  --purchase-record TX:USD:COINS  after the --sign-in, write a purchase record to the hosted database\n"
           "                   (key from VANTOR_HOSTED_DB_KEY) and read the player's completed purchases back\n";
}

}  // namespace vantor
