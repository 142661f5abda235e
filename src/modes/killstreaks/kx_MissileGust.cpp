/*
 * Runs a missile strike in two halves. On the user's machine Initialitate frees the cursor and
 * waits for a point on the minimap; OnPointChosen then consumes the ability, and SetMissilesTo
 * scatters start points and sends them over the network. InstanceMissiles takes such points and
 * creates the missiles one by one in a routine run by the handler. A missing minimap, a chosen
 * point and the user's death all give the cursor back and clear the handler's isExecutingAbility,
 * without which the next ability could find the state of this one.
 */
#include "modes/killstreaks/kx_MissileGust.h"

#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "match/hud/minimap/kx_MiniMap.h"
#include "match/hud/minimap/kx_MiniMapUtils.h"
#include "modes/killstreaks/hud/kx_KillStreakAbilityUI.h"
#include "modes/killstreaks/kx_KillStreakData.h"
#include "modes/killstreaks/kx_KillStreakHandler.h"
#include "modes/killstreaks/kx_Missile.h"
#include "platform/app/Display.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/math/Random.h"
#include "platform/net/NetValue.h"
#include "platform/net/NetworkService.h"
#include "platform/render/Texture2D.h"

namespace Vantor::Addon::KillStreak {

using engine::net::NetArray;
using engine::net::NetHashtable;
using engine::net::NetValue;

void kx_MissileGust::OnEnable() {
    kx_KillStreakAbilityBase::OnEnable();
    DisableIcon();
    // The listener holds a Ref and tests it, so an event that comes after the executer is gone
    // does nothing.
    engine::Ref<kx_MissileGust> self(this);
    kx_EventHandler::onLocalPlayerDeath.Add(this, [self] {
        if (self) self->OnLocalDeath();
    });
}

void kx_MissileGust::OnDisable() {
    kx_EventHandler::RemoveAll(this);
    kx_KillStreakAbilityBase::OnDisable();
}

void kx_MissileGust::GiveCursorBack() {
    // The block is lifted before the lock is requested, the same order Initialitate uses when it
    // frees the cursor.
    kx_UtilityHelper::BlockCursorForUser = false;
    kx_UtilityHelper::LockCursor(true);
    engine::Cursor::RestoreDefault();
}

void kx_MissileGust::Initialitate(float duration, const engine::net::PlayerPtr& actor) {
    kx_KillStreakAbilityBase::Initialitate(duration, actor);
    DisableIcon();
    // Everything below changes this machine's cursor and minimap, so it is for the user alone.
    if (!IsLocalUser()) return;
    // The player points with a free cursor that nothing else may capture meanwhile.
    kx_UtilityHelper::BlockCursorForUser = false;
    kx_UtilityHelper::LockCursor(false);
    kx_UtilityHelper::BlockCursorForUser = true;
    engine::Cursor::SetCursor(cursorIcon, kCursorHotSpot, engine::CursorMode::ForceSoftware);
    kx_MiniMap* minimap = kx_MiniMapUtils::GetMiniMap(0);
    if (!minimap) {
        engine::Debug::LogWarning("Minimap is not integrated in this map, you can't use this ability.");
        GiveCursorBack();
        // The ability stays unspent and every ability stays usable.
        if (kx_KillStreakHandler* handler = kx_KillStreakHandler::Instance()) handler->isExecutingAbility = false;
        OnFinish();
        return;
    }
    // Set before the request, so that an answer given during the call itself would be accepted.
    waiting_ = true;
    engine::Ref<kx_MissileGust> self(this);
    minimap->OpenFullScreenAndWaitForIndication([self](const engine::Vector3& point) {
        if (self) self->OnPointChosen(point);
    });
    minimap->DefaultHeight = minimap->MaxZoom;
}

void kx_MissileGust::OnPointChosen(const engine::Vector3& point) {
    // One strike takes one point: a second answer, or one arriving after death cleared the flag,
    // is dropped.
    if (!waiting_) return;
    waiting_ = false;
    GiveCursorBack();
    if (kx_KillStreakHandler* handler = kx_KillStreakHandler::Instance()) {
        kx_KillStreakData* data = kx_KillStreakData::Instance();
        // The entry is consumed only once a point exists; the exits for a missing minimap and for
        // death do not consume it.
        if (kx_KillstreakAbilityInfo* entry = data ? data->GetAbility(AbilityType::MissileGust) : nullptr)
            handler->Consume(entry);
        handler->isExecutingAbility = false;
    }
    transform()->SetPosition(point);
    SetMissilesTo(point);
    if (engine::Behaviour* icon = clampIcon.get()) icon->SetEnabled(true);
    if (kx_MiniMap* minimap = kx_MiniMapUtils::GetMiniMap(0))
        if (engine::GameObject* message = minimap->message.get()) message->SetActive(false);
}

void kx_MissileGust::SetMissilesTo(const engine::Vector3& point) {
    NetArray positions;
    for (int i = 0; i < gustOf; ++i) {
        // The scatter matters in x and z only, since the height is overwritten next. With a radius
        // of 7 and an altitude of 100, the point (20, 3, 40) gives starts with x from 13 to 27, z
        // from 33 to 47 and y at 100.
        engine::Vector3 start = point + engine::Random::insideUnitSphere() * impactArea;
        start.y = instanceAltitude;
        positions.Push(NetValue(start));
    }
    // Registered before the event goes out, because the user's missiles find the icon to turn off
    // through this reference.
    if (kx_KillStreakHandler* handler = kx_KillStreakHandler::Instance()) handler->currentMissileExecuter = this;
    NetHashtable data;
    data.Set("abilityID", NetValue(static_cast<std::int32_t>(AbilityType::MissileGust)));
    if (const engine::net::PlayerPtr& local = engine::net::Network().LocalPlayer())
        data.Set("player", NetValue(engine::net::PlayerRef{local->actorNumber()}));
    data.Set("positions", NetValue(std::move(positions)));
    if (kx_RoomNetwork* network = kx_RoomNetwork::Instance()) network->SendDataOverNetwork(EventCodes::KillStreaks, data);
}

// Also runs when the point was chosen earlier: there is then no minimap wait to cancel, but the
// cursor, the handler's flag and the object are still dealt with.
void kx_MissileGust::OnLocalDeath() {
    if (waiting_)
        if (kx_MiniMap* minimap = kx_MiniMapUtils::GetMiniMap(0)) minimap->CancelWaiterForIndication();
    waiting_ = false;
    GiveCursorBack();
    if (kx_KillStreakHandler* handler = kx_KillStreakHandler::Instance()) handler->isExecutingAbility = false;
    OnFinish();
}

void kx_MissileGust::OnFinish() {
    // Destruction is requested once, however often the finish is called.
    if (finished_) return;
    finished_ = true;
    engine::Destroy(gameObject());
}

void kx_MissileGust::DisableIcon() {
    if (engine::Behaviour* icon = clampIcon.get()) icon->SetEnabled(false);
}

// Static, so it works on machines that have no executer. The handler runs the routine, so the
// salvo does not depend on the executer living on.
void kx_MissileGust::InstanceMissiles(const std::string& missileTemplate, const std::vector<engine::Vector3>& positions,
                                      const engine::net::PlayerPtr& actor) {
    const Team local = kx_Extensions::GetPlayerTeam(engine::net::Network().LocalPlayer());
    // A strike without a known actor is announced as the enemy's.
    const bool friendly = actor && kx_Extensions::GetPlayerTeam(actor) == local;
    if (kx_KillStreakAbilityUI* hud = kx_KillStreakAbilityUI::Instance()) {
        kx_KillStreakData* data = kx_KillStreakData::Instance();
        hud->ShowExecuterNotifier(friendly ? "FRIENDLY AIRSTREAK INCOMING" : "ENEMY AIRSTREAK INCOMING", friendly,
                                  data ? data->GetAbility(AbilityType::MissileGust) : nullptr);
    }
    if (kx_KillStreakHandler* handler = kx_KillStreakHandler::Instance())
        handler->StartCoroutine(DoInstanceMissils(missileTemplate, positions, actor), "DoInstanceMissils");
}

// The parameters are taken by value because the routine outlives the call that starts it:
// references would dangle after the first wait.
engine::Routine kx_MissileGust::DoInstanceMissils(std::string missileTemplate, std::vector<engine::Vector3> positions,
                                                  engine::net::PlayerPtr actor) {
    const engine::net::PlayerPtr local = engine::net::Network().LocalPlayer();
    // Players are compared by actor number; if either is missing, the missiles count as another
    // machine's copies.
    const bool isNetwork = !actor || !local || actor->actorNumber() != local->actorNumber();
    for (const engine::Vector3& start : positions) {
        engine::GameObject* copy = engine::Templates::Has(missileTemplate)
                                       ? engine::Templates::Instantiate(missileTemplate, start, engine::Quaternion::identity())
                                       : nullptr;
        if (auto* missile = copy ? copy->GetComponent<kx_Missile>() : nullptr) missile->SetInfo(isNetwork);
        else engine::Debug::LogWarning("The missile template \"" + missileTemplate + "\" has no missile.");
        // Three missiles therefore start within 0.4 to 1 second of the first. The pause is drawn
        // here and not sent, so the machines share the start points but not the exact timing.
        co_await engine::WaitForSeconds(engine::Random::Range(0.2f, 0.5f));
    }
}

}  // namespace Vantor::Addon::KillStreak
