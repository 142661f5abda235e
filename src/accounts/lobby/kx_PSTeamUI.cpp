/*
 * Fills a team card and keeps its favourite mark and favourite button opposite to each other, so
 * that one is switched on as the other goes off.
 */
#include "accounts/lobby/kx_PSTeamUI.h"

#include "foundation/net/kx_Extensions.h"
#include "foundation/ui/HudIcons.h"
#include "platform/text/TextCase.h"

namespace Vantor::Addon::PlayerSelector {

void kx_PSTeamUI::SetUp(const kx_PlayerSelectorInfo& info, Team team) {
    UITeam = team;
    if (engine::ui::Text* name = TeamNameText.get()) name->SetText(engine::ToUpper(kx_Extensions::GetTeamName(team)));
    if (engine::ui::Text* name = OperatorNameText.get()) name->SetText(engine::ToUpper(info.Name));
    if (engine::ui::Image* preview = PreviewImage.get()) preview->SetSprite(HudIcons::Named(info.Preview));
    // Comes after UITeam is stored, since SetTeamFav compares the favourite with it.
    SetTeamFav(kx_PlayerSelectorData::GetFavoriteTeam());
}

void kx_PSTeamUI::SetTeamFav(Team favorite) {
    // On a Team1 card with Team2 as favourite, the button shows and the mark is hidden.
    if (engine::GameObject* button = FavButton.get()) button->SetActive(favorite != UITeam);
    if (engine::GameObject* mark = FavUI.get()) mark->SetActive(favorite == UITeam);
}

}  // namespace Vantor::Addon::PlayerSelector
