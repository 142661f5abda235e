/*
 * Reveals enemy markers on the minimap to the user's team for a set time and shows a notice worded
 * for either side. Initialitate schedules OnFinish and starts the reveal; the handler's activeAUVs
 * counts the reveals running for the local player, so overlapping ones share the markers.
 */
#include "modes/killstreaks/kx_UAV.h"

#include "foundation/net/kx_Extensions.h"
#include "match/hud/kx_MiniMapItem.h"
#include "modes/killstreaks/hud/kx_KillStreakAbilityUI.h"
#include "modes/killstreaks/kx_KillStreakData.h"
#include "modes/killstreaks/kx_KillStreakHandler.h"
#include "platform/net/NetworkService.h"

namespace Vantor::Addon::KillStreak {

void kx_UAV::Initialitate(float duration, const engine::net::PlayerPtr& actor) {
    kx_KillStreakAbilityBase::Initialitate(duration, actor);
    engine::Ref<kx_UAV> self(this);
    kx_Extensions::InvokeAfter(this, duration, [self] {
        if (self) self->OnFinish();
    });
    // Must come before the notice, whose text and colour side depend on the isActiveForLocal set
    // in here.
    ShowEnemysInMiniMap(true);
    if (kx_KillStreakAbilityUI* hud = kx_KillStreakAbilityUI::Instance()) {
        kx_KillStreakData* data = kx_KillStreakData::Instance();
        hud->ShowExecuterNotifier(isActiveForLocal ? "FRIENDLY AUV IN AIR" : "ENEMY AUV IN AIR", isActiveForLocal,
                                  data ? data->GetAbility(AbilityType::UAV) : nullptr);
    }
}

void kx_UAV::ShowEnemysInMiniMap(bool show) {
    // Letting go is this executer's own to do once it revealed (teams may have changed since).
    const Team local = kx_Extensions::GetPlayerTeam(engine::net::Network().LocalPlayer());
    if (!playerActor || (local != UserTeam() && !(isActiveForLocal && !show))) return;
    kx_KillStreakHandler* handler = kx_KillStreakHandler::Instance();
    if (!handler) return;
    if (show) {
        isActiveForLocal = true;
        ++handler->activeAUVs;
    }
    if (show) {
        for (kx_MiniMapItem* item : handler->EnemyMarkers()) item->SetRevealHold(true);
        return;
    }
    // Goes over every tracked marker, not just those EnemyMarkers gives now, so one revealed
    // earlier does not stay held.
    for (const auto& [actor, marker] : handler->enemysMiniMapItems)
        if (kx_MiniMapItem* item = marker.get()) item->SetRevealHold(false);
}

void kx_UAV::OnFinish() {
    if (finished_) return;
    finished_ = true;
    if (kx_KillStreakHandler* handler = kx_KillStreakHandler::Instance()) {
        // With two friendly ones up, the first end takes the count from 2 to 1 and the markers
        // stay; the second makes it 0 and releases them.
        if (isActiveForLocal) --handler->activeAUVs;
        if (handler->activeAUVs <= 0) ShowEnemysInMiniMap(false);
    }
    engine::Destroy(gameObject());
}

}  // namespace Vantor::Addon::KillStreak
