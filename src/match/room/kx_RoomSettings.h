#pragma once
// The room as a whole: the current room's decoded settings, the reset of the
// room's and the local player's scores when a match or round begins, the
// automatic team choice, and per-match values that survive rounds.

#include <any>
#include <map>
#include <string>

#include "foundation/net/VantorRoomInfo.h"
#include "foundation/update/kx_Behaviour.h"
#include "platform/core/Routine.h"

namespace Vantor {

class kx_RoomSettings : public kx_Behaviour {
    KX_BEHAVIOUR(kx_RoomSettings)
public:
    static kx_RoomSettings* Instance();

    bool canSuicide = true;
    VantorRoomInfo CurrentRoomInfo;
    bool RoomInfoFetched = false;
    std::map<std::string, std::any> matchPersistData;

    GameMode CurrentGameMode() const { return CurrentRoomInfo.gameMode; }
    bool AutoTeamSelection() const { return CurrentRoomInfo.autoTeamSelection; }
    // The room's camera view ("cVm"): the built-in first- or third-person text.
    const std::string& CurrentViewMode() const { return CurrentRoomInfo.cameraViewType; }
    // The room's goal ("rG").
    int GameGoal() const { return CurrentRoomInfo.goal; }

    void Awake() override;
    void Start() override;

    // Team scores, the local player's properties and the match data back to their start.
    void ResetRoom();
    void GetRoomInfo();
    void CheckAutoSpawn();
    // Joins the team with fewer players (Team1 on a tie; All in one-team modes) and spawns.
    void SelectTeamAutomatically();

    static void AddMatchPersistData(const std::string& key, std::any value);
    static float IncreaseMatchPersistData(const std::string& key, float amount);
    static bool TryGetMatchPersistData(const std::string& key, std::any& value);

private:
    // The HUD's automatic-team overlay, the menu closed, and the choice after 3 s.
    void StartAutoTeam();
    // Applies the player's runtime settings once the game data is cached.
    engine::Routine ApplySettingsOnceCached();
};

}  // namespace Vantor
