#pragma once
// A shooting-range target. It slides back and forth on one world axis between
// two points; when its health is shot away it hides for a moment, comes back
// faster and the range scores its new speed. At the top speed it stays down
// and tells the range it is complete. Bullets and explosions reach it through
// its collider's tag "Target" and the weapons' target interface.

#include <cstdint>
#include <memory>

#include "modes/training/zt_TargetValue.h"
#include "platform/core/Engine.h"
#include "weapons/projectiles/ITargetDamageable.h"

namespace Vantor {

class zt_TargetManager;

class zt_TargetController : public engine::Behaviour, public ITargetDamageable {
public:
    enum class Direction : int { x = 0, y = 1, z = 2 };
    enum class TargetStatus : int { Hide = 0, Respawn = 1 };

    // The height a hidden target is moved to, out of the range.
    static constexpr float kHiddenHeight = 12;
    // How long a taken-down target stays in place before it hides.
    static constexpr float kHideDelay = 0.2f;

    Direction direction = Direction::x;
    float nearestPoint = 0;    // lower end of the motion on the axis (world coordinate)
    float farestPoint = 14.8f; // upper end of the motion
    engine::Ref<zt_TargetManager> spTargetManager;
    std::shared_ptr<const zt_TargetValue> spTargetValue;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Takes the damage off the health; at 0 or less the target is taken down. Ignored
    // while a takedown is being played out (until the target is back) and once complete.
    void TakeDamage(float damage) override;
    // An explosion: a takedown whatever the health left.
    void TakeDown() override;
    void IncreaseSpeed();
    // Speed back to the starting speed, health full.
    void Reset();
    // Hide: up out of the range at the start's x and z; Respawn: back at the start.
    void TargetStatusPosition(TargetStatus status);

    std::int32_t speed() const { return _initialSpeed; }
    float health() const { return _currentHit; }
    int takedowns() const { return takedowns_; }
    // How fast and which way the last frame's motion went.
    const engine::Vector3& velocity() const { return velocity_; }
    bool isComplete() const { return complete_; }
    // Between a takedown and the target's return (or its completion).
    bool isTakenDown() const { return takenDown_; }

private:
    engine::Routine HideRoutine();
    float& Axis(engine::Vector3& v) const;

    bool _endReached = false;
    bool _startReached = false;
    float _currentHit = 100;
    float _x = 0, _y = 0, _z = 0;
    std::int32_t _tempInitSpeed = 2;
    std::int32_t _maxSpeed = 150;
    std::int32_t _speedIncreaseRate = 2;
    float _targetHealth = 100;
    std::int32_t _targetRespawnSeconds = 2;
    std::int32_t _initialSpeed = 2;

    engine::Vector3 velocity_;
    bool takenDown_ = false;
    bool complete_ = false;
    int takedowns_ = 0;
};

}  // namespace Vantor
