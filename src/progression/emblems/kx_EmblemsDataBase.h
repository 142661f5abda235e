#pragma once
// The emblem and calling-card catalogue (asset "EmblemsDataBase") and the
// player's equipped pair.

#include <string>
#include <vector>

#include "platform/data/JsonRecord.h"

namespace Vantor {

class kx_EmblemInfo {
public:
    std::string Name;
    std::string Icon;  // sprite name
    int UnlockLevel = 0;
    VANTOR_FIELDS(kx_EmblemInfo, Name, Icon, UnlockLevel)
};

class kx_CallingCardInfo {
public:
    std::string Name;
    std::string Card;  // sprite name
    int UnlockLevel = 0;
    VANTOR_FIELDS(kx_CallingCardInfo, Name, Card, UnlockLevel)
};

class kx_EmblemsDataBase {
public:
    std::vector<kx_EmblemInfo> emblems;
    std::vector<kx_CallingCardInfo> callingCards;

    // The asset, loaded on first use and cached (empty lists when the file is missing).
    static const kx_EmblemsDataBase* Instance();

    // The signed-in account's equipped pair (entry 0 without an account or a selection).
    const kx_EmblemInfo* GetUserEmblem() const;
    const kx_CallingCardInfo* GetUserCallingCard() const;
    // Their index in the catalogue, -1 when absent.
    int GetEmblemID(const kx_EmblemInfo* emblem) const;
    int GetCallingCardID(const kx_CallingCardInfo* card) const;
    // The entry, entry 0 for an id out of range; null only for an empty catalogue.
    const kx_EmblemInfo* GetEmblem(int id) const;
    const kx_CallingCardInfo* GetCallingCard(int id) const;

    // The account code sets the equipped pair when a player signs in (ids into the catalogue);
    // a negative id clears the selection.
    static void SetUserSelection(int emblemID, int callingCardID);

    VANTOR_FIELDS(kx_EmblemsDataBase, emblems, callingCards)
};

}  // namespace Vantor
