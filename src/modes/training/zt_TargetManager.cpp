/*
 * Counts the range's child objects once in Start and then counts completions down to zero, which
 * ends the round through the match timer. Takedown scores take a separate path to the local player
 * and the display. Start has to run before completions are reported, because until then the
 * remaining count is 0 and OnTargetComplete ignores them.
 */
#include "modes/training/zt_TargetManager.h"

#include <string>

#include "foundation/net/kx_Extensions.h"
#include "foundation/types/SceneSingleton.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkService.h"
#include "platform/ui/Text.h"

namespace Vantor {

namespace {
thread_local engine::Ref<zt_TargetManager> t_instance;
}

zt_TargetManager* zt_TargetManager::Instance() { return FindCachedInScene(t_instance); }

void zt_TargetManager::Awake() { _audioSource = GetComponent<engine::AudioSource>(); }

void zt_TargetManager::Start() {
    _totalTargets = static_cast<std::int32_t>(transform()->childCount());
    // Keeps the starting number while _totalTargets counts down; a child added after Start is in
    // neither.
    targetCount_ = _totalTargets;
    if (engine::ui::Text* text = scoreValue.get()) text->SetText("0");
}

void zt_TargetManager::AddandPostScore(std::int32_t score) {
    const engine::net::PlayerPtr& local = engine::net::Network().LocalPlayer();
    if (!local || !local->inRoom()) {
        engine::Debug::LogWarning("The range's score of " + std::to_string(score) + " has no local player to go to.");
        return;
    }
    local->AddScore(score);
    if (engine::ui::Text* text = scoreValue.get()) text->SetText(std::to_string(local->GetScore()));
    kx_Extensions::PostScore(local, score);
}

void zt_TargetManager::OnTargetComplete() {
    // With three targets the first two calls leave 2 and 1 and return, and the third reaches 0 and
    // ends the round. A range without children never finishes.
    if (finished_ || _totalTargets <= 0) return;
    --_totalTargets;
    if (_totalTargets > 0) return;
    finished_ = true;
    if (kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance())
        timer->FinishRound(kx_MatchTimeManagerBase::RoundFinishCause::GameModeLogic);
    else
        engine::Debug::LogWarning("Every target of the range is complete, but no match timer is there to end the round.");
}

void zt_TargetManager::PlayAudio() {
    engine::AudioSource* source = _audioSource.get();
    if (source && source->clip) source->Play();
}

}  // namespace Vantor
