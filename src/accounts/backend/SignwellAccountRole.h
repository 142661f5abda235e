#pragma once
// Account roles of the settings asset and the reference through which an
// account record names its role.

#include <cstddef>
#include <optional>
#include <string>

#include "foundation/config/KitColor.h"
#include "platform/data/JsonRecord.h"

namespace Vantor::Signwell {

class SignwellAccountRoleRef;

class SignwellAccountRole {
public:
    std::string RoleName;
    std::string RoleKey;
    KitColor RoleColor = engine::Color::white();
    bool InsertRoleInNickName = false;
    bool HasModerationRights = false;

    // "<color=#RRGGBBAA>(RoleName)</color>" when the role is shown in nicknames, else "".
    std::string GetRolePrefix() const;
    // The reference of the first role whose key equals roleKey ignoring case; no role when none does.
    static SignwellAccountRoleRef GetRoleRef(const std::string& roleKey);

    VANTOR_FIELDS(SignwellAccountRole, RoleName, RoleKey, RoleColor, InsertRoleInNickName, HasModerationRights)
};

// A role as its position in the settings' list plus one; 0 means no role.
class SignwellAccountRoleRef {
public:
    SignwellAccountRoleRef() = default;
    SignwellAccountRoleRef(int position) : _index(position + 1) {}  // NOLINT: converts like the stored int
    operator int() const { return _index - 1; }                    // NOLINT

    // The role of the settings' list, looked up once; none outside the list.
    const SignwellAccountRole* Role() const;
    bool HasRole() const { return Role() != nullptr; }
    void ClearCache() { _role.reset(); }

    bool Equals(const SignwellAccountRoleRef& other) const { return _index == other._index; }
    bool operator==(const SignwellAccountRoleRef& other) const { return Equals(other); }
    bool operator!=(const SignwellAccountRoleRef& other) const { return !Equals(other); }
    std::size_t GetHashCode() const { return static_cast<std::size_t>(_index); }
    // "None" without a role, else the role's name.
    std::string ToString() const;

    int index() const { return _index; }

private:
    int _index = 0;
    mutable std::optional<SignwellAccountRole> _role;  // a copy: the settings may be reloaded
};

}  // namespace Vantor::Signwell
