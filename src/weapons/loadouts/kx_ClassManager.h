#pragma once
// The four player classes and their loadouts (configuration asset
// "ClassManager"): the shipped defaults, the working loadouts of the run and
// the class the player spawns with. Equips a new player's gun manager.

#include <functional>
#include <memory>
#include <string>

#include "foundation/types/KitEnums.h"
#include "platform/data/JsonRecord.h"
#include "weapons/loadouts/kx_PlayerClassLoadout.h"

namespace Vantor {

class kx_GunManager;

class kx_ClassManager {
public:
    static constexpr const char* kAssetName = "ClassManager";
    static constexpr const char* LOADOUT_KEY_FORMAT = "vantor.loadout.{0}";

    PlayerClass playerClass = PlayerClass::Assault;
    kx_PlayerClassLoadout DefaultAssaultClass;
    kx_PlayerClassLoadout DefaultEngineerClass;
    kx_PlayerClassLoadout DefaultSupportClass;
    kx_PlayerClassLoadout DefaultReconClass;
    int ClassKit = 0;

    // The client's copy of the asset, loaded on first use and kept for the run.
    static kx_ClassManager* Instance();
    // Drops the client's copy (tests, asset reloads).
    static void ResetInstance();

    // Loads the working loadouts (GetID).
    void Init();
    bool isLoaded() const { return loaded_; }
    // The working loadouts: copies of the defaults filled from the signed-in
    // account's metadata, else from the preferences (nickname-prefixed keys
    // while signed in); also the class kit and the saved class.
    void GetID();
    // Writes the working loadouts to the account's metadata (callBack on its
    // reply; at once without an account) and to the preferences.
    void SaveClass(std::function<void()> callBack = {});

    // Fills the gun manager's slots from the working loadout of playerClass:
    // 0 Primary, 1 Secondary, 2 Letal, 3 Perks, each the gun of its list with that id.
    void SetUpClasses(kx_GunManager* gm);
    bool isEquiped(int gunID, PlayerClass playerClass) const;

    PlayerClass CurrentPlayerClass() const { return playerClass; }
    // Stores the class and writes it to "<product>.playerclass"; the class
    // kit ("class.kit.id") is left as the class editor saved it.
    void SetCurrentPlayerClass(PlayerClass value);

    // "vantor.loadout.<Class>" for a class member name.
    static std::string LoadoutKey(const std::string& className);
    static std::string ClassName(PlayerClass cls);
    static constexpr const char* kClassKitKey = "class.kit.id";

    // The working loadout of a class; null for a value outside the enumeration.
    kx_PlayerClassLoadout* GetLoadout(PlayerClass cls);
    const kx_PlayerClassLoadout* GetLoadout(PlayerClass cls) const;

    kx_PlayerClassLoadout AssaultClass;
    kx_PlayerClassLoadout EngineerClass;
    kx_PlayerClassLoadout SupportClass;
    kx_PlayerClassLoadout ReconClass;

    VANTOR_FIELDS(kx_ClassManager, playerClass, DefaultAssaultClass, DefaultEngineerClass, DefaultSupportClass,
                  DefaultReconClass, ClassKit)

private:
    bool loaded_ = false;
};

}  // namespace Vantor
