/*
 * Turns a local request into a door state for everybody and plays the states that arrive. Looking
 * at the door registers it with the door manager and shows a prompt; the interact key or the
 * prompt's action then calls SwithState, which only sends. The stored state changes in
 * SetDoorState or SetDoorStateInstantly, and both stop a running Motion first, so that an old turn
 * can't fight the new one over the pivot.
 */
#include "match/level/kx_BasicDoor.h"

#include "foundation/config/kx_Vantor.h"
#include "foundation/localization/kx_GameTexts.h"
#include "match/hud/HudTexts.h"
#include "match/hud/kx_InputInteractionIndicator.h"
#include "match/level/kx_DoorManager.h"
#include "match/level/kx_DoorStateSettings.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "player/input/kx_GameInput.h"
#include "player/input/kx_Input.h"
#include "player/kx_PlayerReferences.h"

namespace Vantor {

namespace {
engine::Vector3 RotationOf(const kx_DoorStateSettings& s, kx_DoorBase::State state) {
    switch (state) {
        case kx_DoorBase::State::OpenToOutside: return s.OpenOutsideRotation;
        case kx_DoorBase::State::OpenToInside: return s.OpenInsideRotation;
        default: return s.CloseRotation;
    }
}
}  // namespace

// Looked up on first use and kept; a door without an audio source searches again at the next
// sound.
engine::AudioSource* kx_BasicDoor::Source() {
    if (!_audioSource) _audioSource = GetComponent<engine::AudioSource>();
    return _audioSource.get();
}

std::string kx_BasicDoor::PromptText() const {
    return DoorState() == State::Close ? HudTexts::Localized(207, "Open door") : HudTexts::Localized(208, "Close door");
}

void kx_BasicDoor::OnRayDetectedByPlayer() {
    kx_DoorManager::AddUpdateDoor(this);
    const std::string input = engine::Application::isMobilePlatform() ? std::string(kx_GameTexts::Touch)
                                                                      : kx_Input::GetButtonName("Interact");
    // The prompt's action can outlive the door, so it holds a reference and tests it when run.
    engine::Ref<kx_BasicDoor> self(this);
    kx_InputInteractionIndicator::ShowIndication(input, PromptText(), [self] {
        if (kx_BasicDoor* door = self.get()) door->SwithState();
    });
}

void kx_BasicDoor::OnUnDetectedByPlayer() {
    kx_DoorManager::RemoveUpdateDoor(this);
    kx_InputInteractionIndicator::SetActive(false);
}

void kx_BasicDoor::OnUpdateDoor() {
    if (kx_GameInput::Interact(GameInputType::Down)) SwithState();
}

// Either open state leads to Close; only a closed door asks for a direction.
void kx_BasicDoor::SwithState() {
    kx_DoorManager::SentDoorStateToAll(this, DoorState() != State::Close ? State::Close : GetOpenDirection());
}

// The dot product compares the two facings: 1 means the player looks along the door's forward, -1
// against it. Values up to 0.1, such as a sideways 0, give OpenToInside. Without a local player
// the door stays closed.
kx_DoorBase::State kx_BasicDoor::GetOpenDirection() const {
    kx_PlayerReferences* local = kx_Vantor::LocalPlayerReferences();
    if (!local) return State::Close;
    const float dot = engine::Vector3::Dot(local->transform()->forward(), transform()->forward());
    return dot > 0.1f ? State::OpenToOutside : State::OpenToInside;
}

void kx_BasicDoor::SetDoorState(State state) {
    // Stored before the settings are checked, so the state is right even for a door that can't
    // move or sound.
    _doorState = state;
    const kx_DoorStateSettings* s = doorSettings.get();
    if (s)
        if (engine::AudioSource* source = Source()) {
            auto clip = state == State::Close ? s->CloseSound : s->OpenSound;
            if (clip) {
                source->clip = clip;
                source->Play();
            }
        }
    StopCoroutine("Motion");
    moving_ = false;
    if (!s || !doorPivot) return;
    // The target comes from the state's fixed rotation, not from the current angle, so interrupted
    // turns don't add up to an error.
    StartCoroutine(Motion(engine::Quaternion::Euler(RotationOf(*s, state))), "Motion");
}

engine::Routine kx_BasicDoor::Motion(engine::Quaternion target) {
    moving_ = true;
    // Starts from wherever the pivot stands, so a door reversed halfway turns back without a jump.
    const engine::Quaternion origin = doorPivot.get()->localRotation();
    const float duration = doorSettings ? doorSettings->TransitionDuration : 1.0f;
    float d = 0;
    while (d <= 1) {
        // With a duration of 0.5 s and 0.02 s frames, d grows by 0.04. A duration of zero or less
        // adds 2, which ends the turn after one step.
        d += duration > 0 ? engine::Time::deltaTime() / duration : 2.0f;
        engine::Transform* pivot = doorPivot.get();
        // Both are tested again each frame because they may disappear during the wait.
        if (!pivot || !doorSettings) break;
        pivot->SetLocalRotation(engine::Quaternion::Slerp(origin, target, doorSettings->TransitionEasing.Evaluate(d)));
        co_await engine::NextFrame();
    }
    moving_ = false;
}

void kx_BasicDoor::SetDoorStateInstantly(State state) {
    _doorState = state;
    StopCoroutine("Motion");
    moving_ = false;
    if (doorPivot && doorSettings) doorPivot.get()->SetLocalEulerAngles(RotationOf(*doorSettings, state));
}

}  // namespace Vantor
