#pragma once
// The account's owned items, read from the sign-in reply's "purchases" text
// ("{type},{id}-" per item, in order).

#include <map>
#include <string>
#include <vector>

namespace Vantor {

struct ShopPurchase {
    int TypeID = 0;
    int ID = 0;
};

class kx_ShopUserData {
public:
    std::vector<ShopPurchase> ShopPurchases;

    // Reads the key "purchases" of the sign-in reply; malformed entries are skipped with a warning.
    void SetRawData(const std::map<std::string, std::string>& data);
    bool isItemPurchase(int itemType, int itemID) const;
    // The list as the backend stores it.
    std::string ToText() const;
};

}  // namespace Vantor
