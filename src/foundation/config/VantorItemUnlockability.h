#pragma once
// How an item (a weapon, a camo, an operator) is unlocked. The weapons only
// store it; the shop, the loadout code and the operator selector decide with
// it. The answers read the signed-in account's purchases and level, so they
// are defined with the shop (progression/economy/VantorItemUnlockRules.cpp).

#include <vector>

#include "platform/data/JsonRecord.h"

namespace Vantor {

enum class UnlockabilityMethod : int {
    UnlockedByDefault = 0, PurchasedOnly = 1, LevelUpOnly = 2, PurchasedOrLevelUp = 3, Hidden = 4, NFT = 5, Event = 6
};
enum class LockReason : int { None = 0, NoPurchased = 1, Level = 2, NoPurchasedAndLevel = 3, Hidden = 4 };

class VantorItemUnlockability {
public:
    bool canPurchaseWithAds = false;
    int minAd = 0;
    int UnlockMethod = 0;  // the shop's unlock method number
    int ItemType = 0;      // the shop's item type number
    int Price = 0;
    int UnlockAtLevel = 0;
    std::vector<int> NoAllowedCoins;  // indexes of the game data's coins that cannot pay for it

    // itemID: the item's index in its catalogue list. Nothing is cached: every call asks again.
    bool IsUnlocked(int itemID) const;
    LockReason GetLockReason(int itemID) const;

    VANTOR_FIELDS(VantorItemUnlockability, canPurchaseWithAds, minAd, UnlockMethod, ItemType, Price, UnlockAtLevel,
                  NoAllowedCoins)
};

}  // namespace Vantor
