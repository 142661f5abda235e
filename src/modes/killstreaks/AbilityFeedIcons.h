#pragma once
// The kill feed's weapon id of an ability's kills: the bitwise complement of
// the ability's custom icon index, so the feed names the ability. An icon
// nobody registered is added without a picture (and logged) the first time.

#include <string>

namespace Vantor::Addon::KillStreak {

int AbilityWeaponID(const std::string& iconName);

}  // namespace Vantor::Addon::KillStreak
