#pragma once
// The clan record of the signed-in account.

#include <string>

namespace Vantor {

class kx_ClanInfo {
public:
    int ClanID = -1;
    std::string ClanName;
    std::string _clanTagPrefix;  // shown before a member's nickname
};

}  // namespace Vantor
