#pragma once
// The runner's staff and purchase-record options, run after a --sign-in NAME:PASSWORD-FILE.

#include <functional>
#include <optional>
#include <string>

namespace vantor {

struct StaffOptions {
    std::string search;  // --admin-search NAME
    std::optional<std::string> ban;  // --admin-ban REASON
    bool restore = false;            // --admin-restore
    std::string role;                // --admin-role KEY
    std::optional<int> coins;        // --admin-coins N (negative takes away)
    bool reset = false;              // --admin-reset
    bool stats = false;              // --admin-stats
    bool diagnose = false;           // --admin-diagnose
    // --purchase-record TX:USD:COINS
    bool purchase = false;
    std::string purchaseTransaction;
    double purchaseUsd = 0;
    int purchaseCoins = 0;

    bool admin() const { return !search.empty() || ban || restore || !role.empty() || coins || reset || stats || diagnose; }
    bool any() const { return admin() || purchase; }
};

// Takes one staff option (reading its value through `value`); false when `arg` is none of them.
// A bad value sets `error`.
bool ParseStaffOption(const std::string& arg, const std::function<bool(std::string&)>& value, StaffOptions& staff,
                      std::string& error);
// What the options need of the rest of the command line; "" when they are fine.
std::string CheckStaffOptions(const StaffOptions& staff, const std::string& signIn);
const char* StaffUsage();

}  // namespace vantor
