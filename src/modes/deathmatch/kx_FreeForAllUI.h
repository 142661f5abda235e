#pragma once
// The free-for-all score display: the player winning.

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace Vantor {
class VantorPlayer;
}

namespace Vantor::GameModes::FreeForAll {

class kx_FreeForAllUI : public engine::Behaviour {
public:
    // The scene's display (searched once and cached), or null.
    static kx_FreeForAllUI* Instance();

    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::ui::Text> ScoreText;

    void ShowUp();
    void Hide();
    void SetScores(const VantorPlayer& bestPlayer);
};

}  // namespace Vantor::GameModes::FreeForAll
