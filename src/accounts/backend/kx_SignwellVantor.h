#pragma once
// The account's match totals: kills, deaths and score saved to the signed-in
// account.

#include <functional>

namespace Vantor {

class kx_SignwellVantor {
public:
    // Adds the local player's room "Kills" and "Deaths" and the score (overrideScore, or the room
    // "Score" when it is -1; below 2 counting as 1) to the signed-in record and sends the new totals.
    // Only for a signed-in, non-guest account; nothing is sent when all three are zero.
    static void SaveLocalPlayerKDS(std::function<void(bool)> callback = {}, int overrideScore = -1);
};

}  // namespace Vantor
