// The runner's --matchmaking: the lobby's PLAY button opens the matchmaking window, then the mode's card
// (or the "Random" button) is pressed as a player's click would.

#include "LobbyDriver.h"

#include "accounts/lobby/matchmaking/kx_MatchmakingPro.h"
#include "accounts/lobby/matchmaking/kx_MatchmakingProUI.h"
#include "accounts/lobby/matchmaking/kx_ModeCardOptionUI.h"
#include "foundation/types/KitEnums.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"

using namespace engine;
using namespace Vantor::Addon::MatchMakingPro;

namespace vantor {

namespace {

// The button, when a player could press it now.
bool Pressable(ui::Button* button) {
    // The null test comes first, so callers can pass the result of a failed lookup directly.
    return button && button->gameObject()->activeInHierarchy() && button->interactable();
}

// Null either when no card shows the mode or when the card carries no button.
ui::Button* CardOf(Vantor::GameMode mode) {
    for (kx_ModeCardOptionUI* card : FindObjectsOfType<kx_ModeCardOptionUI>(false))
        if (card->cacheGameMode.gameMode == mode) return card->GetComponent<ui::Button>();
    return nullptr;
}

ui::Button* RandomButton(GameObject* window) {
    Transform* found = window ? window->transform()->Find("Modes/Random") : nullptr;
    return found ? found->gameObject()->GetComponent<ui::Button>() : nullptr;
}

}  // namespace

// Called every frame until it returns true. False covers both "not yet" and a Fail; the caller
// tells them apart by step_.
bool LobbyDriver::Matchmake() {
    kx_MatchmakingPro* pro = kx_MatchmakingPro::Instance();
    if (!pro || !pro->playButton) {
        Fail("the lobby has no matchmaking window");
        return false;
    }
    if (!pro->IsActive()) {
        // PLAY is pressed once. Until the window reports itself active, later calls end here, and
        // Update's time limit bounds the wait.
        if (matchmakingOpened_ || !Pressable(pro->playButton.get())) return false;
        matchmakingOpened_ = true;
        Say("opening the matchmaking window");
        pro->playButton->Press();
        return false;
    }
    const kx_MatchmakingProUI* window = kx_MatchmakingProUI::Instance();
    // The cards are looked up only after this flag, so a missing card below means the mode is not
    // offered, not that it is still to come.
    if (!window || !window->initialized) return false;
    ui::Button* button = nullptr;
    if (plan_.matchmaking == "random") {
        button = RandomButton(pro->content.get());
    } else if (const auto mode = Vantor::ParseGameMode(plan_.matchmaking)) {
        button = CardOf(*mode);
        if (!button) {
            Fail("the matchmaking window has no card for " + plan_.matchmaking);
            return false;
        }
    }
    // A missing Random button, or a button that is hidden or disabled, is treated as not ready and
    // tried again next frame.
    if (!Pressable(button)) return false;
    Say("matchmaking: clicking " + plan_.matchmaking);
    button->Press();
    return true;
}

}  // namespace vantor
