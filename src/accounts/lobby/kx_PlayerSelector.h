#pragma once
// The operator selector as the match reaches it, and its in-match panel.
// InLobby: the operator stored for the team spawns directly. InMatch: the
// first spawn of a match (and the one after a team change) opens the panel;
// the chosen row flies to the centre and that operator spawns; respawns reuse
// the choice. Without its data asset the selector runs InLobby and a spawn
// takes the team's stored operator, or the default template without operators.

#include <string>
#include <vector>

#include "accounts/lobby/kx_PlayerSelectorData.h"
#include "foundation/types/KitEnums.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine::ui {
class LayoutGroup;
class ContentSizeFitter;
}  // namespace engine::ui

namespace Vantor::Addon::PlayerSelector {

class kx_PlayerSelector : public engine::Behaviour {
public:
    kx_PlayerSelector();

    engine::Ref<engine::GameObject> ContentUI;
    std::string PlayerOptionUI;  // row template (its root carries a kx_PlayerSelectorUI)
    engine::Ref<engine::GameObject> ListPanel;
    engine::Ref<engine::GameObject> CenterReference;
    Team SelectTeam = Team::None;
    kx_PlayerSelectorInfo Info;
    bool isSelected = false;
    bool isChangeOfTeam = false;
    std::vector<engine::Ref<engine::GameObject>> cacheList;

    // Null while spectating; else the scene's selector, made from the asset's
    // template when a game manager exists, the mode is InMatch and the room's
    // mode is not the tutorial.
    static kx_PlayerSelector* Instance();
    static kx_PlayerSelectorData* Data() { return kx_PlayerSelectorData::Instance(); }
    // The operator is chosen inside the match (false without the selector's asset).
    static bool InMatch();
    static bool IsSpectatorMode();
    bool IsSelected() const { return isSelected; }

    // InMatch: opens the panel (false) until an operator is chosen or after a team change,
    // else spawns the chosen one. InLobby: spawns the team's stored operator. True when spawned.
    bool TrySpawnSelectedPlayer(Team team);
    static void SpawnPreSelectedPlayer(Team team);
    // Spawns the operator at the team's spawn point (the default model offline).
    static void SpawnSelectedPlayer(const kx_PlayerSelectorInfo& info, Team team);
    void SpawnSelected(Team team);
    void SelectPlayer(const kx_PlayerSelectorInfo& info);
    void OpenSelection(Team team);
    void ContainActive(bool active);
    // Every cached row but `row` is destroyed; the cache is emptied.
    void DeleteAllBut(engine::GameObject* row);
    // Turns the rows' layout on or off (off while a row flies).
    void SetListLayout(bool on);

    // The template a bot of the team spawns with: with the selector data's
    // RandomizeBots a random bot of the team's list, otherwise (and when the
    // draw finds none) the game data's bot template of the team.
    static std::string GetBotForTeam(Team team);
};

}  // namespace Vantor::Addon::PlayerSelector
