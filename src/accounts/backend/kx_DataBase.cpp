#include "accounts/backend/kx_DataBase.h"

#include "foundation/config/kx_GameData.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_DataBase> t_instance;
thread_local std::uint64_t t_generation = 0;
}  // namespace

kx_DataBase* kx_DataBase::Instance() { return t_instance.get(); }

std::shared_ptr<LoginUserInfo> kx_DataBase::LocalUserInstance() {
    auto* db = Instance();
    return db ? db->LocalUser : nullptr;
}

void kx_DataBase::SetLocalUser(std::shared_ptr<LoginUserInfo> user) {
    LocalUser = std::move(user);
    ++t_generation;
}

std::uint64_t kx_DataBase::AccountGeneration() { return t_generation; }

bool kx_DataBase::IsUserLogged() {
    auto user = LocalUserInstance();
    return user && !user->IsGuest;
}

bool kx_DataBase::IsGuest() {
    auto user = LocalUserInstance();
    return !Instance() || (user && user->IsGuest);
}

void kx_DataBase::Awake() {
    if (auto* first = t_instance.get(); first && first != this) {
        engine::Destroy(gameObject());
        return;
    }
    t_instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void kx_DataBase::OnDestroy() {
    if (t_instance.get() == this) {
        t_instance.reset();
        ++t_generation;
    }
}

void kx_DataBase::OnLogin() {
    auto user = LocalUser;
    kx_GameData* data = kx_GameData::Instance();
    if (!user || !data || (user->Role != UserRole::Admin && user->Role != UserRole::Moderator)) return;
    for (const auto& entry : data->GameTeam)
        if (entry.UserName == user->NickName) return;
    kx_GameData::GameTeamInfo entry;
    entry.UserName = user->NickName;
    entry.m_Role = user->Role == UserRole::Admin ? kx_GameData::Role::Admin : kx_GameData::Role::Moderator;
    entry.m_Color = user->Role == UserRole::Admin ? KitColor(engine::Color::red()) : KitColor(engine::Color::blue());
    data->GameTeam.push_back(entry);
    data->CurrentTeamUser = entry;
}

}  // namespace Vantor
