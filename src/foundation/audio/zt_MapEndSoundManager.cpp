/*
 * Checks the match timer each frame and plays a warning clip when its whole seconds equal an
 * active entry's threshold. The thresholds already used are remembered, so a clip does not restart
 * on every frame of that second.
 */
#include "foundation/audio/zt_MapEndSoundManager.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/AssetService.h"

namespace Vantor {

std::shared_ptr<const zt_MapEndSoundDetails> zt_MapEndSoundDetails::Instance() {
    return engine::Assets::Load<zt_MapEndSoundDetails>(kAssetName);
}

void zt_MapEndSoundManager::Awake() {
    _audioSource = GetComponent<engine::AudioSource>();
    if (!_audioSource) _audioSource = gameObject()->AddComponent<engine::AudioSource>();
    _audioSource->playOnAwake = false;
}

void zt_MapEndSoundManager::Update() {
    if (!_startMusic || !currentTime || !_audioSource) return;
    const float remaining = currentTime();
    // Converting NaN or infinity to int is undefined, so such a time is ignored.
    if (!std::isfinite(remaining)) return;
    const int seconds = static_cast<int>(std::trunc(remaining));
    const auto details = zt_MapEndSoundDetails::Instance();
    for (const auto& detail : details->mapSoundsDetails) {
        // Both sides are truncated: a threshold of 60 matches from 60.99 down to 60.0.
        const int threshold = static_cast<int>(std::trunc(detail.timeToStart));
        if (!detail.isActive || seconds != threshold) continue;
        if (std::find(played_.begin(), played_.end(), threshold) != played_.end()) continue;
        played_.push_back(threshold);
        _audioSource->clip = detail.audioClip.clip();
        _audioSource->Play();
    }
    // A new round starts its timer again: the warnings may play again.
    if (!played_.empty() && seconds > *std::max_element(played_.begin(), played_.end())) played_.clear();
}

}  // namespace Vantor
