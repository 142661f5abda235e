#pragma once
// The account client that survives scene changes: the signed-in account, its saves to the
// game's backend (posted in order through the outbox) and the periodic ban check.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accounts/backend/AccountOutbox.h"
#include "accounts/backend/AccountRequest.h"
#include "accounts/backend/LoginUserInfo.h"
#include "accounts/backend/kx_SignwellBase.h"
#include "foundation/events/kx_Event.h"
#include "foundation/records/SpinWheelRecords.h"
#include "platform/core/Engine.h"

namespace Vantor {

enum class SignwellCoinsOp : int { Add = 1, Deduct = 2 };

class kx_DataBase : public kx_SignwellBase {
public:
    using OnUpdateDataEvent = kx_Event<const LoginUserInfo&>;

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
    // Requests of this client queued or on the wire, and tasks others run through BeginTask.
    int TasksRunning = 0;
    // Engine time (s) the play time is measured from: the match start, then the last save.
    float StartPlayTime = 0;
    // The sign-in reply's "session": sent as "Authorization: Bearer ..." with account requests.
    // Never logged.
    std::string SessionToken;

    // Raised with the record after a confirmed change of columns, coins or play time.
    static OnUpdateDataEvent& OnUpdateData();

    static std::shared_ptr<LoginUserInfo> LocalUserInstance();
    static std::shared_ptr<LoginUserInfo> LocalLoggedUser() { return LocalUserInstance(); }
    // The signed-in record's metadata, or null.
    static kx_UserMetaData* GetLocalUserMetaData();
    static bool IsItemPurchased(int itemType, int itemID);

    // Signs the record in (or out with null); every change counts as a new account.
    void SetLocalUser(std::shared_ptr<LoginUserInfo> user);
    // Takes the signed-in account: record and flags, the periodic ban check (one at a time) when
    // the settings ask for it, and the staff entry.
    void OnLogin(std::shared_ptr<LoginUserInfo> info);
    // An empty record, flags, the cached password digest and session cleared, the ban check stopped.
    // Saves already queued still go with their own account's session.
    void SignOut();
    // The verifier kept of a typed password: its lower-case hexadecimal SHA-256.
    static std::string AccessTokenOf(const std::string& password);
    // Lower-case MD5 of the shared secret.
    static std::string GetUserToken();
    // Rebuilds the shared wheel from the wheel script's reply; an unusable reply ("error") keeps it.
    bool RebuildSpinWheel(const std::string& reply);
    // Grows by one at every sign-in and sign-out of this run.
    static std::uint64_t AccountGeneration();

    static bool IsUserLogged();
    static bool IsGuest();
    bool IsRunningTask() const { return TasksRunning > 0; }
    void BeginTask() { ++externalTasks_; Recount(); }
    void EndTask() { if (externalTasks_ > 0) --externalTasks_; Recount(); }
    std::string DataBaseURL() const { return GetURL(kx_SignwellDataBase::URLType::DataBase); }
    int GetCoin(int coinID) const;
    void FireUpdateData();

    // After sign-in: staff accounts (roles "admin" and "moderator") get a staff entry in the game data.
    void OnLogin();

    // --- Saves, posted in order through the outbox.
    // One account column ("friends", "purchases", "meta"); data plain when forceClearData.
    void SaveValue(const std::string& key, const std::string& value, std::function<void(bool)> callBack = {},
                   bool forceClearData = false);
    // The whole metadata as the "meta" column; the callback runs with the reply, whatever it says.
    void SaveUserMetaData(std::function<void(bool)> callback = {});
    // Sets the listed columns; true only for the backend's success.
    void UpdateUserData(const SignwellUpdateFields& fieldsToUpdate, std::function<void(bool)> callback = {});
    void UpdateUserCoins(int coins, int coinID, SignwellCoinsOp op, std::function<void(bool)> callback = {});
    void SaveNewCoins(int newCoins, int coinID) { UpdateUserCoins(newCoins, coinID, SignwellCoinsOp::Add); }
    // Always true (callers rely on it); the outcome is the server's reply.
    bool SubtractCoins(int coins, int coinID) {
        UpdateUserCoins(coins, coinID, SignwellCoinsOp::Deduct);
        return true;
    }
    // Adds the score to the signed-in user's clan (nothing without a clan).
    void SetClanScore(int newScore);
    void SetCoinPurchase(const CoinPurchaseData& data, std::function<void(bool)> callback = {});
    // Play time: starts measuring (map scene start) / sends the whole minutes since the last save.
    void RecordTime();
    void StopAndSaveTime();

    // --- Queries and staff operations (not saves: posted at once).
    static void CheckIfUserExist(engine::Behaviour* reference, const std::string& where, const std::string& index,
                                 std::function<void(bool)> callback);
    static void DeleteAccount(int userId, const std::string& loginName, std::function<void(bool)> callback);
    static void SetUserRole(int userId, SignwellAccountRoleRef roleId, std::function<void(bool)> onResult);

    // The saves not yet answered, oldest first (the one on the wire included).
    std::vector<AccountRequest>& Outbox() { return saves_.Requests(); }
    AccountOutbox& Saves() { return saves_; }
    // Queues a save made for the signed-in account (its session and generation) and posts in turn.
    void Send(AccountRequest request);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Answers the match's request to mark the tutorial completed (kx_AccountEvents): sets the
    // metadata flag and saves the metadata. False when no account is signed in.
    bool MarkTutorialCompleted(std::function<void(bool)> saved);

private:
    friend class AccountOutbox;
    void BanComprobation();
    void StartBanCheck();
    void Recount() { TasksRunning = saves_.Pending() + externalTasks_; }

    int externalTasks_ = 0;
    AccountOutbox saves_;
};

}  // namespace Vantor
