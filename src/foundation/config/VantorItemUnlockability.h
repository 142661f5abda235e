#pragma once
// How an item (a weapon, a camo, an operator) is unlocked. The weapons only
// store it; the shop and the loadout code decide with it.

#include <vector>

#include "platform/data/JsonRecord.h"

namespace Vantor {

class VantorItemUnlockability {
public:
    bool canPurchaseWithAds = false;
    int minAd = 0;
    int UnlockMethod = 0;  // the shop's unlock method number
    int ItemType = 0;      // the shop's item type number
    int Price = 0;
    int UnlockAtLevel = 0;
    std::vector<int> NoAllowedCoins;  // indexes of the game data's coins that cannot pay for it

    VANTOR_FIELDS(VantorItemUnlockability, canPurchaseWithAds, minAd, UnlockMethod, ItemType, Price, UnlockAtLevel,
                  NoAllowedCoins)
};

}  // namespace Vantor
