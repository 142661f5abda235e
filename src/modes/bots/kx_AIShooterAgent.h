#pragma once
// The brain of a shooter bot. On the room's master it picks the target,
// walks the body over the navigation mesh (a crowd agent that does not turn
// the body: the brain turns it towards its look point), takes covers, and
// asks the weapon to fire; on the other machines it mirrors the target, the
// deaths and the respawns it receives through "RPCShooterBot".

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/kx_Event.h"
#include "modes/bots/kx_AIBehaviorSettings.h"
#include "modes/bots/kx_AIShooter.h"
#include "modes/bots/kx_AISoldierSettings.h"
#include "modes/bots/kx_AIShooterAttackBase.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/net/NetValue.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RaycastHit.h"

namespace engine {
class Animator;
namespace net {
struct MessageInfo;
}
}  // namespace engine

namespace Vantor {

class kx_AICoverPoint;
class kx_Footstep;
class kx_PlayerHealthManagerBase;
class VantorPlayer;

class kx_AIShooterAgent : public kx_AIShooter {
    KX_BEHAVIOUR(kx_AIShooterAgent)
public:
    static constexpr const char* kRemoteCall = "RPCShooterBot";

    std::shared_ptr<const kx_AIBehaviorSettings> behaviorSettings;
    std::shared_ptr<const kx_AISoldierSettings> soldierSettings;
    // What blocks the line of sight to the target.
    int ObstaclesLayer = engine::Layers::DefaultRaycastLayers;
    // Keep a trace of decision ids in DebugLine (no effect on behaviour).
    bool DebugStates = false;
    std::string DebugLine;
    engine::Ref<kx_Footstep> footstep;
    bool playerInFront = false;
    bool ObstacleBetweenTarget = false;
    engine::Ref<kx_AIShooterAttackBase> AIWeapon;
    engine::Ref<kx_PlayerHealthManagerBase> AIHealth;
    engine::Ref<engine::Animator> Anim;
    engine::Vector3 finalPosition;
    float lastPathTime = 0;
    engine::Ref<kx_AICoverPoint> CoverPoint;
    bool ForceCoverFire = false;
    float CoverTime = 0;
    engine::Vector3 LastHitDirection;
    int SwitchCoverTimes = 0;
    float lookTime = 0;
    float lastHoldPositionTime = 0;
    bool randomOnStartTake = false;
    bool AllOrNothing = false;
    float time = 0;
    float delta = 0;
    float nextEnemysCheck = 0;
    bool isGameStarted = false;
    engine::RaycastHit obstacleRay;
    float lastDestinationTime = -1000;
    float velocityMagnitud = 0;
    bool forceUpdateRotation = false;
    engine::Vector3 localRotation;
    std::array<int, 1> animationHash{};
    bool wasTargetInSight = false;
    int precisionRate = 4;
    std::vector<engine::Ref<engine::Transform>> availableTargets;
    engine::Ref<engine::Transform> headBoneReference;
    bool isMaster = false;
    // Received "RPCShooterBot" calls by type (statistics only).
    std::array<int, 4> receivedCalls{};

    // How long a hold of position lasts.
    static constexpr float kHoldTime = 10;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnSlowUpdate() override;

    float CachedTargetDistance() const override { return m_cachedTargetDistance; }
    void SetCachedTargetDistance(float d) override { m_cachedTargetDistance = d; }
    void Init() override;
    void OnDeath() override;
    void CheckTargets() override;
    void Respawn() override;
    void UpdateTargetList() override;
    void OnGetHit(const engine::Vector3& direction) override;
    engine::Vector3 TargetPosition() override;
    float TargetDistance();

    // Drops the target and tells the others (the weapon, when it sees its target dead).
    void KillTheTarget();
    // Makes `target` the target; on the master the others learn it through its view id.
    void SetTarget(engine::Transform* target);
    // The closest living available enemy within 1000 units, or none.
    engine::Transform* GetNearestEnemy() const;
    // The game manager's record of this bot, looked up on first use.
    std::shared_ptr<VantorPlayer> BotVantorActor();

    // Decisions (master) -------------------------------------------------------------------
    void TargetControll();
    void WhenTargetOutOfRange();
    void OnTargeContest(bool overrideCover);
    void Follow();
    void OnDirectConfrontation();
    void CheckConfrontation();
    void OnCovering();
    void OnHoldingPosition();
    void HoldPosition(float duration);
    bool Cover(bool overridePoint, AIAgentCoverArea area);
    void SwitchCover();
    void SearchPlayers();
    void CheckEnemysDistances();
    void CheckVision();
    void RandomPatrol(bool precise);
    void LookAtControl();
    void SetLookAtState(AILookAt state);
    void TriggerFire(kx_AIShooterAttackBase::FireReason reason);
    void CorrectLookAt();

    // Motion -------------------------------------------------------------------------------
    void SetSpeed(float speed);
    void DetermineSpeedBaseOnRange();
    // Orders the agent to `position`; a rate-limited order within 2 s of the previous one is dropped.
    void SetDestination(const engine::Vector3& position, float stoppingDistance, bool rateLimited = false);
    void StopAgent();

    // The body's health (100 without a health component).
    int Health() const;
    bool ForceFollowAtHalfHealth() const;

private:
    void RegisterCalls();
    void OnRemoteCall(const engine::net::NetArray& args, const engine::net::MessageInfo& info);
    void OnLocalPlayerSpawn();
    void OnMatchStateChanged(MatchState state);
    void OnMatchStart();
    void AliveRespawn();
    void CheckDestroyed();
    void Trace(int id);
    bool HasPath() const;
    kx_AICoverPoint* CurrentCover() const;
    void SetCurrentCover(kx_AICoverPoint* cover);
    bool PathComplete() const;
    const kx_AIBehaviorSettings& Behavior() const;
    const kx_AISoldierSettings& Soldier() const;
    engine::Transform* TargetT() const { return Target.get(); }

    float m_cachedTargetDistance = 0;
    std::shared_ptr<VantorPlayer> m_botActor;
    engine::Ref<engine::Transform> m_transform;
    bool m_callsRegistered = false;
    kx_ListenerId m_enteredListener = 0;
    kx_ListenerId m_spawnListener = 0;
    kx_ListenerId m_matchStartListener = 0;
    kx_ListenerId m_stateListener = 0;
    // The body's aimed rotation as a quaternion, and the angles it was made from.
    engine::Quaternion turnGoal_ = engine::Quaternion::identity();
    engine::Vector3 turnGoalEuler_;
    bool turnGoalKnown_ = false;
};

}  // namespace Vantor
