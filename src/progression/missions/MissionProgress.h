#pragma once
// What one match did for the missions.

namespace Vantor {

class MissionProgress {
public:
    int Kills = 0;
    int Wins = 0;
    int Headshots = 0;
    int PlayTime = 0;
    int Map = 0;  // index into the game data's scene list
    int WeaponKills = 0;
};

}  // namespace Vantor
