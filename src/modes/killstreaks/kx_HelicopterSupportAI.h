#pragma once
// The support helicopter: a networked object that its user's machine flies to
// him, keeps above him (after each respawn too), turns to the first enemy (or
// zombie) it sees near it and fires at; the other machines follow its stream
// of position and rotation and draw its shots, which deal no damage there.

#include <memory>
#include <vector>

#include "foundation/net/VantorPlayer.h"
#include "foundation/update/kx_Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/net/NetworkView.h"

namespace engine {
class AudioClip;
}

namespace Vantor::Addon::KillStreak {

class kx_HelicopterSupportAI : public kx_Behaviour, public engine::net::INetSerializable {
    KX_BEHAVIOUR(kx_HelicopterSupportAI)
public:
    static constexpr const char* kWeaponName = "Helicopter";
    static constexpr const char* kFireCall = "RPCHeliFire";
    static constexpr const char* kMemeSoundCall = "PlayMemeSound";

    int bulletDamage = 20;
    float fireRate = 0.1f;
    float altitudeFromTarget = 35;
    float detectionRadius = 35;
    int detectionLayers = 0;  // what blocks the line of sight
    engine::Ref<engine::Transform> helixTransform;
    engine::Ref<engine::Transform> followTarget;
    engine::Ref<engine::Transform> enemyTarget;
    engine::Ref<engine::Transform> firePoint;
    std::shared_ptr<engine::AudioClip> fireAudio, helicopterMemeSound;
    engine::net::PlayerPtr actorPlayer;
    engine::Vector3 destinationPosition, lastPosition, velocity, startPosition, lastTargetPosition;
    engine::Vector3 correctPlayerPos;
    engine::Quaternion correctPlayerRot = engine::Quaternion::identity();
    float floatOffset = 0;
    float lastFire = -1e9f, waitBeforeTargetAgain = -1e9f;
    bool wasTargeting = false, canFire = false, drawBack = false, haveArrive = false;
    std::vector<std::shared_ptr<VantorPlayer>> enemysInMap;

    // The hover bob at a clock time: 0 to 2 and back every 4 s.
    static float PingPong(float time);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnSerializeView(engine::net::NetStream& stream, const engine::net::MessageInfo& info) override;

    void SetupFor(const engine::net::PlayerPtr& actor);
    void TargetFinder();
    bool isInSight(const engine::Vector3& target) const;
    void Movement();
    void Rotation();
    void Fire(bool isNetwork, const engine::Vector3& targetPosition);
    void Helix();
    void PlayMemeSound();
    void RPCHeliFire(const engine::Vector3& targetPosition);
    void OnLocalSpawn();

    // Shots fired by this copy (damaging ones on the owner, show copies elsewhere).
    int shotsFired() const { return shots_; }

private:
    void RegisterCalls();
    void StopFireSound();
    // The candidates of this mode: zombies in ZM, else the actors off the local team, bots included.
    std::vector<std::shared_ptr<VantorPlayer>> Candidates() const;
    static engine::Transform* AimOf(const VantorPlayer& actor);
    engine::Routine FindTargets();
    bool set_up_ = false;
    bool callsRegistered_ = false;
    int shots_ = 0;
};

}  // namespace Vantor::Addon::KillStreak
