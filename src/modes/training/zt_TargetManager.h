#pragma once
// The shooting range: its targets are its child objects. It keeps the score
// display and the hit sound, adds each takedown's score to the local player
// and ends the round once every target is complete.

#include <cstdint>

#include "platform/core/Engine.h"

namespace engine {
class AudioSource;
namespace ui {
class Text;
}
}  // namespace engine

namespace Vantor {

class zt_TargetManager : public engine::Behaviour {
public:
    // The range of the loaded scenes (searched once and cached), or null.
    static zt_TargetManager* Instance();

    engine::Ref<engine::ui::Text> scoreValue;

    void Awake() override;
    void Start() override;

    // Adds the score to the local player's service score (shown) and to its "Score".
    void AddandPostScore(std::int32_t score);
    // One more target is complete; the last one ends the round (once).
    void OnTargetComplete();
    void PlayAudio();

    std::int32_t totalTargets() const { return _totalTargets; }
    std::int32_t targetCount() const { return targetCount_; }
    bool roundFinished() const { return finished_; }

private:
    engine::Ref<engine::AudioSource> _audioSource;
    std::int32_t _totalTargets = 0;
    std::int32_t targetCount_ = 0;
    bool finished_ = false;
};

}  // namespace Vantor
