#pragma once
// One line on the zombie map's defences at the end of a match: how many
// barricades still stand, how many areas are open and how many rewards the
// local player took.

#include <string>

namespace Vantor {

// "barricades B/N standing, areas A/M open, rewards R taken".
std::string ZombieDefencesSummary();

}  // namespace Vantor
