/*
 * Keeps one working loadout per class and moves them between the account's metadata, the device
 * preferences and a gun manager. GetID copies the defaults first and lays the stored text over
 * them, and a non-empty account text takes precedence over the preferences. SaveClass writes the
 * four back in the same fixed order. SaveClass and SetUpClasses load on demand through loaded_,
 * while GetLoadout and isEquiped read whatever the working loadouts hold at that moment.
 */
#include "weapons/loadouts/kx_ClassManager.h"

#include "accounts/backend/kx_DataBase.h"
#include "foundation/net/kx_Extensions.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Format.h"
#include "weapons/guns/kx_GunManager.h"

namespace Vantor {

namespace {
// One instance per thread, owned here; a pointer taken from Instance() is invalid after
// ResetInstance().
thread_local std::unique_ptr<kx_ClassManager> t_instance;

// The saving and loading order of the classes (also the slots of WeaponsLoadouts).
constexpr PlayerClass kStoredOrder[] = {PlayerClass::Assault, PlayerClass::Engineer, PlayerClass::Recon,
                                        PlayerClass::Support};

// The signed-in account, or null.
LoginUserInfo* Account() {
    if (!kx_DataBase::IsUserLogged()) return nullptr;
    kx_DataBase* db = kx_DataBase::Instance();
    return db ? db->LocalUser.get() : nullptr;
}

// One more than the number of separators, so empty text counts as 1 and three commas count as 4
// even with nothing between them.
std::size_t CountParts(const std::string& text, char separator) {
    std::size_t n = 1;
    for (char c : text)
        if (c == separator) ++n;
    return n;
}
}  // namespace

// These names become part of the preference keys, so renaming one would leave the loadouts saved
// under the old name unread. A value outside the enumeration yields its number as text.
std::string kx_ClassManager::ClassName(PlayerClass cls) {
    switch (cls) {
        case PlayerClass::Assault: return "Assault";
        case PlayerClass::Recon: return "Recon";
        case PlayerClass::Support: return "Support";
        case PlayerClass::Engineer: return "Engineer";
    }
    return std::to_string(static_cast<int>(cls));
}

std::string kx_ClassManager::LoadoutKey(const std::string& className) {
    return engine::Format(LOADOUT_KEY_FORMAT, className);
}

kx_ClassManager* kx_ClassManager::Instance() {
    // The loaded asset is copied, so changes to the class and the working loadouts are made on
    // this copy.
    if (!t_instance) t_instance = std::make_unique<kx_ClassManager>(*engine::Assets::Load<kx_ClassManager>(kAssetName));
    return t_instance.get();
}

void kx_ClassManager::ResetInstance() { t_instance.reset(); }

void kx_ClassManager::Init() { GetID(); }

void kx_ClassManager::GetID() {
    ClassKit = engine::PlayerPrefs::GetInt(kClassKitKey, 0);
    playerClass = kx_Extensions::GetSavePlayerClass();
    // Must follow kStoredOrder: the entry at an index is the default of the class at the same
    // index there, otherwise a class would start from another one's weapons.
    const kx_PlayerClassLoadout* defaults[] = {&DefaultAssaultClass, &DefaultEngineerClass, &DefaultReconClass,
                                               &DefaultSupportClass};
    loaded_ = true;

    std::string prefix;
    if (LoginUserInfo* user = Account()) {
        const auto& meta = user->metaData.rawData;
        ClassKit = meta.ClassKit;
        const std::string all = meta.WeaponsLoadouts;
        if (!all.empty()) {
            // A short text is still used: with two classes stored, slots 0 and 1 are read while 2
            // and 3 stay at their defaults.
            if (CountParts(all, ',') < 4)
                engine::Debug::LogWarning("The account's WeaponsLoadouts holds fewer than four classes; the missing "
                                          "ones keep their defaults.");
            for (int slot = 0; slot < 4; ++slot) {
                kx_PlayerClassLoadout* working = GetLoadout(kStoredOrder[slot]);
                *working = *defaults[slot];
                // Parsing works on a copy that already holds the defaults, so a part with just two
                // ids keeps the default Perks and Letal.
                kx_PlayerClassLoadout read = *working;
                // A slot beyond the end of the text also answers false, but the warning above has
                // covered it, so only malformed parts are logged here.
                if (read.FromString(all, slot)) *working = read;
                else if (static_cast<std::size_t>(slot) < CountParts(all, ','))
                    engine::Debug::LogWarning("The " + ClassName(kStoredOrder[slot]) +
                                              " loadout of the account is malformed; it keeps its default.");
            }
            // The account's text settles all four classes, so the preferences are not consulted.
            return;
        }
        // Signed in but with no loadouts stored: the preferences are read under the nickname,
        // which keeps accounts on one device apart. For the nickname Ace the Recon key is
        // "Ace.vantor.loadout.Recon".
        prefix = user->NickName + ".";
    } else {
        engine::Debug::Log("Use local data since player is not logged yet.");
        // The kit saved on this device (a signed-in account keeps its own).
        ClassKit = engine::PlayerPrefs::GetInt(kClassKitKey, 0);
    }
    for (int slot = 0; slot < 4; ++slot) {
        kx_PlayerClassLoadout* working = GetLoadout(kStoredOrder[slot]);
        *working = *defaults[slot];
        // The fallback is the default's own text, so a missing key parses back to the default
        // without a warning.
        const std::string text =
            engine::PlayerPrefs::GetString(prefix + LoadoutKey(ClassName(kStoredOrder[slot])), working->ToString());
        kx_PlayerClassLoadout read = *working;
        if (read.FromString(text)) *working = read;
        else
            engine::Debug::LogWarning("The saved " + ClassName(kStoredOrder[slot]) +
                                      " loadout is malformed; it keeps its default.");
    }
}

void kx_ClassManager::SaveClass(std::function<void()> callBack) {
    // Without this load, a save made first would overwrite the stored loadouts with values that
    // never came from storage.
    if (!loaded_) GetID();
    LoginUserInfo* user = Account();
    std::string prefix;
    if (user) {
        std::string all;
        for (PlayerClass cls : kStoredOrder) {
            if (!all.empty()) all += ",";
            all += GetLoadout(cls)->ToString();
        }
        user->metaData.rawData.WeaponsLoadouts = all;
        user->metaData.rawData.ClassKit = ClassKit;
        prefix = user->NickName + ".";
        // callBack runs on the reply whatever its bool says, and is captured by value so that it
        // outlives this call.
        kx_DataBase::Instance()->SaveUserMetaData([callBack](bool) {
            if (callBack) callBack();
        });
    } else if (callBack) {
        // Runs before the preferences below are written, so callBack must not expect to find the
        // new values there.
        callBack();
    }
    // Signed-in players get this device copy too, under their prefix. The kit key has no prefix
    // and is shared by all accounts on the device.
    for (PlayerClass cls : kStoredOrder)
        engine::PlayerPrefs::SetString(prefix + LoadoutKey(ClassName(cls)), GetLoadout(cls)->ToString());
    engine::PlayerPrefs::SetInt(kClassKitKey, ClassKit);
    kx_Extensions::SavePlayerClass(playerClass);
}

void kx_ClassManager::SetCurrentPlayerClass(PlayerClass value) {
    playerClass = value;
    kx_Extensions::SavePlayerClass(value);
}

kx_PlayerClassLoadout* kx_ClassManager::GetLoadout(PlayerClass cls) {
    // Delegates to the const overload so the class mapping exists once; the cast back is valid
    // because this overload is called on a non-const object.
    return const_cast<kx_PlayerClassLoadout*>(static_cast<const kx_ClassManager*>(this)->GetLoadout(cls));
}

const kx_PlayerClassLoadout* kx_ClassManager::GetLoadout(PlayerClass cls) const {
    switch (cls) {
        case PlayerClass::Assault: return &AssaultClass;
        case PlayerClass::Recon: return &ReconClass;
        case PlayerClass::Support: return &SupportClass;
        case PlayerClass::Engineer: return &EngineerClass;
    }
    return nullptr;
}

bool kx_ClassManager::isEquiped(int gunID, PlayerClass cls) const {
    const kx_PlayerClassLoadout* l = GetLoadout(cls);
    return l && (l->Primary == gunID || l->Secondary == gunID || l->Perks == gunID || l->Letal == gunID);
}

void kx_ClassManager::SetUpClasses(kx_GunManager* gm) {
    if (!gm) return;
    if (!loaded_) GetID();
    const kx_PlayerClassLoadout* loadout = GetLoadout(playerClass);
    if (!loadout) {
        engine::Debug::LogError("Player Class Loadout has not been assigned for the class " + ClassName(playerClass));
        return;
    }
    // The slots do not follow the text order: Letal goes to slot 2 and Perks to slot 3, while the
    // stored text has Perks before Letal.
    gm->AddWeaponToSlot(0, gm->GetGunOnListById(loadout->Primary), true);
    gm->AddWeaponToSlot(1, gm->GetGunOnListById(loadout->Secondary), true);
    gm->AddWeaponToSlot(2, gm->GetGunOnListById(loadout->Letal), true);
    gm->AddWeaponToSlot(3, gm->GetGunOnListById(loadout->Perks), true);
}

}  // namespace Vantor
