/*
 * Converts the owned items between the backend's text and a list of type and id pairs, which the
 * ownership check scans linearly. Reading replaces the whole list, and a reply without the
 * purchases key leaves it empty.
 */
#include "progression/economy/shop/kx_ShopUserData.h"

#include "platform/core/Log.h"
#include "platform/text/NumberParse.h"

namespace Vantor {

void kx_ShopUserData::SetRawData(const std::map<std::string, std::string>& data) {
    ShopPurchases.clear();
    auto it = data.find("purchases");
    if (it == data.end()) return;
    const std::string& text = it->second;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('-', start);
        // The last entry may lack its dash: "1,5-2,7" and "1,5-2,7-" both give (1,5) and (2,7).
        if (end == std::string::npos) end = text.size();
        const std::string entry = text.substr(start, end - start);
        // Moved on before the checks below, since their continue would otherwise read the same
        // entry forever.
        start = end + 1;
        if (entry.empty()) continue;
        const std::size_t comma = entry.find(',');
        ShopPurchase purchase;
        if (comma == std::string::npos || !engine::TryParseInt(entry.substr(0, comma), purchase.TypeID) ||
            !engine::TryParseInt(entry.substr(comma + 1), purchase.ID)) {
            engine::Debug::LogWarning("Skipped a purchase entry that is not type,id: " + entry);
            continue;
        }
        ShopPurchases.push_back(purchase);
    }
}

bool kx_ShopUserData::isItemPurchase(int itemType, int itemID) const {
    for (const ShopPurchase& p : ShopPurchases)
        if (p.TypeID == itemType && p.ID == itemID) return true;
    return false;
}

std::string kx_ShopUserData::ToText() const {
    std::string text;
    for (const ShopPurchase& p : ShopPurchases) text += std::to_string(p.TypeID) + "," + std::to_string(p.ID) + "-";
    return text;
}

}  // namespace Vantor
