#pragma once
// The runner's --training: in "MainMenu" it connects to the room service when
// the lobby has not, presses the lobby's "TRAINING" button, starts the
// training room from the waiting room as its master would, and plays "Range".
// The run ends by itself when the round ends (every target complete, or the
// room's time up) or at its cap, with the line
// "Training: takedowns N, score S, targets complete C/T". When no room comes
// of the button the run ends with exit code 1.

#include <string>

#include "platform/core/Engine.h"

namespace vantor {

class TrainingDriver : public engine::Behaviour {
public:
    // The driver of the run, kept across scenes; `capSeconds` of game time end the run at the latest.
    static TrainingDriver* Create(double capSeconds);

    void Update() override;

    // The summary line of the range in the loaded scenes.
    static std::string Summary();

private:
    enum class Step { Menu, Asked, InRoom, Playing, Done };

    void Finish(const std::string& why, int exitCode = 0);
    bool PressButton(const std::string& name);

    Step step_ = Step::Menu;
    double cap_ = 0;
    float menuSince_ = -1;
    float askedAt_ = -1;
    float roundEndAt_ = -1;
    float startPressedAt_ = -1;
    std::string lastSummary_;
};

}  // namespace vantor
