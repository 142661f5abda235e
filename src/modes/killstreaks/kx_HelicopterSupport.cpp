/*
 * Runs one helicopter call from start to removal. Initialitate sets the end timer and then calls
 * CallSupport, which creates and sets up the helicopter on the user's machine and shows the notice
 * on whichever machine runs it. When the timer fires, OnFinish either removes this object at once
 * or, on the user's machine, first sends the helicopter away. This object has to outlive the
 * withdrawal there, because it holds the reference through which the helicopter is destroyed.
 */
#include "modes/killstreaks/kx_HelicopterSupport.h"

#include "foundation/net/kx_Extensions.h"
#include "match/flow/kx_GameManager.h"
#include "modes/killstreaks/hud/kx_KillStreakAbilityUI.h"
#include "modes/killstreaks/kx_HelicopterSupportAI.h"
#include "modes/killstreaks/kx_KillStreakData.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkService.h"

namespace Vantor::Addon::KillStreak {

void kx_HelicopterSupport::Initialitate(float duration, const engine::net::PlayerPtr& actor) {
    // CallSupport depends on the user's identity, which nothing here sets, so the base call has to
    // come first.
    kx_KillStreakAbilityBase::Initialitate(duration, actor);
    engine::Ref<kx_HelicopterSupport> self(this);
    kx_Extensions::InvokeAfter(this, duration, [self] {
        if (self) self->OnFinish();
    });
    CallSupport();
}

void kx_HelicopterSupport::CallSupport() {
    if (IsLocalUser()) {
        engine::Vector3 from;
        if (kx_GameManager* gm = kx_GameManager::Instance())
            if (engine::GameObject* player = gm->LocalPlayer.get()) from = player->transform()->position();
        // A player at (10, 0, 20) gets the helicopter at (10, 75, 670).
        engine::GameObject* copy = engine::net::Network().Instantiate(helicopterTemplate, from + kArrivalOffset,
                                                                        engine::Quaternion::identity());
        if (auto* ai = copy ? copy->GetComponent<kx_HelicopterSupportAI>() : nullptr) {
            instancedHelicopter = ai;
            // SetupFor takes the helicopter's present position as its start, so it must follow the
            // creation at the arrival point.
            ai->SetupFor(playerActor);
        } else {
            engine::Debug::LogWarning("The helicopter \"" + helicopterTemplate + "\" could not be created.");
        }
    }
    const Team local = kx_Extensions::GetPlayerTeam(engine::net::Network().LocalPlayer());
    // The user's own call counts as friendly without comparing teams.
    const bool friendly = IsLocalUser() || (playerActor && kx_Extensions::GetPlayerTeam(playerActor) == local);
    if (kx_KillStreakAbilityUI* hud = kx_KillStreakAbilityUI::Instance()) {
        kx_KillStreakData* data = kx_KillStreakData::Instance();
        hud->ShowExecuterNotifier(friendly ? "FRIENDLY HELICOPTER SUPPORT IN COMING" : "ENEMY HELICOPTER SUPPORT IN COMING",
                                  friendly, data ? data->GetAbility(AbilityType::Helicopter) : nullptr);
    }
}

void kx_HelicopterSupport::OnFinish() {
    // OnFinish is public and also called by the timer; a second call must not start another
    // withdrawal.
    if (finished_) return;
    finished_ = true;
    kx_HelicopterSupportAI* helicopter = instancedHelicopter.get();
    // Other machines hold no helicopter reference and have nothing to wait for. The same path
    // cleans up when creation failed.
    if (!IsLocalUser() || !helicopter) {
        engine::Destroy(gameObject());
        return;
    }
    // From the next update on, Movement heads for the start position instead of the player.
    helicopter->drawBack = true;
    engine::Ref<kx_HelicopterSupport> self(this);
    kx_Extensions::InvokeAfter(this, kWithdrawSeconds, [self] {
        if (!self) return;
        // Removed through the network service, as it was created there; this ability object is
        // destroyed locally.
        if (kx_HelicopterSupportAI* h = self->instancedHelicopter.get()) engine::net::Network().Destroy(h->gameObject());
        engine::Destroy(self->gameObject());
    });
}

}  // namespace Vantor::Addon::KillStreak
