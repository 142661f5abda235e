/*
 * Runs four independent level behaviours. The particle and sound players each start one endless
 * routine in Start, the door reacts to a trigger with a timed routine, and the viewer reads input
 * in Update. Their routines are started by name, which lets the door stop its earlier run before
 * starting another.
 */
#include "match/level/LevelAmbience.h"

#include <algorithm>

#include "foundation/net/kx_UtilityHelper.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

namespace Vantor {

void PeriodicParticleTrigger::Start() { StartCoroutine(PlayEvery(), "PlayEvery"); }

engine::Routine PeriodicParticleTrigger::PlayEvery() {
    // One wait a turn (a wait of no time still resumes on the next frame, so a zero
    // interval plays once a frame); the routine ends with its object.
    while (gameObject()) {
        // Plays before the wait, so the first burst comes at once and the next one after interval
        // seconds.
        if (engine::ParticleSystem* p = particleSystem.get()) p->Play();
        co_await engine::WaitForSeconds(std::max(interval, 0.0f));
    }
}

void RandomSoundPlayer::Start() {
    // The routine indexes the list without a check of its own, so it is started only when there is
    // at least one clip.
    if (audioClips.empty()) {
        engine::Debug::LogError("No audio clips assigned!");
        return;
    }
    StartCoroutine(PlayRandomly(), "PlayRandomly");
}

engine::Routine RandomSoundPlayer::PlayRandomly() {
    // A wait of no time resumes on the next frame, so intervals of zero play once a frame.
    while (gameObject()) {
        // The wait comes first, so the level starts without a sound, and a new length is drawn for
        // each pause.
        co_await engine::WaitForSeconds(engine::Random::Range(minInterval, maxInterval));
        // The integer range leaves out its upper end: with three clips the pick is 0, 1 or 2.
        const int pick = engine::Random::Range(0, static_cast<int>(audioClips.size()));
        if (engine::AudioSource* source = audioSource.get()) {
            source->clip = audioClips[static_cast<std::size_t>(pick)];
            source->Play();
        }
    }
}

void DoorFunctions::Awake() { animator_ = GetComponent<engine::Animator>(); }

void DoorFunctions::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    // A new entry restarts the 4 s. Without the stop, a player entering at second 3 would see the
    // first run close the door at second 4; now it stays open until second 7.
    StopCoroutine("OpenForAWhile");
    StartCoroutine(OpenForAWhile(), "OpenForAWhile");
}

// The animator flag and the locker object change together. A run stopped during the wait leaves
// both on, and its successor sets them again.
engine::Routine DoorFunctions::OpenForAWhile() {
    if (engine::Animator* a = animator_.get()) a->SetBool("Door_Open", true);
    if (engine::GameObject* locker = Locker.get()) locker->SetActive(true);
    co_await engine::WaitForSeconds(4);
    if (engine::Animator* a = animator_.get()) a->SetBool("Door_Open", false);
    if (engine::GameObject* locker = Locker.get()) locker->SetActive(false);
}

void SimplePlayerController::Start() {
    characterController = GetComponent<engine::CharacterController>();
    kx_UtilityHelper::LockCursor(true);
}

void SimplePlayerController::Update() {
    const float dt = engine::Time::deltaTime();
    const float speed = engine::Input::GetKey(engine::KeyCode::LeftShift) ? runSpeed : walkSpeed;
    engine::Transform* self = transform();
    // The horizontal movement below rebuilds the whole vector, so the vertical speed is saved here
    // and put back afterwards.
    const float fallSpeed = moveDirection.y;
    if (canMove)
        moveDirection = self->forward() * (speed * engine::Input::GetAxis("Vertical")) +
                        self->right() * (speed * engine::Input::GetAxis("Horizontal"));
    else
        moveDirection = engine::Vector3::zero();
    engine::CharacterController* controller = characterController.get();
    moveDirection.y = fallSpeed;
    // Falling speed builds up frame by frame: with gravity 150 and a 0.02 s frame it gains 3 units
    // per second each time. Ground contact sets it to zero.
    if (controller && !controller->isGrounded()) moveDirection.y -= gravity * dt;
    else moveDirection.y = 0;
    if (controller) controller->Move(moveDirection * dt);
    // Placed after the move, so a viewer that may not walk or look still falls.
    if (!canMove) return;
    rotationX -= engine::Input::GetAxis("Mouse Y") * lookSpeed;
    // Pitch is kept as a running total and limited to both sides, 60 degrees up or down by
    // default, so the view can't tip over.
    if (rotationX > lookXLimit) rotationX = lookXLimit;
    if (rotationX < -lookXLimit) rotationX = -lookXLimit;
    if (engine::Transform* cam = playerCamera.get()) cam->SetLocalEulerAngles({rotationX, 0, 0});
    // Sideways mouse movement turns the body, not just the camera, so the next frame's forward and
    // right follow the view.
    self->Rotate(engine::Vector3::up(), engine::Input::GetAxis("Mouse X") * lookSpeed, engine::Space::Self);
}

}  // namespace Vantor
