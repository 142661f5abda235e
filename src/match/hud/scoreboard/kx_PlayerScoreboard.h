/*
 * Declares the board that owns the row caches and chooses the table for each row. Tables create
 * the rows, while this class remembers them, orders them and removes them. It also listens to room
 * events, from Awake until OnDestroy, through listener_.
 */
#pragma once
// The scoreboard: every room player and bot in team tables (or one table in
// team-less modes, and one for spectators), highest score on top.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "foundation/net/ServiceListener.h"
#include "match/hud/kx_PlayerScoreboardBase.h"
#include "platform/net/Callbacks.h"

namespace engine::ui {
class Text;
}

namespace Vantor {

class kx_PlayerScoreboardTableBase;
class kx_PlayerScoreboardUIBase;
class kx_ScoreboardPopUpMenuBase;

class kx_PlayerScoreboard : public kx_PlayerScoreboardBase, public engine::net::IInRoomCallbacks {
    KX_BEHAVIOUR(kx_PlayerScoreboard)
public:
    bool updateOnEnable = true;
    // Governs only the removal of a leaving player's row; property updates don't look at it.
    bool autoUpdate = true;
    std::array<engine::Ref<kx_PlayerScoreboardTableBase>, 2> TwoTeamScoreboards;  // Team1, Team2
    engine::Ref<kx_PlayerScoreboardTableBase> OneTeamScoreboard, SpectatorBoard;
    engine::Ref<kx_ScoreboardPopUpMenuBase> popUpMenu;
    std::string playerscoreboardUIBinding = "Scoreboard Row";  // row template
    engine::Ref<engine::ui::Text> SpectatorsCountText;
    // A reference can outlive its row, so test it before use.
    std::map<int, engine::Ref<kx_PlayerScoreboardUIBase>> cachedUIBindings;            // by actor number
    // Entries can vanish during a row's UpdateBot, so don't hold iterators across that call.
    std::vector<std::pair<std::string, engine::Ref<kx_PlayerScoreboardUIBase>>> cachedBotsUIBindings;  // by bot name
    // Set once UpdateBots(true) has gone through a list that wasn't empty.
    bool botsScoreInstance = false;
    // The last value that SetActive accepted; a blocked call leaves it alone.
    bool isShowingTables = false;
    // The room allows spectators ("rSp").
    bool spectatorsAllowed = false;

    void ForceUpdateAll() override;
    void SetActive(bool active, bool enableJoinButtons) override;
    void SetActiveByTeamMode(bool enableJoinButtons) override;
    void SetActiveByGameState(bool active) override;
    void SetActiveJoinButtons(bool active) override;
    void OnPlayerClicked(kx_PlayerScoreboardUIBase* row) override;
    void ResetJoinButtons() override;
    bool RemoveUIBinding(kx_PlayerScoreboardUIBase* row) override;
    // Full pass over players and bots, with sorting.
    void UpdateTables();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnPlayerLeftRoom(const engine::net::PlayerPtr& player) override;
    void OnPlayerPropertiesUpdate(const engine::net::PlayerPtr& player, const engine::net::NetHashtable& changed) override;
    void OnRoomPropertiesUpdate(const engine::net::NetHashtable& changed) override;

private:
    // Null if the team has no table or the table isn't assigned.
    kx_PlayerScoreboardTableBase* TableFor(Team team);
    kx_PlayerScoreboardTableBase* BotTableFor(Team team);
    // With create false it only updates or drops existing rows.
    void UpdateBots(bool create);
    void SortRows();
    void SortTable(kx_PlayerScoreboardTableBase* table);
    std::vector<kx_PlayerScoreboardTableBase*> TeamTables();

    ServiceListener listener_;
};

}  // namespace Vantor
