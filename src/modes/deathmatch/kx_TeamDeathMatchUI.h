#pragma once
// The team deathmatch score display: both team scores, panels tinted in the team colours.

#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace Vantor::GameModes::TeamDeathMatch {

class kx_TeamDeathMatchUI : public engine::Behaviour {
public:
    // The scene's display (searched once and cached), or null.
    static kx_TeamDeathMatchUI* Instance();

    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::ui::Text> Team1ScoreText;
    engine::Ref<engine::ui::Text> Team2ScoreText;
    std::vector<engine::Ref<engine::ui::Graphic>> Team1UI;
    std::vector<engine::Ref<engine::ui::Graphic>> Team2UI;

    // Shows the panel when the HUD shows its top score board; tints the team graphics either way.
    void ShowUp();
    void Hide();
    void SetScores(int team1, int team2);
};

}  // namespace Vantor::GameModes::TeamDeathMatch
