/*
 * Trigger entries, on foot or through a carrying vehicle, lead to ActOn, which kills at once or
 * starts the Count routine; Count then calls Tick every second. Leaving ends in Stop and running
 * out ends in Tick, and both go through Reset. The shared flag mOn bars a second countdown and
 * keeps the loop going. The field countDown holds the configured length, CountDown the seconds
 * left.
 */
#include "match/level/kx_DeathZone.h"

#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/events/kx_HudEvents.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/kx_Extensions.h"
#include "match/flow/kx_GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider.h"
#include "platform/text/Format.h"
#include "platform/ui/Text.h"
#include "player/health/kx_PlayerHealthManagerBase.h"

namespace Vantor {

void kx_DeathZone::Awake() {
    kx_NetworkHelper::Awake();
    CountDown = countDown;
    m_Collider = GetComponent<engine::Collider>();
    if (!m_Collider) engine::Debug::LogWarning("Kill Zone object doesn't have a collider attached!");
    Panel();
}

// Asks the HUD again on each call until it hands over a panel, then keeps that one; callers must
// handle null.
engine::GameObject* kx_DeathZone::Panel() {
    if (!m_killZoneUI) m_killZoneUI = kx_HudEvents::askKillZonePanel.Raise();
    return m_killZoneUI.get();
}

bool kx_DeathZone::IsCarrierOfLocalPlayer(const engine::Collider& other) {
    // A vehicle's body that carries the local player (as driver or passenger); the vehicle answers.
    if (other.gameObject()->tag() != "Metal") return false;
    return kx_EventHandler::askLocalPlayerInVehicle.Raise(other.transform()->root());
}

void kx_DeathZone::OnTriggerEnter(engine::Collider& other) {
    if (kx_Extensions::isLocalPlayerCollider(&other)) {
        ActOn(other.transform()->root());
        return;
    }
    if (!IsCarrierOfLocalPlayer(other)) return;
    // Taking the same collider out before adding it keeps each part listed once, so a single exit
    // removes it.
    std::erase_if(m_carriers, [&](const engine::Ref<engine::Collider>& c) { return !c || c.get() == &other; });
    m_carriers.emplace_back(&other);
    ActOn(other.transform()->root());
}

void kx_DeathZone::ActOn(engine::Transform* root) {
    if (!root || mOn) return;
    // The local player's health among the root's children: the player's own object, or a vehicle
    // whose seats hold the local player beside other players.
    kx_PlayerHealthManagerBase* health = nullptr;
    for (auto* candidate : root->GetComponentsInChildren<kx_PlayerHealthManagerBase>(true)) {
        auto* view = candidate->GetComponentInParent<engine::net::NetworkView>(true);
        if (view && view->isMine() && kx_Vantor::Utility::IsLocalPlayer(view->viewId())) {
            health = candidate;
            break;
        }
    }
    if (!health || health->GetHealth() < 1) return;
    if (instaKill) {
        kx_Vantor::LocalPlayer::Suicide(true);
        return;
    }
    mOn = true;
    UpdatePanel();
    StartCoroutine(Count(), "Count");
}

engine::Routine kx_DeathZone::Count() {
    // Waiting first gives the full count its second: with countDown 5, the fifth Tick reaches 0
    // about five seconds after entry.
    co_await engine::WaitForSeconds(1);
    while (mOn) {
        Tick();
        // Tick may just have reset the zone. Waiting again here would let an entry within that
        // second set mOn and keep this loop running beside the new one.
        if (!mOn) break;
        co_await engine::WaitForSeconds(1);
    }
}

void kx_DeathZone::UpdatePanel() {
    engine::GameObject* panel = Panel();
    if (!panel) return;
    panel->SetActive(true);
    const std::string text = CustomMessage.empty() ? engine::Format(kx_GameTexts::KillZoneMessage, CountDown)
                                                   : engine::Format(CustomMessage, CountDown);
    if (auto* label = panel->GetComponentInChildren<engine::ui::Text>(true)) label->SetText(text);
}

void kx_DeathZone::Tick() {
    CountDown -= 1;
    UpdatePanel();
    if (CountDown > 0) return;
    if (auto* view = kx_NetworkHelper::FindPlayerView(kx_Vantor::LocalPlayer::ViewID()))
        if (auto* health = view->transform()->root()->GetComponentInChildren<kx_PlayerHealthManagerBase>(true))
            health->Suicide();
    // The routine ends by itself on mOn false.
    Reset();
}

void kx_DeathZone::Stop() {
    // The name must match the one given to StartCoroutine. Reset alone would leave the routine
    // asleep until its next check of mOn.
    StopCoroutine("Count");
    Reset();
}

void kx_DeathZone::Reset() {
    CountDown = countDown;
    if (engine::GameObject* panel = Panel()) panel->SetActive(false);
    mOn = false;
}

void kx_DeathZone::OnTriggerExit(engine::Collider& other) {
    if (kx_Extensions::isLocalPlayerCollider(&other)) {
        Stop();
        return;
    }
    // The vehicle carrying the local player left the zone with its last body part.
    const auto before = m_carriers.size();
    std::erase_if(m_carriers, [&](const engine::Ref<engine::Collider>& c) { return !c || c.get() == &other; });
    // The list must have shrunk as well as be empty, or an unrelated collider leaving would stop
    // the countdown of a player on foot. With two parts inside, the first exit leaves one and the
    // count goes on; the second stops it.
    if (before != m_carriers.size() && m_carriers.empty()) Stop();
}

}  // namespace Vantor
