#pragma once
// Purchase records in the hosted database: one row into "in_app_purchase" per store purchase,
// and the signed-in player's rows of "purchase_completed". The service is reached through its
// REST interface with the deployment's key (VANTOR_HOSTED_DB_KEY) and the player's session:
// the device holds no database credential and the service answers with the player's own rows.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/JsonRecord.h"
#include "platform/sdk/HostedDatabase.h"
#include "platform/text/DateTime.h"

namespace Vantor {

struct InAppPurchase {
    engine::DateTime PurchasedDate = engine::DateTime::UtcNow();
    std::int64_t UserId = 0;
    std::string Platform;
    std::string Version;
    std::string TransactionId;
    double AmountUSD = 0;
    int CurrencyGain = 0;

    // The row as the table's columns.
    engine::DbColumns Columns() const;
};

struct PurchaseCompleted {
    engine::DateTime PurchasedDate = engine::DateTime::UtcNow();
};

class zt_HostedDatabase {
public:
    static constexpr const char* kAssetName = "HostedDatabase";
    static constexpr const char* kKeyVariable = "VANTOR_HOSTED_DB_KEY";

    // The service's REST base ("" = the account backend's host path + "rest/v1/").
    std::string projectUrl;

    // The asset, read anew at every access (its values are settings of the deployment).
    static zt_HostedDatabase Instance();
    // The REST base this asset leads to.
    std::string BaseUrl() const;

    // The client of this game client, made once (also when two operations start together).
    engine::IHostedDatabase& Client();
    void InitializeClient();

    // Nobody signed in: a warning, nothing sent, callback(false).
    void InsertInAppPurchase(const std::string& transactionID, double amount, int currencyGain,
                             std::function<void(bool)> callback);
    // callback(rows, ok): the player's rows, or ([], false) when they could not be read.
    void FetchInAppPurchases(std::function<void(const std::vector<PurchaseCompleted>&, bool)> callback);

    // Tests: forget this game client's service client.
    static void ResetClient();

    VANTOR_FIELDS(zt_HostedDatabase, projectUrl)
};

}  // namespace Vantor
