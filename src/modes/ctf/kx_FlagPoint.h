#pragma once
// One team's flag: its home pose, its carrier, the touch that picks it up or
// sends it home, the capture check at the end of every frame, the drop when the
// local carrier dies, the master's return of a dropped flag after ReturnTime,
// and its marker over the screen.

#include <cstdint>
#include <memory>

#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "modes/ctf/FlagState.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
class SphereCollider;
class Texture;
}  // namespace engine

namespace Vantor {

class kx_CaptureOfFlag;
class kx_PlayerSettings;

class kx_FlagPoint : public kx_NetworkHelper {
public:
    Team flagTeam = Team::Team1;
    FlagState State = FlagState::InHome;
    std::shared_ptr<engine::Texture> FlagIcon;
    engine::Ref<engine::Transform> IconTarget;
    engine::Ref<engine::Transform> homeMark;
    engine::Vector2 IconSize{7, 7};
    float ReturnTime = 15;
    engine::Vector3 originalPos, originalRot, originalScale{1, 1, 1};
    engine::Ref<kx_FlagPoint> oppositeFlag;
    engine::Ref<kx_PlayerSettings> carriyingPlayer;
    engine::Color IconColor = engine::Color::white();
    engine::Ref<engine::SphereCollider> SpheCollider;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnGUI() override;

    // Asks every machine to move the flag to the state, unless it is in it already.
    void ChangeFlagState(FlagState newState);
    // At home: an enemy of the flag's team; away: anyone, while nobody carries it.
    bool CanBePickedUpBy(const kx_PlayerSettings* player) const;
    bool IsHome() const;
    // The local carrier's capture: carrying this flag home while the own flag is there.
    void HandleFlagCapture();

    // The applied messages (every machine). `actor` is the acting player's actor number.
    void OnPickup(std::int32_t actor, std::int32_t viewID);
    void OnCapture(std::int32_t actor);
    void Recover(std::int32_t actor);
    void DropFlag(const engine::Vector3& position);
    void SetFlagToOrigin();
    void SetFlagToCarrier(kx_PlayerSettings* carrier, std::int32_t actor);
    // The master's return of a dropped flag (invoked by name ReturnTime seconds after the drop).
    void ReturnInvoke();

    // The carrier's view id, 0 without a carrier.
    std::int32_t CarrierViewID() const;
    // The actor number of the player who picked the flag up, 0 without a carrier.
    std::int32_t CarrierActor() const { return carrier_ ? carrierActor_ : 0; }
    // The one who picked it up, kept while the flag is still held for him (his body died but his
    // drop has not arrived yet); 0 once the flag is home or lies dropped.
    std::int32_t PickedUpBy() const { return State == FlagState::PickUp ? carrierActor_ : 0; }
    // A carrier named by the newcomer sync, looked for until the actor is known here.
    void AwaitCarrier(std::int32_t viewID) { pendingCarrierView_ = viewID; }
    void ResolvePendingCarrier();
    // Leaves the carrier in place where it is (its body is about to go away).
    void DetachFromCarrier();

private:
    kx_CaptureOfFlag* Mode() const;
    void Send(const engine::net::NetHashtable& data) const;
    void OnPlayerDied(const PlayerDied& death);
    bool carrier_ = false;
    std::int32_t carrierActor_ = 0;
    std::int32_t pendingCarrierView_ = 0;
};

}  // namespace Vantor
