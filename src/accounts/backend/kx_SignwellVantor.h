#pragma once
// The bridge through which the match saves the account's totals: kills, deaths and score, the
// friend list and the starting coins.

#include <functional>
#include <string>

#include "accounts/backend/LoginUserInfo.h"

namespace Vantor {

class kx_SignwellVantor {
public:
    // Adds what the local player gained in the room since the last save in that room (kills and
    // deaths; the score is overrideScore, or the room score gained when it is -1) to the signed-in
    // record and sends the new totals. A second save in the same room (the end screen, then the
    // room menu's leave) sends only what came after the first; nothing when nothing was gained.
    static void SaveLocalPlayerKDS(std::function<void(bool)> callback = {}, int overrideScore = -1);
    // Adds kills and deaths and the larger of score and 1 to the record; false (nothing changed)
    // when all three are 0.
    static bool SendNewData(LoginUserInfo& userInfo, int kills, int deaths, int score);
    static void SaveFriendList(const std::string& friends, std::function<void(bool)> callback = {});
    // Every currency's InitialCoins, in the game data's order, joined by "&".
    static std::string GetLocalUserInitialCoins();
};

}  // namespace Vantor
