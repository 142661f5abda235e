/*
 * Slides a target between two points on one axis and plays out its takedowns. Awake copies the
 * shared settings, Start records the home position and starting speed, and Update does the
 * sliding. TakeDamage starts HideRoutine, which hides the target and then either brings it back or
 * reports it complete; takenDown_ and complete_ keep further damage out meanwhile.
 */
#include "modes/training/zt_TargetController.h"

#include "modes/training/zt_TargetManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Vantor {

void zt_TargetController::Awake() {
    if (!spTargetValue) spTargetValue = zt_TargetValue::Instance();
    _maxSpeed = spTargetValue->maxSpeed;
    _speedIncreaseRate = spTargetValue->speedIncreaseRate;
    _targetHealth = spTargetValue->targetHeath;
    _targetRespawnSeconds = spTargetValue->targetRespawnSeconds;
    _initialSpeed = spTargetValue->initialSpeed;
}

void zt_TargetController::Start() {
    // Kept apart from the running speed, which grows with takedowns, so that Reset can return to
    // it.
    _tempInitSpeed = _initialSpeed;
    _currentHit = _targetHealth;
    const engine::Vector3 start = transform()->position();
    _x = start.x;
    _y = start.y;
    _z = start.z;
}

// Gives a reference into the caller's vector, so Update can change one coordinate and leave the
// other two as they are.
float& zt_TargetController::Axis(engine::Vector3& v) const {
    switch (direction) {
        case Direction::y: return v.y;
        case Direction::z: return v.z;
        case Direction::x: break;
    }
    return v.x;
}

void zt_TargetController::Update() {
    engine::Vector3 position = transform()->position();
    float& p = Axis(position);
    // The flags hold the direction between the ends. With ends at 0 and 14.8, a target that steps
    // to 14.9 turns and moves down until it is at 0 or below; an overshoot of up to one step is
    // normal.
    if (p >= farestPoint) {
        _endReached = true;
        _startReached = false;
    } else if (p <= nearestPoint) {
        _endReached = false;
        _startReached = true;
    }
    const float dt = engine::Time::deltaTime();
    const float step = dt * static_cast<float>(_initialSpeed);
    const float before = p;
    if (p < farestPoint && !_endReached) p += step;
    else if (p > nearestPoint && !_startReached) p -= step;
    velocity_ = engine::Vector3::zero();
    // Measured from the motion actually made; a frame of zero length leaves the velocity at zero
    // and avoids the division.
    if (dt > 0) Axis(velocity_) = (p - before) / dt;
    transform()->SetPosition(position);
}

void zt_TargetController::TakeDamage(float damage) {
    // A takedown is played out once: more pellets or a blast before the target is
    // back must neither score again nor count the target complete twice.
    if (takenDown_ || complete_) return;
    _currentHit -= damage;
    if (zt_TargetManager* range = spTargetManager.get()) range->PlayAudio();
    if (_currentHit > 0) return;
    _currentHit = _targetHealth;
    takenDown_ = true;
    ++takedowns_;
    StartCoroutine(HideRoutine(), "HideRoutine");
    // The speed rises before the score is posted, so the new speed is scored: from 2 with a rate
    // of 2, that is 4.
    if (spTargetValue->increaseSpeedOnHit) IncreaseSpeed();
    if (spTargetValue->enableScore)
        if (zt_TargetManager* range = spTargetManager.get()) range->AddandPostScore(_initialSpeed);
}

// Full health is enough to use up whatever is left, so this goes through the same steps as a shot.
void zt_TargetController::TakeDown() { TakeDamage(spTargetValue ? spTargetValue->targetHeath : _targetHealth); }

engine::Routine zt_TargetController::HideRoutine() {
    co_await engine::WaitForSeconds(kHideDelay);
    TargetStatusPosition(TargetStatus::Hide);
    co_await engine::WaitForSeconds(static_cast<float>(_targetRespawnSeconds));
    // The takedown has already raised the speed if that is enabled. With a top speed of 150, a
    // target now at 148 returns, while one at 150 stays hidden and is complete.
    if (_initialSpeed < _maxSpeed) {
        TargetStatusPosition(TargetStatus::Respawn);
        takenDown_ = false;
        co_return;
    }
    complete_ = true;
    takenDown_ = false;
    if (zt_TargetManager* range = spTargetManager.get()) range->OnTargetComplete();
}

void zt_TargetController::IncreaseSpeed() { _initialSpeed += _speedIncreaseRate; }

void zt_TargetController::Reset() {
    _initialSpeed = _tempInitSpeed;
    _currentHit = _targetHealth;
}

void zt_TargetController::TargetStatusPosition(TargetStatus status) {
    transform()->SetPosition(status == TargetStatus::Hide ? engine::Vector3(_x, kHiddenHeight, _z)
                                                          : engine::Vector3(_x, _y, _z));
}

}  // namespace Vantor
