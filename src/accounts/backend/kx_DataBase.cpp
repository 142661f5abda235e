#include "accounts/backend/kx_DataBase.h"

#include <cmath>

#include "foundation/config/kx_GameData.h"
#include "foundation/services/AttributionData.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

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
    isLogged = user != nullptr;
    isGuest = false;
    LocalUser = std::move(user);
    ++t_generation;
}

kx_UserMetaData* kx_DataBase::GetLocalUserMetaData() {
    auto* db = Instance();
    return IsUserLogged() ? &db->LocalUser->metaData : nullptr;
}

void kx_DataBase::OnLogin(std::shared_ptr<LoginUserInfo> info) {
    SetLocalUser(std::move(info));
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    if (settings && settings->BanComprobationInMid && settings->CheckBanEach > 0 && !IsInvoking("BanComprobation")) {
        if (!HasMethod("BanComprobation")) RegisterMethod("BanComprobation", [this] { BanComprobation(); });
        InvokeRepeating("BanComprobation", static_cast<float>(settings->CheckBanEach),
                        static_cast<float>(settings->CheckBanEach));
    }
    OnLogin();
}

void kx_DataBase::BanComprobation() {
    if (!LocalUser) return;
    SignwellForm form;
    form.AddField("typ", 3);
    form.AddField("name", LocalUser->LoginName);
    form.AddField("ip", LocalUser->IP);
    engine::Ref<kx_DataBase> self(this);
    WebRequest().POST(GetURL(kx_SignwellDataBase::URLType::BanList), std::move(form), [self](const SignwellResult& result) {
        if (!self) return;
        if (result.isError()) {
            result.PrintError();
            self->CancelInvoke("BanComprobation");
            return;
        }
        if (result.HTTPCode() == 202) {
            engine::Debug::Log("You're banned");
            engine::SceneManager::LoadScene(0);
        }
    });
}

void kx_DataBase::SignOut() {
    SetLocalUser(std::make_shared<LoginUserInfo>());
    isLogged = false;
    isGuest = false;
    CacheAccessToken.clear();
    SessionToken.clear();
}

std::string kx_DataBase::GetUserToken() { return kx_SignwellDataBase::GetAPIToken(); }

bool kx_DataBase::RebuildSpinWheel(const std::string& reply) {
    std::optional<SpinWheelInternalData> data = SpinWheelInternalData::Parse(reply);
    if (!data) return false;
    spinWheelCommon.Rebuild(*data);
    return true;
}

std::uint64_t kx_DataBase::AccountGeneration() { return t_generation; }

bool kx_DataBase::IsUserLogged() {
    auto* db = Instance();
    return db && db->LocalUser && db->isLogged && !db->isGuest;
}

bool kx_DataBase::IsGuest() {
    auto* db = Instance();
    return !db || db->isGuest;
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
    if (!user || !user->Role.HasRole()) return;
    const SignwellAccountRoleRef admin = SignwellAccountRole::GetRoleRef("admin");
    const SignwellAccountRoleRef moderator = SignwellAccountRole::GetRoleRef("moderator");
    const bool isAdmin = admin.index() > 0 && user->Role == admin;
    const bool isModerator = moderator.index() > 0 && user->Role == moderator;
    kx_GameData* data = kx_GameData::Instance();
    if (!data || (!isAdmin && !isModerator)) return;
    for (const auto& entry : data->GameTeam)
        if (entry.UserName == user->NickName) return;
    kx_GameData::GameTeamInfo entry;
    entry.UserName = user->NickName;
    entry.m_Role = isAdmin ? kx_GameData::Role::Admin : kx_GameData::Role::Moderator;
    entry.m_Color = isAdmin ? KitColor(engine::Color::red()) : KitColor(engine::Color::blue());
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
    Send({"meta", {{"meta", LocalUser->metaData.ToString()}}, std::move(callback)});
}

void kx_DataBase::SetClanScore(int score) {
    if (!LocalUser || !LocalUser->HaveAClan()) return;
    Send({"clan_score", {{"clan", LocalUser->Clan->ClanID}, {"score", score}}, {}});
}

}  // namespace Vantor
