/*
 * Carries a hit on a bot from the machine that caused it to the whole room, and settles the bot's
 * death. DoDamage filters the hit and sends it to all; each receiver checks the arguments and the
 * sender, then ApplyDamage lowers its own copy of Health. The copies agree because they apply the
 * same calls, though the master can also set the value outright. When Health runs out, Die cleans
 * up on each machine, while credit for the kill is given on one: the master for a bot killer, the
 * killer's own machine for a player.
 */
#include "modes/bots/kx_AIShooterHealth.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_KillFeedBase.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/pool/kx_ObjectPoolingBase.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/kx_CrosshairBase.h"
#include "match/hud/kx_NamePlateBase.h"
#include "match/room/kx_RoomSettings.h"
#include "modes/bots/AIEnums.h"
#include "modes/bots/kx_AIAnimationBase.h"
#include "modes/bots/kx_AIMananger.h"
#include "modes/bots/kx_AIShooter.h"
#include "modes/bots/kx_AIShooterAttackBase.h"
#include "modes/bots/kx_AIShooterReferences.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/net/NetworkService.h"
#include "platform/text/Format.h"
#include "player/health/DamageData.h"
#include "player/health/kx_DamageGuard.h"
#include "player/kx_PlayerReferencesCommon.h"

namespace Vantor {

using engine::net::MessageInfo;
using engine::net::NetArray;
using engine::net::NetHashtable;

namespace {
// Die appends this mark to object names, and ApplyDamage reads it to ignore dead attackers. Die
// and WithoutDeathMark spell the text out themselves, so a change has to reach all of them.
constexpr const char* kDeathMark = "(die)";
// Marks a weapon name that stands for a kill feed icon: DoDamage puts it in front,
// CreditLocalPlayer cuts it off.
constexpr const char* kCustomPrefix = "cmd:";

bool RoomFriendlyFire() {
    return kx_RoomNetwork::GetRoomProperties().ValueOr<bool>(PropertiesKeys::RoomFriendlyFire, false);
}

// The mark with its leading space goes first, so "Bot 3 (die)" becomes "Bot 3" without a trailing
// blank. The inner loop also removes repeated marks.
std::string WithoutDeathMark(std::string name) {
    for (const char* mark : {" (die)", "(die)"})
        for (auto at = name.find(mark); at != std::string::npos; at = name.find(mark)) name.erase(at, std::string(mark).size());
    return name;
}

// The kill feed's custom icons (killers that are no catalogue weapon) come
// with the kill feed's icon list; a feed without one has none.
template <class Feed>
std::optional<std::string> CustomIconNameOf(const Feed* feed, int index) {
    // The feed type is a template parameter because if constexpr discards the unused branch only
    // inside a template; this compiles whether or not the feed class has the lookup.
    if constexpr (requires { feed->GetCustomIconByIndex(index)->Name; }) {
        const auto* icon = feed ? feed->GetCustomIconByIndex(index) : nullptr;
        if (icon) return icon->Name;
    } else {
        (void)feed, (void)index;
    }
    return std::nullopt;
}

template <class Feed>
int CustomIconIndexOf(const Feed* feed, const std::string& name) {
    if constexpr (requires { feed->GetCustomIconIndex(name); }) {
        return feed ? feed->GetCustomIconIndex(name) : -1;
    } else {
        (void)feed, (void)name;
        return -1;
    }
}

// The name of the kill feed's custom icon at `index`, or nothing.
std::optional<std::string> CustomIconName(int index) { return CustomIconNameOf(kx_KillFeedBase::Instance(), index); }

int CustomIconIndex(const std::string& name) { return CustomIconIndexOf(kx_KillFeedBase::Instance(), name); }
}  // namespace

void kx_AIShooterHealth::Awake() {
    kx_PlayerHealthManagerBase::Awake();
    RegisterCalls();
}

void kx_AIShooterHealth::Start() {
    // Repeats the call from Awake in case there was no network view yet; once registration has
    // succeeded it does nothing.
    RegisterCalls();
    if (!references) references = GetComponent<kx_AIShooterReferences>();
    // Called for its side effect: it fills the cached brain and shooterAgent.
    Brain();
}

kx_AIShooter* kx_AIShooterHealth::Brain() {
    // The hub's brain comes first, then one on the same object. A failed search is not remembered,
    // so the next call tries again and callers must accept null.
    if (!m_AIShooter) {
        kx_AIShooterReferences* hub = references ? references.get() : GetComponent<kx_AIShooterReferences>();
        if (hub) m_AIShooter = hub->aiShooter;
        if (!m_AIShooter) m_AIShooter = GetComponent<kx_AIShooter>();
    }
    if (!shooterAgent) shooterAgent = m_AIShooter;
    return m_AIShooter.get();
}

bool kx_AIShooterHealth::IsDeath() {
    const kx_AIShooter* brain = Brain();
    return brain && brain->isDeath;
}

// A view id holds its owner's actor number in the thousands: a player's hit from view 2001 must
// come from actor 2. Ids below 1000 belong to no player, so the master has to send those.
bool kx_AIShooterHealth::DamageSenderAllowed(const MessageInfo& info, int viewID, bool fromBot) const {
    const engine::net::PlayerPtr& sender = info.sender;
    if (!sender) return false;
    // A bot's hits happen on the master; a player's on the machine of the player who owns the attacking view.
    if (fromBot || viewID < 1000) return sender->isMasterClient();
    return sender->actorNumber() == viewID / 1000;
}

void kx_AIShooterHealth::RegisterCalls() {
    if (callsRegistered_) return;
    engine::net::NetworkView* view = networkView();
    if (!view) return;
    // Set only once a view exists, so an early call without one leaves the way open for a later
    // attempt.
    callsRegistered_ = true;
    view->RegisterRpc(this, kDoDamage, [this](const NetArray& a, const MessageInfo& info) {
        if (!kx_DamageGuard::AcceptDoDamage(a, info, networkView(), gameObject()->name())) return;
        // The values are dereferenced below without a further check, so this test has to come
        // first. Count, order and types must match what DoDamage sends.
        const bool typed = a.size() == 6 && a[0].Is<std::int32_t>() && a[1].Is<std::string>() &&
                           a[2].Is<engine::Vector3>() && a[3].Is<std::int32_t>() && a[4].Is<bool>() && a[5].Is<bool>();
        if (!typed) {
            engine::Debug::LogWarning("Dropped \"RpcDoDamage\" on " + gameObject()->name() +
                                      ": missing or wrongly typed arguments.");
            return;
        }
        const int damage = *a[0].Get<std::int32_t>();
        const int viewID = *a[3].Get<std::int32_t>();
        const bool fromBot = *a[4].Get<bool>();
        // ApplyDamage subtracts the amount, so a negative one would heal the bot; zero passes.
        if (damage < 0 || !DamageSenderAllowed(info, viewID, fromBot)) {
            engine::Debug::LogWarning(engine::Format("Refused \"RpcDoDamage\" on {0} from actor {1} for view {2}.",
                                                     gameObject()->name(), info.senderActor, viewID));
            return;
        }
        ApplyDamage(damage, *a[1].Get<std::string>(), *a[2].Get<engine::Vector3>(), viewID, fromBot,
                    *a[5].Get<bool>());
    });
    view->RegisterRpc(this, kSyncHealth, [this](const NetArray& a, const MessageInfo& info) {
        if (!info.sender || !info.sender->isMasterClient() || a.size() != 1 || !a[0].Is<std::int32_t>()) {
            engine::Debug::LogWarning(engine::Format(
                "Refused \"RpcSyncHealth\" on {0} from actor {1}: not one int from the master.", gameObject()->name(),
                info.senderActor));
            return;
        }
        Health = *a[0].Get<std::int32_t>();
    });
}

// ---- damage ------------------------------------------------------------------------------------

void kx_AIShooterHealth::DoDamage(DamageData& damageData) {
    try {
        const kx_GameData* data = kx_GameData::Instance();
        std::string weaponName = data ? data->GetWeapon(damageData.GunID).Name : std::string();
        // Negative gun ids encode icons: -1 is icon 0 and -3 is icon 2. If no icon is found, the
        // name read above stays.
        if (damageData.GunID < 0)
            if (auto icon = CustomIconName(-(damageData.GunID + 1))) weaponName = kCustomPrefix + *icon;
        // The actor is dereferenced in the next call; throwing here turns a record without one
        // into a logged warning and a lost hit.
        if (!damageData.VantorActor) throw std::runtime_error("the record has no actor");
        DoDamage(damageData.Damage, weaponName, damageData.Direction, damageData.ActorViewID,
                 !damageData.VantorActor->isRealPlayer, damageData.VantorActor->Team, damageData.isHeadShot);
    } catch (const std::exception&) {
        engine::Debug::LogWarning("AI Damage Issue " + damageData.GetAsHashtable().ToString());
    }
}

void kx_AIShooterHealth::DoDamage(int damage, const std::string& weaponName, const engine::Vector3& direction,
                                  int viewID, bool fromBot, Team team, bool isHeadShot) {
    kx_AIShooter* brain = Brain();
    if (IsDeath() || Health <= 0) return;
    // A hit from the bot's own team is dropped unless the mode has one team or the room allows
    // friendly fire. The team is tested here because the message does not carry it.
    if (!isOneTeamModeUpdate() && !RoomFriendlyFire() && brain && team == brain->AITeam) return;
    if (engine::net::NetworkView* view = networkView())
        view->RPC(kDoDamage, engine::net::RpcTarget::All, static_cast<std::int32_t>(damage), weaponName, direction,
                  static_cast<std::int32_t>(viewID), fromBot, isHeadShot);
}

void kx_AIShooterHealth::ApplyDamage(int damage, const std::string& weaponName, const engine::Vector3& direction,
                                     int viewID, bool fromBot, bool isHeadShot) {
    kx_AIShooter* brain = Brain();
    // Hits that arrive after the killing one stop here, so Die runs once per death. With 30
    // health, hits of 25 leave 5, then -20 and death; a third changes nothing.
    if (IsDeath() || !brain) return;
    Health -= damage;
    // A new attacker releases the bot from its single target; the choice further down may bind it
    // again.
    if (viewID != LastActorEnemy) brain->FocusOnSingleTarget = false;
    LastActorEnemy = viewID;
    if (kx_RoomNetwork::IsMasterClient()) brain->OnGetHit(direction);
    if (viewID == kx_Vantor::LocalPlayer::ViewID() && !fromBot) {
        if (kx_CrosshairBase* crosshair = kx_CrosshairBase::Instance()) crosshair->OnHit();
        ReportLocalHit(damage);
    }
    if (Health <= 0) {
        Die(viewID, fromBot, isHeadShot, weaponName, direction);
        return;
    }
    if (kx_GameManager* gm = kx_GameManager::Instance())
        if (engine::Transform* attacker = gm->FindActor(viewID);
            attacker && attacker->gameObject()->name().find(kDeathMark) == std::string::npos) {
            engine::Transform* aim = attacker;
            if (auto* hub = attacker->gameObject()->GetComponent<kx_PlayerReferencesCommon>())
                if (engine::Transform* t = hub->BotAimTarget()) aim = t;
            engine::Transform* current = brain->Target.get();
            const engine::Vector3 here = transform()->position();
            // The attacker must be more than 7 units nearer than the current target, which keeps
            // the bot from flipping between two similar distances: with the target at 30, an
            // attacker at 22 takes over and one at 24 does not. Roots are compared because the
            // target may be an aim point inside the attacker's body.
            const bool closer =
                current && current->root() != attacker->root() &&
                engine::Vector3::Distance(here, attacker->position()) + 7 < engine::Vector3::Distance(here, current->position());
            if (!current || closer) {
                brain->FocusOnSingleTarget = true;
                brain->Target = aim;
            }
        }
    if (kx_AIShooterReferences* hub = references.get())
        if (kx_AIAnimationBase* animation = hub->aiAnimation.get()) animation->OnGetHit();
}

// ---- death -------------------------------------------------------------------------------------

void kx_AIShooterHealth::Die(int viewID, bool fromBot, bool isHeadShot, std::string weaponName,
                             const engine::Vector3& direction) {
    kx_AIShooter* brain = Brain();
    kx_AIShooterReferences* hub = references.get();
    const bool master = kx_RoomNetwork::IsMasterClient();
    // Set before anything else, so IsDeath already answers true for whatever the following steps
    // trigger. The brain is not null here: ApplyDamage has checked it.
    brain->isDeath = true;
    brain->OnDeath();
    engine::GameObject* body = gameObject();
    body->SetName(body->name() + " (die)");
    // An aim target on the body's own object is skipped, or its name would get the mark twice.
    if (engine::Transform* aim = brain->AimTarget(); aim && aim->gameObject() != body)
        aim->gameObject()->SetName(aim->gameObject()->name() + " (die)");
    if (hub)
        if (kx_AIShooterAttackBase* weapon = hub->shooterWeapon.get()) weapon->OnDeath();
    brain->SetEnabled(false);
    // A dead body leaves the crowd: the living neither steer around it nor pay for its steering.
    if (master)
        if (engine::NavMeshAgent* agent = brain->Agent(); agent && agent->enabled()) {
            agent->SetIsStopped(true);
            agent->SetEnabled(false);
        }
    if (hub)
        if (kx_NamePlateBase* plate = hub->namePlateDrawer.get()) plate->SetActive(false);
    kx_GameManager* gm = kx_GameManager::Instance();
    // The record is found by the brain's name, since the object's name has just changed.
    if (gm)
        if (auto record = gm->GetVantorPlayer(brain->AIName())) record->isAlive = false;

    // Filled only on the master and only for a bot killer; in other cases the event carries an
    // empty name and listeners have killerView.
    std::string killerName;
    if (fromBot && master)
        CreditBotKiller(viewID, weaponName, isHeadShot, killerName);
    else if (!fromBot && viewID == kx_Vantor::LocalPlayer::ViewID())
        CreditLocalPlayer(weaponName, isHeadShot);

    const kx_GameData* data = kx_GameData::Instance();
    if (data && data->showDeathIcons && !isOneTeamModeUpdate() && brain->AITeam == kx_Vantor::LocalPlayer::Team)
        if (kx_ObjectPoolingBase* pool = kx_ObjectPoolingBase::Instance())
            pool->Instantiate("deathicon", transform()->position(), transform()->rotation());
    kx_EventHandler::DispatchRemotePlayerDeath(std::make_shared<VantorPlayer>(networkView(), false, false));
    BotDied death;
    death.botView = networkView() ? networkView()->viewId() : 0;
    death.bot = brain->AIName();
    death.botTeam = brain->AITeam;
    death.killer = killerName;
    death.killerView = viewID;
    death.byBot = fromBot;
    death.byLocalPlayer = !fromBot && viewID == kx_Vantor::LocalPlayer::ViewID();
    death.weaponName = weaponName;
    death.headShot = isHeadShot;
    death.body = body;
    // The bot manager keeps its statistics and, on the master, retires the bot.
    kx_EventHandler::onBotDied.Raise(death);
    // One machine sends the removal, so the room gets a single message per death.
    if (!master) return;
    NetHashtable message{{"type", static_cast<std::uint8_t>(AIRemoteCallType::DestroyBot)}, {"direction", direction}};
    // The flag depends on the weapon's name containing "Grenade", so renaming such a weapon
    // changes the message.
    if (weaponName.find("Grenade") != std::string::npos) message.Set("explosion", true);
    if (engine::net::NetworkView* view = networkView())
        view->RPC("RPCShooterBot", engine::net::RpcTarget::All, message);
}

void kx_AIShooterHealth::CreditBotKiller(int viewID, const std::string& weaponName, bool isHeadShot,
                                         std::string& killerName) {
    kx_AIShooter* brain = Brain();
    engine::net::NetworkView* killerView = engine::net::Network().GetView(viewID);
    kx_AIShooter* killer = killerView ? killerView->GetComponent<kx_AIShooter>() : nullptr;
    Team team = Team::None;
    if (killer) {
        // The killer may have died in the meantime, so a name taken from its object is stripped of
        // the mark.
        killerName = !killer->AIName().empty() ? killer->AIName() : WithoutDeathMark(killerView->gameObject()->name());
        if (kx_AIMananger* manager = kx_AIMananger::Instance()) manager->SetBotKill(killerName);
        team = killer->AITeam;
    } else {
        killerName = "Unknown";
        // Nobody's team (Team::None): the line shows in the neutral colour.
        engine::Debug::LogWarning("Bot who kill this bot can't be found");
    }
    const kx_GameData* data = kx_GameData::Instance();
    kx_KillFeedBase::SendKillLine(killerName, brain->AIName(), team, data ? data->GetWeaponID(weaponName) : -1,
                                  isHeadShot);
}

void kx_AIShooterHealth::CreditLocalPlayer(std::string weaponName, bool isHeadShot) {
    kx_AIShooter* brain = Brain();
    const kx_GameData* data = kx_GameData::Instance();
    int weaponID = data ? data->GetWeaponID(weaponName) : -1;
    if (weaponID == -1 || weaponName.find(kCustomPrefix) != std::string::npos) {
        if (auto at = weaponName.find(kCustomPrefix); at != std::string::npos)
            weaponName.erase(at, std::string(kCustomPrefix).size());
        // A source that is no icon either keeps -1 (no icon) rather than pointing at icon 0.
        if (const int index = CustomIconIndex(weaponName); index >= 0) weaponID = ~index;
    }
    const BotKillConsideration rule = data ? data->howConsiderBotsEliminations : BotKillConsideration::SameAsRealPlayers;
    LocalKillCredit credit;
    credit.lineVictim = brain->AIName();
    // Die has already renamed the body, so the fallback name must lose its mark.
    credit.victim = !brain->AIName().empty() ? brain->AIName() : WithoutDeathMark(gameObject()->name());
    credit.killMethod = weaponName;
    credit.gunID = weaponID;
    credit.headShot = isHeadShot;
    // DoNotCountAtAll gives neither kill nor score, SameAsRealPlayers gives both, and any other
    // rule counts the kill without score.
    credit.countsKill = rule != BotKillConsideration::DoNotCountAtAll;
    credit.countsScore = rule == BotKillConsideration::SameAsRealPlayers;
    CreditLocalKill(credit);
    if (credit.countsKill) kx_RoomSettings::IncreaseMatchPersistData("bot-kills", 1);
    const Team localTeam = kx_Vantor::LocalPlayer::Team;
    if (kx_GameManager* gm = kx_GameManager::Instance()) {
        gm->SetPoint(1, GameMode::TDM, localTeam);
        gm->SetPoint(1, GameMode::Tutorial, localTeam);
    }
}

// ---- repeated damage and removal ---------------------------------------------------------------

void kx_AIShooterHealth::TakeRepetingDamage(DamageData& record) {
    DoDamage(record.Damage, kBurn, record.Direction, kx_Vantor::LocalPlayer::ViewID(), false,
             kx_Vantor::LocalPlayer::Team, false);
}

// Removes the bot without a death: Health, kill credit and onBotDied are left alone. The call is
// buffered, so players who join later receive it too.
void kx_AIShooterHealth::DestroyEntity() {
    NetHashtable message{{"type", static_cast<std::uint8_t>(AIRemoteCallType::DestroyBot)}, {"instant", true}};
    if (engine::net::NetworkView* view = networkView())
        view->RPC("RPCShooterBot", engine::net::RpcTarget::AllBuffered, message);
}

}  // namespace Vantor
