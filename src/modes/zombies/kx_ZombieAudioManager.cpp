/*
 * Picks and plays a zombie's sounds on one audio source. Each play method first checks that the
 * source may be used, then lets Draw roll the chance and choose a clip, and starts the result.
 * Idle sounds are also held back by a time that Reschedule sets after a spawn sound or an idle
 * attempt.
 */
#include "modes/zombies/kx_ZombieAudioManager.h"

#include "platform/assets/AssetService.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/math/Random.h"

namespace Vantor {

namespace {
constexpr float kClipSeconds = 1.0f;
}

std::shared_ptr<const kx_ZombieAIAudioSettings> kx_ZombieAIAudioSettings::Load(std::string_view name) {
    return engine::Assets::Load<kx_ZombieAIAudioSettings>(name);
}

void kx_ZombieAudioManager::Awake() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

const std::string* kx_ZombieAudioManager::Draw(const std::vector<std::string>& clips, int chance) const {
    if (!settings || clips.empty()) return nullptr;
    // The upper bound is exclusive, so the roll is 0 to 99. With a chance of 30 the rolls 70 to 99
    // play, 30 in 100; a chance of 0 never plays and 100 always does.
    if (!Plays(chance, engine::Random::Range(0, 100))) return nullptr;
    // The pointer leads into the settings' own list and is good only as long as those settings are
    // held.
    return &clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}

bool kx_ZombieAudioManager::PlayOn(const std::string* clip) {
    engine::AudioSource* source = audioSource.get();
    if (!clip || !source) return false;
    source->clip = engine::AudioClip::Create(*clip, kClipSeconds);
    source->Play();
    return true;
}

void kx_ZombieAudioManager::Reschedule() {
    // Without settings the pause falls back to 5 to 10 seconds.
    const ZombieRange interval = settings ? settings->soundRandomInterval : ZombieRange{5, 10};
    nextRandomSoundAt = engine::Time::time() + engine::Random::Range(interval.min, interval.max);
}

bool kx_ZombieAudioManager::PlaySpawnSound() {
    const engine::AudioSource* source = audioSource.get();
    bool played = false;
    if (settings && source && !source->isPlaying()) played = PlayOn(Draw(settings->soundSpawn, settings->soundSpawnChance));
    // Done even when no spawn sound played, so that the first idle sound waits a full interval.
    Reschedule();
    return played;
}

bool kx_ZombieAudioManager::PlayRandomSound() {
    const engine::AudioSource* source = audioSource.get();
    if (!settings || !source || source->isPlaying() || engine::Time::time() < nextRandomSoundAt) return false;
    const bool played = PlayOn(Draw(settings->soundRandom, settings->soundRandomChance));
    // A roll that missed also waits for the next interval; otherwise repeated calls would roll
    // until one hit and the chance would mean little.
    Reschedule();
    return played;
}

bool kx_ZombieAudioManager::PlayAttackSound() {
    const engine::AudioSource* source = audioSource.get();
    if (!settings || !source || source->isPlaying()) return false;
    return PlayOn(Draw(settings->soundAttack, settings->soundAttackChance));
}

bool kx_ZombieAudioManager::PlayDamagedSound() {
    const engine::AudioSource* source = audioSource.get();
    if (!settings || !source || source->isPlaying()) return false;
    return PlayOn(Draw(settings->soundDamage, settings->soundDamageChance));
}

bool kx_ZombieAudioManager::PlayDeathSound() {
    engine::AudioSource* source = audioSource.get();
    if (!settings || !source) return false;
    // Drawn before the source is stopped, so a missed roll leaves the current sound playing.
    const std::string* clip = Draw(settings->soundDeath, settings->soundDeathChance);
    if (!clip) return false;
    source->Stop();
    source->PlayOneShot(engine::AudioClip::Create(*clip, kClipSeconds));
    return true;
}

}  // namespace Vantor
