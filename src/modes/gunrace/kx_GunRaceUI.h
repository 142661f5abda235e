#pragma once
// The gun race's leader display.

#include "foundation/net/VantorPlayer.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace Vantor::GameModes::GunRace {

class kx_GunRaceUI : public engine::Behaviour {
public:
    // The scene's display (searched once and cached), or null.
    static kx_GunRaceUI* Instance();

    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::ui::Text> ScoreText;  // the leader label

    void SetScores(const VantorPlayer& bestPlayer);
    void ShowUp();
    void Hide();
};

}  // namespace Vantor::GameModes::GunRace
