// The hosted database's REST tables under "rest/v1/": purchase records written by the game
// and the completed purchases it reads. The deployment's "apikey" opens the door; the
// session ("Authorization: Bearer ...") says whose rows a request may write and read.
#include <cmath>

#include "platform/data/Json.h"
#include "server/accounts/AccountServerContext.h"

namespace vantor::accounts {

namespace {

// Returns false when the key is absent, the value does not convert, the text is empty or it is
// longer than "most" bytes, so the caller can chain columns with || and stop at the first bad one.
bool Text(const engine::Json& row, const char* key, std::string& out, std::size_t most) {
    const auto it = row.find(key);
    return it != row.end() && engine::JsonToString(*it, out) && !out.empty() && out.size() <= most;
}
}  // namespace

AccountResponse AccountServer::Rest(const AccountRequest& request, const std::string& table) {
    // The empty test comes first because otherwise a request without a key would equal an unset
    // setting and pass.
    if (settings_.hostedDbKey.empty() || request.apikey != settings_.hostedDbKey)
        return Reply(401, R"({"message":"Invalid API key"})");
    Context context{request, "rest/v1/" + table, {}, {}};
    std::optional<AccountRow> account = SessionAccount(context);
    if (!account) return Reply(403, R"({"message":"not signed in"})");

    if (table == "in_app_purchase" && request.method == "POST") {
        engine::JsonParseResult parsed = engine::JsonParse(request.body);
        if (!parsed) return Reply(400, R"({"message":"not JSON"})");
        engine::Json row = parsed.value;
        // One row may come bare or as a list of one; a list of two stays a list and gets the 400
        // below.
        if (row.is_array() && row.size() == 1) row = row[0];
        if (!row.is_object()) return Reply(400, R"({"message":"one row"})");
        AccountStore::PurchaseRecordRow record;
        // Read as 64 bits so that the range check sees the full number before it is narrowed to
        // int.
        std::int64_t currency = -1;
        if (!Text(row, "purchased_date", record.purchasedDate, 64) || !Text(row, "platform", record.platform, 32) ||
            !Text(row, "version", record.version, 64) || !Text(row, "transaction_id", record.transactionId, 256) ||
            !row.contains("user_id") || !engine::JsonToInt64(row["user_id"], record.userId) ||
            !row.contains("amount_USD") || !engine::JsonToDouble(row["amount_USD"], record.amountUsd) ||
            !row.contains("currency_gain") || !engine::JsonToInt64(row["currency_gain"], currency))
            return Reply(400, R"({"message":"the seven columns are needed"})");
        if (record.userId != account->id) return Reply(403, R"({"message":"rows of the signed-in account only"})");
        // NaN compares false with both limits, so only isfinite stops it.
        if (!std::isfinite(record.amountUsd) || record.amountUsd < 0 || record.amountUsd > 1000 || currency < 0 ||
            currency > 1000000)
            return Reply(400, R"({"message":"amount out of range"})");
        record.currencyGain = static_cast<int>(currency);
        if (!store_.AddPurchaseRecord(record)) return Reply(409, R"({"message":"duplicate transaction_id"})");
        return Reply(201, "");
    }
    if (table == "purchase_completed" && request.method == "GET") {
        // Made an array up front so that an account without receipts answers [] and not null.
        engine::Json rows = engine::Json::array();
        for (const AccountStore::ReceiptRow& r : store_.Receipts(account->id))
            rows.push_back({{"purchased_date", r.credited}, {"product", r.product}, {"coins", r.coins}});
        return Reply(200, engine::JsonDump(rows));
    }
    // A known table with the wrong method ends here too, such as a GET of in_app_purchase.
    return Reply(404, R"({"message":"no such table"})");
}

}  // namespace vantor::accounts
