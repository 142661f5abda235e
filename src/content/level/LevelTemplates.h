#pragma once
// The templates of a map's level pieces: the three pickups, the supply kits a
// drop leaves, the drop caller a player throws and the falling delivery.

#include <string>
#include <vector>

namespace content::level {

inline constexpr const char* kSupplyArmorKit = "Supply Armor Kit";
inline constexpr const char* kSupplyMedicalKit = "Supply Medical Kit";
inline constexpr const char* kSupplyAmmoBox = "Supply Ammo Box";
inline constexpr const char* kDropCaller = "Drop Caller";
inline constexpr const char* kSupplyDelivery = "Supply Delivery";

void RegisterLevelTemplates();
// The templates other clients may announce (every pickup and supply kit).
std::vector<std::string> NetworkItemTemplates();

}  // namespace content::level
