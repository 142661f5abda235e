#pragma once
// The account client that survives scene changes: the signed-in account and
// its requests to the game's backend.

#include <cstdint>
#include <memory>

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

    void Awake() override;
    void OnDestroy() override;

private:
    int runningTasks_ = 0;
};

}  // namespace Vantor
