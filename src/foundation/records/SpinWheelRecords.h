#pragma once
// The spin wheel's records: the player's own state kept in the account
// metadata, and the wheel shared by all players as the account client holds it.

#include <optional>
#include <string>
#include <vector>

#include "platform/data/JsonRecord.h"

namespace Vantor {

struct SpinWheelUserData {
    int version = 0;
    std::vector<bool> claimed = std::vector<bool>(6, false);  // one flag per sector
    std::string lastClaim;                                    // "MM/dd/yyyy HH:mm:ss", UTC
    VANTOR_FIELDS(SpinWheelUserData, version, claimed, lastClaim)
};

namespace SpinWheel {

// One sector as the client keeps it: the prize item by name. Its own namespace keeps it apart
// from the radio wheel's sector record (Vantor::Wheel): one name with two layouts in one
// namespace would let either's arrays be destroyed with the other's destructor.
struct Wheel {
    std::string nftName;
    int shopItemType = 9;  // the shop's item type number (Bundle)
    int quantity = 0;
    VANTOR_FIELDS(Wheel, nftName, shopItemType, quantity)
};

}  // namespace SpinWheel

// One sector as the server keeps it.
struct WheelData {
    int itemID = 0;
    int itemType = 0;
    int quantity = 0;
    // The catalogue name of the prize; "default" until the catalogues are looked up.
    std::string GetName() const;
    VANTOR_FIELDS(WheelData, itemID, itemType, quantity)
};

struct SpinWheelInternalData {
    std::vector<WheelData> metadata;
    int version = 0;
    // The wheel script's reply, {"metadata": "<JSON text of the sector list>", "version": n};
    // nothing (logged) for anything else.
    static std::optional<SpinWheelInternalData> Parse(const std::string& text);
};

struct SpinWheelCommonData {
    std::vector<SpinWheel::Wheel> metadata;
    int version = 0;
    // Replaces the sectors and the version by those of a parsed server reply.
    void Rebuild(const SpinWheelInternalData& data);
};

}  // namespace Vantor
