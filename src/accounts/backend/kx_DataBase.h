#pragma once
// The account client that survives scene changes: the signed-in account and
// its requests to the game's backend.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "accounts/backend/AccountRequest.h"
#include "accounts/backend/LoginUserInfo.h"
#include "accounts/backend/kx_SignwellBase.h"
#include "platform/core/Engine.h"
#include "foundation/records/SpinWheelRecords.h"

namespace Vantor {

class kx_DataBase : public kx_SignwellBase {
public:
    // The account object of this run, or null (sign-in skipped).
    static kx_DataBase* Instance();

    std::shared_ptr<LoginUserInfo> LocalUser;
    bool isLogged = false;
    // Lower-case hexadecimal SHA-256 of the password typed at the last sign-in; never the password.
    std::string CacheAccessToken;
    bool isGuest = false;
    std::string RSAPublicKey;  // the server's key in XML form, once fetched
    std::string SessionIP;
    SpinWheelCommonData spinWheelCommon;
    // The sign-in reply's "session": sent as "Authorization: Bearer ..." with account requests.
    // Never logged.
    std::string SessionToken;

    static std::shared_ptr<LoginUserInfo> LocalUserInstance();
    // The signed-in record's metadata, or null.
    static kx_UserMetaData* GetLocalUserMetaData();

    // Signs the record in (or out with null); every change counts as a new account.
    void SetLocalUser(std::shared_ptr<LoginUserInfo> user);
    // Takes the signed-in account: record and flags, the periodic ban check when the settings ask
    // for it, and the staff entry.
    void OnLogin(std::shared_ptr<LoginUserInfo> info);
    // An empty record, flags and the cached password digest and session cleared.
    void SignOut();
    // Lower-case MD5 of the shared secret.
    static std::string GetUserToken();
    // Rebuilds the shared wheel from the wheel script's reply; an unusable reply ("error") keeps it.
    bool RebuildSpinWheel(const std::string& reply);
    // Grows by one at every sign-in and sign-out of this run.
    static std::uint64_t AccountGeneration();

    static bool IsUserLogged();
    static bool IsGuest();
    // At least one request of the account client is running.
    bool IsRunningTask() const { return runningTasks_ > 0; }
    void BeginTask() { ++runningTasks_; }
    void EndTask() { if (runningTasks_ > 0) --runningTasks_; }

    // After sign-in: staff accounts (roles "admin" and "moderator") get a staff entry in the game data.
    void OnLogin();

    // Play time of the signed-in account: starts measuring (map scene start) / sends the minutes played.
    void RecordTime();
    void StopAndSaveTime();
    // Adds coins of one currency to the account; the record takes the balance from the reply.
    void SaveNewCoins(int amount, int coinIndex);
    // Stores the whole metadata in the account's "meta" column; the callback runs with the reply.
    void SaveUserMetaData(std::function<void(bool)> callback = {});
    // Adds the score to the signed-in user's clan (nothing without a clan).
    void SetClanScore(int score);

    // The requests made and not yet posted, oldest first. The transport takes them from the front.
    std::vector<AccountRequest>& Outbox() { return outbox_; }
    void Send(AccountRequest request);

    void Awake() override;
    void OnDestroy() override;

private:
    void BanComprobation();

    int runningTasks_ = 0;
    float playStart_ = -1;
    std::vector<AccountRequest> outbox_;
};

}  // namespace Vantor
