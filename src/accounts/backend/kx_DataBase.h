#pragma once
// The account client that survives scene changes: the signed-in account and
// its requests to the game's backend.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "accounts/backend/AccountRequest.h"
#include "accounts/backend/LoginUserInfo.h"
#include "platform/core/Engine.h"

namespace Vantor {

class kx_DataBase : public engine::Behaviour {
public:
    // The account object of this run, or null (sign-in skipped).
    static kx_DataBase* Instance();

    std::shared_ptr<LoginUserInfo> LocalUser;
    static std::shared_ptr<LoginUserInfo> LocalUserInstance();

    // Signs the record in (or out with null); every change counts as a new account.
    void SetLocalUser(std::shared_ptr<LoginUserInfo> user);
    // Grows by one at every sign-in and sign-out of this run.
    static std::uint64_t AccountGeneration();

    static bool IsUserLogged();
    static bool IsGuest();
    // At least one request of the account client is running.
    bool IsRunningTask() const { return runningTasks_ > 0; }
    void BeginTask() { ++runningTasks_; }
    void EndTask() { if (runningTasks_ > 0) --runningTasks_; }

    // After sign-in: staff accounts get a staff entry in the game data.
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
    int runningTasks_ = 0;
    float playStart_ = -1;
    std::vector<AccountRequest> outbox_;
};

}  // namespace Vantor
