// The game data's role prefix is the signed-in account's: it lives beside the account.
#include "accounts/backend/kx_DataBase.h"
#include "foundation/config/kx_GameData.h"

namespace Vantor {

std::string kx_GameData::RolePrefix() {
    auto user = kx_DataBase::LocalUserInstance();
    if (!user || !user->HaveAClan()) return {};
    const std::uint64_t generation = kx_DataBase::AccountGeneration();
    if (roleComputed_ && generation == roleGeneration_ && !_role.empty()) return _role;
    std::string role = user->GetStatusPrefix();
    if (role.size() >= 2) role += ' ';
    role += user->Clan->_clanTagPrefix;
    _role = role;
    roleGeneration_ = generation;
    roleComputed_ = true;
    return _role;
}

}  // namespace Vantor
