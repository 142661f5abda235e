/*
 * Drives the timer of repeated damage and turns the local player's hits and kills into sound,
 * events and score. DoRepetingDamage stores the shared info and starts the timer; each tick builds
 * its own DamageData and hands it to the subclass through TakeRepetingDamage. The stored info
 * doubles as the running flag: a tick that finds it null stops the timer.
 */
#include "player/health/kx_PlayerHealthManagerBase.h"

#include "foundation/audio/kx_AudioController.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/KillInfo.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_KillFeedBase.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "player/health/DamageData.h"

namespace Vantor {

void kx_PlayerHealthManagerBase::Awake() {
    kx_Behaviour::Awake();
    RegisterMethod("MakeDamageRepeting", [this] { MakeDamageRepeting(); });
}

void kx_PlayerHealthManagerBase::DoRepetingDamage(const std::shared_ptr<RepetingDamageInfo>& info) {
    // Stops the old timer first, so a second call replaces the running damage instead of ticking
    // beside it.
    CancelInvoke("MakeDamageRepeting");
    repetingDamageInfo = info;
    if (!info) return;
    MakeDamageRepeting();
    // The first tick may have cancelled the damage, so the info is tested again before the timer
    // starts. With a Rate of 0.5 the hits come at 0, 0.5 and 1.0 seconds, and so on.
    if (repetingDamageInfo) InvokeRepeating("MakeDamageRepeting", info->Rate, info->Rate);
}

void kx_PlayerHealthManagerBase::MakeDamageRepeting() {
    if (!repetingDamageInfo) {
        CancelRepetingDamage();
        return;
    }
    DamageData record;
    if (repetingDamageInfo->DamageData) {
        // Copied, so that setting Damage below leaves the shared template as it was.
        record = *repetingDamageInfo->DamageData;
    } else {
        record.Cause = DamageCause::Map;
        record.Direction = engine::Vector3{};
    }
    record.Damage = repetingDamageInfo->Damage;
    TakeRepetingDamage(record);
}

void kx_PlayerHealthManagerBase::CancelRepetingDamage() {
    CancelInvoke("MakeDamageRepeting");
    repetingDamageInfo.reset();
}

void kx_PlayerHealthManagerBase::ReportLocalHit(int damage) {
    if (Audio::kx_AudioController* audio = Audio::kx_AudioController::Instance()) audio->PlayClip("body-hit");
    VantorHitData hit;
    hit.HitName = gameObject()->name();
    hit.Damage = damage;
    hit.HitPosition = transform()->position();
    hit.HitTransform = transform();
    kx_EventHandler::DispatchLocalPlayerHitEnemy(hit);
}

void kx_PlayerHealthManagerBase::CreditLocalKill(const LocalKillCredit& credit) {
    const std::string localName = kx_RoomNetwork::NickName();
    kx_KillFeedBase::SendKillLine(localName, credit.lineVictim, kx_Vantor::LocalPlayer::Team, credit.gunID,
                                  credit.headShot);
    const auto local = kx_RoomNetwork::LocalPlayer();
    if (credit.countsKill) kx_Extensions::PostKill(local, 1);
    if (credit.countsScore) {
        const kx_GameData* data = kx_GameData::Instance();
        // Without game data a score of 0 is still posted. With 100 per kill and 50 per head shot,
        // a head shot posts 150.
        int score = data ? data->ScoreReward.ScorePerKill : 0;
        if (credit.headShot) {
            if (data) score += data->ScoreReward.ScorePerHeadShot;
            kx_EventHandler::DispatchLocalHeadShot();
        }
        kx_Extensions::PostScore(local, score);
    }
    KillInfo kill;
    kill.Killer = localName;
    kill.Killed = credit.victim;
    kill.byHeadShot = credit.headShot;
    kill.KillMethod = credit.killMethod;
    kx_EventHandler::DispatchLocalKillEvent(kill);
}

}  // namespace Vantor
