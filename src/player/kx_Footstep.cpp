/*
 * Times footsteps by movement speed and plays a clip that suits the ground below. UpdateStep
 * decides when a step is due, DetectAndPlaySurface finds the surface tag with a downward ray,
 * GetStepSoundFor picks a clip from the library and PlayStepSound plays it on the audio source
 * prepared in Awake. PlayStepForTag joins the same path with a known tag and skips the ray.
 */
#include "player/kx_Footstep.h"

#include "foundation/audio/kx_AudioController.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "player/kx_TerrainSurfaces.h"

namespace Vantor {

void kx_Footstep::Awake() {
    if (!footStepsLibrary) footStepsLibrary = kx_FootStepsLibrary::Instance();
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
    audioSource = source;
    source->playOnAwake = false;
    float distance = 30;
    engine::AudioRolloffMode rolloff = engine::AudioRolloffMode::Linear;
    if (Audio::kx_AudioController* audio = Audio::kx_AudioController::Instance()) {
        distance = audio->maxFootstepDistance;
        rolloff = audio->audioRolloffMode;
    }
    source->maxDistance = distance;
    source->spatialBlend = 1;
    source->rolloffMode = rolloff;
    // The near distance follows the far one: 0.09 of the default 30 gives 2.7.
    source->minDistance = 0.09f * distance;
}

void kx_Footstep::UpdateStep(float speed) {
    const float now = engine::Time::time();
    if (now - lastStepTime <= nextRate) return;
    DetectAndPlaySurface();
    // With walkSpeed 4, a speed above 5 selects the run interval, below 3 the crouch interval, and
    // 3 to 5 the walk interval. The choice sets the wait after this step, so a change of speed
    // counts only once the current interval has run out.
    if (speed > walkSpeed + 1)
        nextRate = runStepRate;
    else if (speed < walkSpeed - 1)
        nextRate = crouchStepRate;
    else
        nextRate = walkStepRate;
    lastStepTime = now;
}

void kx_Footstep::DetectAndPlaySurface() {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(transform()->position(), engine::Vector3{0, -1, 0}, hit, 5, surfaceLayers,
                                  engine::QueryTriggerInteraction::Ignore))
        return;
    lastHit = hit;
    engine::Collider* collider = hit.collider();
    if (!collider) return;
    surfaceTag = collider->gameObject()->tag();
    // This component replaces the collider's own tag with one for the hit point, so a single
    // object can have different surfaces.
    if (auto* surfaces = collider->gameObject()->GetComponent<kx_TerrainSurfaces>())
        surfaceTag = surfaces->GetSurfaceTag(hit.point);
    PlayStepSound(GetStepSoundFor(surfaceTag));
}

void kx_Footstep::PlayStepForTag(const std::string& tag) { PlayStepSound(GetStepSoundFor(tag)); }

std::shared_ptr<engine::AudioClip> kx_Footstep::GetStepSoundFor(const std::string& tag) {
    if (!footStepsLibrary) return nullptr;
    const kx_FootStepsLibrary::AudioGroup* group = footStepsLibrary->GetGroupFor(tag);
    if (!group || group->StepSounds.empty()) return nullptr;
    // The size is passed as the upper bound, so the index fits only as long as the integer Range
    // excludes it.
    const int i = engine::Random::Range(0, static_cast<int>(group->StepSounds.size()));
    return group->StepSounds[static_cast<std::size_t>(i)].clip();
}

void kx_Footstep::PlayStepSound(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource* source = audioSource.get();
    if (!source || !clip) return;
    if (footStepsLibrary) source->pitch = engine::Random::Range(footStepsLibrary->pitchRange.x, footStepsLibrary->pitchRange.y);
    source->clip = clip;
    // A multiplier of 0.1 with stepsVolume 0.7 gives 0.07.
    source->volume = volumeMultiplier * stepsVolume;
    source->Play();
}

void kx_Footstep::StopSound() {
    if (engine::AudioSource* source = audioSource.get()) source->Stop();
}

}  // namespace Vantor
