#pragma once
// The gun type's member name, as animations and messages spell it.

#include <string_view>

#include "foundation/types/KitEnums.h"

namespace Vantor {

// "Machinegun" for GunType::Machinegun; empty for a value outside the enumeration.
std::string_view GunTypeName(GunType type);

}  // namespace Vantor
