/*
 * Builds the coloured nickname tag of a role and finds roles in the settings' list. GetRoleRef
 * turns a key into a position, and Role() later turns that position into the entry. A reference
 * stores position plus one, so the -1 returned for an unknown key becomes index 0, which Role()
 * treats as no role.
 */
#include "accounts/backend/SignwellAccountRole.h"

#include <cmath>
#include <cstdio>

#include "accounts/backend/kx_SignwellDataBase.h"
#include "platform/text/TextCase.h"

namespace Vantor::Signwell {

namespace {
int Channel(float value) {
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return static_cast<int>(std::lround(clamped * 255.0f));
}
}  // namespace

std::string SignwellAccountRole::GetRolePrefix() const {
    if (!InsertRoleInNickName) return {};
    char hex[9];
    // Four channels of two digits plus the terminator fill the nine bytes exactly. Channel's clamp
    // to 0-255 keeps each at two digits: 0.5 becomes 128 and prints as 80.
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", Channel(RoleColor.r), Channel(RoleColor.g), Channel(RoleColor.b),
                  Channel(RoleColor.a));
    return "<color=#" + std::string(hex) + ">(" + RoleName + ")</color>";
}

SignwellAccountRoleRef SignwellAccountRole::GetRoleRef(const std::string& roleKey) {
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    if (!settings) return SignwellAccountRoleRef(-1);
    for (std::size_t i = 0; i < settings->roles.size(); ++i)
        if (engine::ToLower(settings->roles[i].RoleKey) == engine::ToLower(roleKey))
            return SignwellAccountRoleRef(static_cast<int>(i));
    return SignwellAccountRoleRef(-1);
}

const SignwellAccountRole* SignwellAccountRoleRef::Role() const {
    if (!_role) {
        if (_index <= 0) return nullptr;
        const SignwellAccountRole* role = kx_SignwellDataBase::GetRole(_index - 1);
        // A failed lookup is not cached, so the next call tries again; a found role is kept until
        // ClearCache().
        if (!role) return nullptr;
        _role = *role;
    }
    return &*_role;
}

std::string SignwellAccountRoleRef::ToString() const {
    const SignwellAccountRole* role = Role();
    return role ? role->RoleName : "None";
}

}  // namespace Vantor::Signwell
