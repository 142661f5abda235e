#include "accounts/backend/kx_DataBase.h"

#include <cmath>

#include "foundation/config/kx_GameData.h"
#include "foundation/services/AttributionData.h"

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
    AttributionData::SetBuyerLookup([] {
        AttributionData::Buyer buyer;
        if (!kx_DataBase::Instance()) return buyer;
        if (auto user = kx_DataBase::LocalUserInstance()) {
            buyer.ip = user->IP;
            buyer.email = user->Email;
        }
        return buyer;
    });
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

void kx_DataBase::Send(AccountRequest request) { outbox_.push_back(std::move(request)); }

void kx_DataBase::RecordTime() { playStart_ = engine::Time::unscaledTime(); }

void kx_DataBase::StopAndSaveTime() {
    if (!IsUserLogged() || playStart_ <= 1) return;
    const float elapsed = engine::Time::unscaledTime() - playStart_;
    const int minutes = static_cast<int>(std::ceil(elapsed / 60.0f));
    if (minutes < 2) return;
    // Measuring goes on from here, so a later save sends only the minutes after this one.
    playStart_ = engine::Time::unscaledTime();
    AccountRequest request{"play_time", {{"minutes", minutes}}, {}};
    std::weak_ptr<LoginUserInfo> user = LocalUser;
    request.callback = [user, minutes](bool ok) {
        if (auto record = user.lock(); record && ok) record->PlayTime += minutes;
    };
    Send(std::move(request));
}

void kx_DataBase::SaveNewCoins(int amount, int coinIndex) {
    if (!LocalUser) return;
    Send({"coins", {{"amount", amount}, {"coin", coinIndex}}, {}});
}

void kx_DataBase::SaveUserMetaData(std::function<void(bool)> callback) {
    if (!LocalUser) {
        if (callback) callback(false);
        return;
    }
    Send({"meta", {{"meta", LocalUser->metaData.rawData.dump()}}, std::move(callback)});
}

void kx_DataBase::SetClanScore(int score) {
    if (!LocalUser || !LocalUser->HaveAClan()) return;
    Send({"clan_score", {{"clan", LocalUser->Clan->ClanID}, {"score", score}}, {}});
}

}  // namespace Vantor
