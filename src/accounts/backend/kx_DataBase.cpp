/*
 * Holds the signed-in account for the whole run: one object survives scene loads, and the static
 * queries read through it. A sign-in swaps the record, moves a generation counter on and restarts
 * the periodic ban check, and a sign-out clears the session as well. Saves are stamped with the
 * current session and queued, then pumped at once and again on each update. Late replies compare
 * generations to tell whether the account they asked about is still the current one.
 */
#include "accounts/backend/kx_DataBase.h"

#include "foundation/events/kx_AccountEvents.h"

#include "accounts/backend/kx_SignwellDataBase.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/services/AttributionData.h"
#include "platform/core/Log.h"
#include "platform/crypto/Hash.h"
#include "platform/scene/SceneManager.h"

namespace Vantor {

namespace {
// Thread-local, so a thread on which no client has awoken gets null from Instance().
thread_local engine::Ref<kx_DataBase> t_instance;
thread_local std::uint64_t t_generation = 0;
constexpr const char* kBanCheck = "BanComprobation";
}  // namespace

kx_DataBase* kx_DataBase::Instance() { return t_instance.get(); }

kx_DataBase::OnUpdateDataEvent& kx_DataBase::OnUpdateData() {
    thread_local OnUpdateDataEvent event("OnUpdateData");
    return event;
}

std::shared_ptr<LoginUserInfo> kx_DataBase::LocalUserInstance() {
    auto* db = Instance();
    return db ? db->LocalUser : nullptr;
}

// Any non-null record counts as logged in, even a blank one, so SignOut has to clear the flag
// again afterwards.
void kx_DataBase::SetLocalUser(std::shared_ptr<LoginUserInfo> user) {
    isLogged = user != nullptr;
    isGuest = false;
    LocalUser = std::move(user);
    ++t_generation;
}

kx_UserMetaData* kx_DataBase::GetLocalUserMetaData() {
    auto* db = Instance();
    // IsUserLogged already proves that both db and LocalUser are non-null, which is what allows
    // the dereference.
    return IsUserLogged() ? &db->LocalUser->metaData : nullptr;
}

bool kx_DataBase::IsItemPurchased(int itemType, int itemID) {
    if (!IsUserLogged()) return false;
    const auto& shop = Instance()->LocalUser->ShopData;
    return shop && shop->isItemPurchase(itemType, itemID);
}

void kx_DataBase::OnLogin(std::shared_ptr<LoginUserInfo> info) {
    // The record goes in first because the steps below read LocalUser, and a ban request captures
    // the generation set here.
    SetLocalUser(std::move(info));
    StartBanCheck();
    OnLogin();
}

void kx_DataBase::StartBanCheck() {
    // One periodic check at a time: a second sign-in restarts it.
    CancelInvoke(kBanCheck);
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    if (!settings || !settings->BanComprobationInMid || settings->CheckBanEach <= 0) return;
    if (!HasMethod(kBanCheck)) RegisterMethod(kBanCheck, [this] { BanComprobation(); });
    const float every = static_cast<float>(settings->CheckBanEach);
    // The first check waits a full interval: with CheckBanEach at 60, checks fall at 60, 120 and
    // so on, not at sign-in.
    InvokeRepeating(kBanCheck, every, every);
}

void kx_DataBase::BanComprobation() {
    if (!LocalUser) return;
    SignwellForm form;
    form.AddField("typ", 3);
    form.AddField("name", LocalUser->LoginName);
    form.AddField("ip", LocalUser->IP);
    engine::Ref<kx_DataBase> self(this);
    const std::uint64_t generation = t_generation;
    WebRequest().POST(GetURL(kx_SignwellDataBase::URLType::BanList), std::move(form), [self, generation](const SignwellResult& result) {
        if (!self) return;
        if (result.isError()) {
            result.PrintError();
            // A failed request ends the periodic check until the next sign-in starts it again.
            self->CancelInvoke(kBanCheck);
            return;
        }
        // Only 202 means banned. A request sent at generation 4 and answered at generation 5
        // concerns a replaced record, so it must not sign out the new one.
        if (result.HTTPCode() != 202 || generation != t_generation) return;
        // A banned account goes no further: the remembered session and the record go, and the
        // check stops, before the first scene loads.
        kx_SignwellDataBase::DeleteRememberCredentials();
        self->SignOut();
        engine::Debug::Log("You're banned");
        engine::SceneManager::LoadScene(0);
    });
}

void kx_DataBase::SignOut() {
    CancelInvoke(kBanCheck);
    // A blank record replaces the old one instead of null, so LocalUser stays readable after a
    // sign-out while IsUserLogged turns false.
    SetLocalUser(std::make_shared<LoginUserInfo>());
    isLogged = false;
    isGuest = false;
    CacheAccessToken.clear();
    SessionToken.clear();
}

std::string kx_DataBase::AccessTokenOf(const std::string& password) { return engine::Sha256Hex(password); }

std::string kx_DataBase::GetUserToken() { return kx_SignwellDataBase::GetAPIToken(); }

bool kx_DataBase::RebuildSpinWheel(const std::string& reply) {
    // Parsed before anything is touched, so an unreadable reply leaves the current wheel as it
    // was.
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

int kx_DataBase::GetCoin(int coinID) const {
    // An unknown coin reads as 0, just like an empty balance: with two currencies, ids 0 and 1 are
    // valid and 2 gives 0.
    if (!LocalUser || coinID < 0 || static_cast<std::size_t>(coinID) >= LocalUser->Coins.size()) return 0;
    return LocalUser->Coins[static_cast<std::size_t>(coinID)];
}

void kx_DataBase::FireUpdateData() {
    if (LocalUser && OnUpdateData().HasListeners()) OnUpdateData().Raise(*LocalUser);
}

void kx_DataBase::Awake() {
    // A second client removes its own object and returns before registering any handler, so the
    // first keeps the slot and its state.
    if (auto* first = t_instance.get(); first && first != this) {
        engine::Destroy(gameObject());
        return;
    }
    t_instance = this;
    gameObject()->SetName("Database");
    engine::DontDestroyOnLoad(gameObject());
    kx_AccountEvents::askMarkTutorialCompleted.Add(
        this, [this](std::function<void(bool)> saved) { return MarkTutorialCompleted(std::move(saved)); });
    // Captures no client: the current one is looked up at each call, and without one the buyer
    // stays blank.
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

void kx_DataBase::Update() {
    saves_.Pump(*this);
    Recount();
}

void kx_DataBase::OnDestroy() {
    // A duplicate destroyed by Awake fails this test, so it neither empties the slot nor makes
    // replies for the live account look stale.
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
    // Index 0 means the settings have no role with that key, while the first role in the list has
    // index 1.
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

void kx_DataBase::Send(AccountRequest request) {
    // Stamped now, not when posted, because SignOut clears SessionToken while earlier saves may
    // still be queued.
    request.session = SessionToken;
    saves_.Push(std::move(request));
    saves_.Pump(*this);
    Recount();
}

}  // namespace Vantor
