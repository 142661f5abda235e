/*
 * Draws the elimination scores and a row of player icons. Each icon's game object carries its
 * player's nickname, and that name is the key by which the icon is found and recoloured later.
 * InstancePlayers rebuilds the whole row, so colours set by a death or a newcomer sync last until
 * the next rebuild.
 */
#include "modes/elimination/kx_EliminationUI.h"

#include <algorithm>

#include "foundation/events/kx_HudEvents.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/flow/kx_GameManager.h"

namespace Vantor {

using engine::Color;

void kx_EliminationUI::Start() {
    if (RoundStateText) RoundStateText->gameObject()->SetActive(false);
    const kx_GameManager* manager = kx_GameManager::Instance();
    const bool playing = manager && manager->GameMatchState == MatchState::Playing;
    // Scores are filled in here just for a match already under way; otherwise the panel stays
    // hidden until InstancePlayers shows it.
    if (playing) {
        const auto& room = kx_RoomNetwork::CurrentRoom();
        ShowScores(kx_Extensions::GetRoomScore(room, Team::Team1), kx_Extensions::GetRoomScore(room, Team::Team2));
    }
    if (ScoreUI) ScoreUI->SetActive(playing);
}

void kx_EliminationUI::Init() {
    kx_HudEvents::onMaxKillsUI.Raise(false);
}

void kx_EliminationUI::ShowScores(int team1, int team2) {
    if (Team1ScoreText) Team1ScoreText->SetText(std::to_string(team1));
    if (Team2ScoreText) Team2ScoreText->SetText(std::to_string(team2));
}

void kx_EliminationUI::CleanCache() {
    for (const auto& icon : cacheHolders)
        if (icon) engine::Destroy(icon->gameObject());
    cacheHolders.clear();
}

void kx_EliminationUI::InstancePlayers() {
    // Without this a second call would add a duplicate icon for every player.
    CleanCache();
    for (Team team : {Team::Team1, Team::Team2}) {
        engine::Transform* panel = (team == Team::Team1 ? Team1Panel : Team2Panel).get();
        for (const engine::net::PlayerPtr& player : kx_Extensions::GetPlayersInTeam(team)) {
            engine::GameObject* object = engine::Templates::Instantiate(PlayerHolderUI, panel);
            if (!object) continue;
            object->SetName(player->nickName());
            auto* image = object->GetComponent<engine::ui::Image>();
            if (!image) image = object->AddComponent<engine::ui::Image>();
            image->SetSprite(team == Team::Team1 ? Team1FaceSprite : Team2FaceSprite);
            cacheHolders.emplace_back(image);
        }
    }
    if (ScoreUI) ScoreUI->SetActive(true);
}

void kx_EliminationUI::InstancePlayersFromServer(const std::vector<std::string>& alives) {
    InstancePlayers();
    const std::string local = kx_RoomNetwork::NickName();
    for (const auto& icon : cacheHolders) {
        if (!icon) continue;
        const std::string& name = icon->gameObject()->name();
        // The local name is tested first, so it turns grey even if listed alive. With players A, B
        // and C, local B and alives {A}: A keeps its colour, B is grey, C is red.
        if (name == local) icon->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
        else if (std::find(alives.begin(), alives.end(), name) == alives.end()) icon->SetColor(Color(1, 0, 0, 1));
    }
}

void kx_EliminationUI::OnPlayerDeath(const std::string& name, Team /*team*/) {
    // Walking from the back lets a dead entry be erased without shifting those still to visit;
    // three icons are visited as 2, 1, 0.
    for (std::size_t i = cacheHolders.size(); i-- > 0;) {
        if (!cacheHolders[i]) {
            cacheHolders.erase(cacheHolders.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (cacheHolders[i]->gameObject()->name() == name) {
            cacheHolders[i]->SetColor(Color(1, 0, 0, 1));
            return;
        }
    }
}

}  // namespace Vantor
