#pragma once
// A weapon's catalogue entry in the game data; its index in the list is the
// weapon's gun id everywhere.

#include <string>

#include "foundation/types/KitEnums.h"
#include "platform/data/JsonRecord.h"
#include "foundation/config/VantorItemUnlockability.h"

namespace Vantor {

enum class GunCategory : int { Shershah = 0, Badshah = 1, Veer = 2, Jawaan = 3, None = 4 };

class kx_GunInfo {
public:
    std::string Name;
    GunType Type = GunType::Machinegun;
    GunCategory Category = GunCategory::Shershah;
    bool Active = true;
    int Damage = 0;
    float FireRate = 0.1f;
    float ReloadTime = 2.5f;
    int Range = 0;
    int Accuracy = 0;
    float Weight = 0;
    VantorItemUnlockability Unlockability;
    std::string PickUpPrefab;  // template name
    std::string GunIcon;       // sprite names
    std::string GunFlatIcon;

    VANTOR_FIELDS(kx_GunInfo, Name, Type, Category, Active, Damage, FireRate, ReloadTime, Range, Accuracy, Weight,
                  Unlockability, PickUpPrefab, GunIcon, GunFlatIcon)
};

}  // namespace Vantor
