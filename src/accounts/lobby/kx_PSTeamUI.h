#pragma once
// A team card of the lobby's operator window: the team's name, its chosen
// operator's name and portrait, and the favourite mark (or the button that
// makes the team the favourite).

#include "accounts/lobby/kx_PlayerSelectorData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor::Addon::PlayerSelector {

class kx_PSTeamUI : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> TeamNameText, OperatorNameText;
    engine::Ref<engine::ui::Image> PreviewImage;
    engine::Ref<engine::GameObject> FavUI, FavButton;
    Team UITeam = Team::All;

    void SetUp(const kx_PlayerSelectorInfo& info, Team team);
    // The favourite mark when `favorite` is this card's team, else the button.
    void SetTeamFav(Team favorite);
};

}  // namespace Vantor::Addon::PlayerSelector
