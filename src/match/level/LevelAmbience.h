/*
 * Each type is a separate scene component that shares nothing with the others; public fields are
 * its settings, and a missing particle system, audio source, locker or camera is skipped at run
 * time.
 */
#pragma once
// Ambience pieces of a level: particles at intervals, random sounds, a trigger
// door that plays its open animation for 4 s, and a free-walk viewer.

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class CharacterController;
class ParticleSystem;
}  // namespace engine

namespace Vantor {

class PeriodicParticleTrigger : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> particleSystem;
    // Seconds between plays; negative values are treated as zero.
    float interval = 10;

    void Start() override;

private:
    engine::Routine PlayEvery();
};

class RandomSoundPlayer : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<std::shared_ptr<engine::AudioClip>> audioClips;
    // Bounds in seconds of the random pause before each sound.
    float minInterval = 5;
    float maxInterval = 15;

    void Start() override;

private:
    engine::Routine PlayRandomly();
};

class DoorFunctions : public engine::Behaviour {
public:
    // Active only while the door is held open.
    engine::Ref<engine::GameObject> Locker;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine OpenForAWhile();
    engine::Ref<engine::Animator> animator_;
};

class SimplePlayerController : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> playerCamera;
    float walkSpeed = 1.15f;
    float runSpeed = 4;
    float lookSpeed = 2;
    // Largest pitch in degrees, upward and downward.
    float lookXLimit = 60;
    float gravity = 150;
    engine::Ref<engine::CharacterController> characterController;
    // Velocity in units per second; only y carries over between frames.
    engine::Vector3 moveDirection;
    float rotationX = 0;
    // When false, walking and looking stop but gravity goes on.
    bool canMove = true;

    void Start() override;
    void Update() override;
};

}  // namespace Vantor
