/*
 * Writes in-app purchase rows and reads completed purchases through a REST database client. The
 * client sits in thread-local state shared by all instances and is made once per engine, so the
 * first instance to initialise it fixes the base URL until ResetClient or a change of engine. Both
 * purchase methods initialise the client themselves and report success or failure through their
 * callback.
 */
#include "accounts/backend/zt_HostedDatabase.h"

#include <cstdlib>
#include <exception>
#include <mutex>

#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_SignwellDataBase.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdk/RestHostedDatabase.h"

namespace Vantor {

namespace {
constexpr const char* kDateFormat = "yyyy-MM-dd HH:mm:ss";

// The service client of one game client.
struct ClientState {
    engine::Engine* owner = nullptr;
    // A once_flag can be neither copied nor moved. Holding it by pointer keeps ClientState
    // assignable, and each new state brings an unused flag.
    std::unique_ptr<std::once_flag> once = std::make_unique<std::once_flag>();
    std::unique_ptr<engine::RestHostedDatabase> client;
};
thread_local ClientState t_state;

ClientState& State() {
    engine::Engine* current = &engine::Engine::Current();
    // A client made for another engine is dropped here, so the next use builds a new one.
    if (t_state.owner != current) {
        t_state = ClientState{};
        t_state.owner = current;
    }
    return t_state;
}
}  // namespace

engine::DbColumns InAppPurchase::Columns() const {
    return {{"purchased_date", PurchasedDate.ToString(kDateFormat)},
            {"user_id", UserId},
            {"platform", Platform},
            {"version", Version},
            {"transaction_id", TransactionId},
            {"amount_USD", AmountUSD},
            {"currency_gain", static_cast<std::int64_t>(CurrencyGain)}};
}

zt_HostedDatabase zt_HostedDatabase::Instance() {
    // A missing asset is not an error: the caller gets default settings, by value.
    if (!engine::Assets::Exists(kAssetName)) return {};
    std::shared_ptr<const zt_HostedDatabase> asset = engine::Assets::Load<zt_HostedDatabase>(kAssetName);
    return asset ? *asset : zt_HostedDatabase{};
}

std::string zt_HostedDatabase::BaseUrl() const {
    if (!projectUrl.empty()) return projectUrl;
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    return settings ? settings->GetPhpFolder() + "rest/v1/" : std::string();
}

// Client and flag must go together, since a used flag would keep call_once from ever making a new
// client. References obtained from Client() end here.
void zt_HostedDatabase::ResetClient() { t_state = ClientState{}; }

void zt_HostedDatabase::InitializeClient() {
    ClientState& state = State();
    bool made = false;
    const std::string base = BaseUrl();
    // made stays false when an earlier call already did the work. If the body throws, the flag
    // remains unused and the next call tries again.
    std::call_once(*state.once, [&state, &made, &base] {
        const char* key = std::getenv(kKeyVariable);
        // A missing key only causes a warning; the client is still made, with an empty key. The
        // variable is read just this once per client.
        if (!key || !*key) engine::Debug::LogWarning(std::string("HostedDatabase: no access key (") + kKeyVariable + ").");
        engine::RestHostedDatabaseSettings settings;
        settings.baseUrl = base;
        settings.apiKey = key ? key : "";
        // Passed as a function so that the token is looked up when the client asks for it, not
        // frozen at creation, which may come before sign-in.
        settings.session = [] {
            kx_DataBase* db = kx_DataBase::Instance();
            return db ? db->SessionToken : std::string();
        };
        state.client = std::make_unique<engine::RestHostedDatabase>(std::move(settings));
        made = true;
    });
    engine::Debug::Log(made ? "HostedDatabase client initialized successfully." : "HostedDatabase client is already initialized.");
}

engine::IHostedDatabase& zt_HostedDatabase::Client() {
    if (!State().client) InitializeClient();
    return *State().client;
}

void zt_HostedDatabase::InsertInAppPurchase(const std::string& transactionID, double amount, int currencyGain,
                                            std::function<void(bool)> callback) {
    std::shared_ptr<LoginUserInfo> user = kx_DataBase::IsUserLogged() ? kx_DataBase::LocalUserInstance() : nullptr;
    if (!user) {
        engine::Debug::LogWarning("A purchase record needs a signed-in account; nothing was sent.");
        if (callback) callback(false);
        return;
    }
    InAppPurchase row;
    row.UserId = user->ID;
    row.Platform = "android";
    row.Version = engine::Application::version();
    row.TransactionId = transactionID;
    row.AmountUSD = amount;
    row.CurrencyGain = currencyGain;
    // The try block covers set-up and the start of the request; a failure reported later arrives
    // as a result whose ok is false. The inner lambda copies the callback, so the catch branch can
    // still use it.
    try {
        InitializeClient();
        Client().Insert("in_app_purchase", row.Columns(), [callback](const engine::DbResult& result) {
            if (result.ok) engine::Debug::Log("New in-app purchase record inserted successfully!");
            else engine::Debug::LogError("Failed to insert new in-app purchase record.");
            if (callback) callback(result.ok);
        });
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("Error inserting data: ") + error.what());
        if (callback) callback(false);
    }
}

void zt_HostedDatabase::FetchInAppPurchases(std::function<void(const std::vector<PurchaseCompleted>&, bool)> callback) {
    try {
        InitializeClient();
        Client().SelectAll("purchase_completed", [callback](const engine::DbResult& result) {
            std::vector<PurchaseCompleted> rows;
            if (!result.ok) {
                engine::Debug::LogError("Error fetching data: " + result.error);
                // The flag separates a failed fetch from an empty table, which gives an empty list
                // with true.
                if (callback) callback(rows, false);
                return;
            }
            for (const engine::DbRow& row : result.rows) {
                PurchaseCompleted record;
                for (const auto& [column, value] : row) {
                    engine::DateTime date;
                    // Other columns are ignored. A null or unreadable date leaves the record's
                    // default date, and the row is still added, so the list has one entry per row
                    // received.
                    if (column == "purchased_date" && value && engine::DateTime::TryParse(*value, date)) record.PurchasedDate = date;
                }
                rows.push_back(record);
            }
            if (callback) callback(rows, true);
        });
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("Error fetching data: ") + error.what());
        if (callback) callback({}, false);
    }
}

}  // namespace Vantor
