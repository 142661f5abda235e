#pragma once
// The clan record of the signed-in account: made at every sign-in from the
// reply's "clan" and "clan_invitations", then filled from the clan script.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Routine.h"

namespace Vantor {

class kx_ClanInfo {
public:
    int ClanID = -1;
    std::string ClanName;
    std::string _clanTagPrefix;  // shown before a member's nickname
    std::vector<int> Invitations;
    std::string SourceMembers;   // the members as the clan script sends them
    std::string Tag;
    std::string SourceSettings;  // the settings as the clan script sends them

    // Reads "clan" (an integer, -1 = none) and "clan_invitations" (clan ids joined by ",", empty
    // items skipped). False (logged, record unchanged) when a key is missing or not a number.
    bool GetSplitInfo(const std::map<std::string, std::string>& data);
    // Without a clan: calls back at once. Otherwise posts clan operation 4 and fills name, members,
    // tag and settings from a "yes" reply; calls back in every case (a transport error is logged).
    engine::Routine GetClanBasicInfo(std::function<void()> callback);
    // The reply of clan operation 4: "..|yes|name|members|tag|settings". False for anything else.
    bool ReadBasicInfo(const std::string& body);
};

}  // namespace Vantor
