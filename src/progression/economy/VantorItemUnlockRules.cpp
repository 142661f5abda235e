// The answers of an item's unlock rule: bought (the signed-in account's
// purchase list) and level reached (the level table's index of the account's
// total score, counted from 0).

#include "accounts/backend/kx_DataBase.h"
#include "foundation/config/VantorItemUnlockability.h"
#include "progression/levels/kx_LevelManager.h"

namespace Vantor {

namespace {
int AccountLevelIndex() {
    if (!kx_DataBase::LocalUserInstance()) return 0;
    const kx_LevelManager* levels = kx_LevelManager::Instance();
    return levels ? levels->GetLevelID() : 0;
}
}  // namespace

bool VantorItemUnlockability::IsUnlocked(int itemID) const {
    if (UnlockMethod == static_cast<int>(UnlockabilityMethod::UnlockedByDefault)) return true;
    return GetLockReason(itemID) == LockReason::None;
}

LockReason VantorItemUnlockability::GetLockReason(int itemID) const {
    const auto method = static_cast<UnlockabilityMethod>(UnlockMethod);
    switch (method) {
        case UnlockabilityMethod::UnlockedByDefault: return LockReason::None;
        case UnlockabilityMethod::Hidden: return LockReason::Hidden;
        case UnlockabilityMethod::PurchasedOnly:
            return kx_DataBase::IsItemPurchased(ItemType, itemID) ? LockReason::None : LockReason::NoPurchased;
        case UnlockabilityMethod::LevelUpOnly:
            return AccountLevelIndex() >= UnlockAtLevel ? LockReason::None : LockReason::Level;
        case UnlockabilityMethod::PurchasedOrLevelUp:
        case UnlockabilityMethod::NFT:
        case UnlockabilityMethod::Event: break;
        default: return LockReason::Hidden;  // a method this client does not know stays locked
    }
    const bool bought = kx_DataBase::IsItemPurchased(ItemType, itemID);
    const bool level = AccountLevelIndex() >= UnlockAtLevel;
    if (method == UnlockabilityMethod::PurchasedOrLevelUp)
        return bought || level ? LockReason::None : LockReason::NoPurchasedAndLevel;
    if (bought) return level ? LockReason::None : LockReason::Level;
    return level ? LockReason::NoPurchased : LockReason::NoPurchasedAndLevel;
}

}  // namespace Vantor
