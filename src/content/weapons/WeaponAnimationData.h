#pragma once
// How each first-person weapon model is animated (configuration asset
// "WeaponAnimations"): the back end (legacy clip player or state machine),
// the controller asset whose clips both back ends play, the shot blend and
// the sprint pose. Read when the player templates build their guns.

#include <memory>
#include <string>
#include <vector>

#include "platform/data/JsonRecord.h"
#include "weapons/guns/kx_WeaponModels.h"

namespace engine {
class GameObject;
}
namespace Vantor {
class kx_Gun;
}

namespace content::weapons {

struct WeaponAnimationRecord {
    std::string Name;        // the catalogue entry's Name
    int animationType = 1;   // 0 legacy clip player, 1 state machine
    std::string controller;  // controller asset: states, parameters, clips and their events
    int fireBlendMethod = 1;
    bool AnimatedMovements = false;
    bool DrawAfterFire = false;
    Vantor::WeaponVector moveTo, rotateTo, moveToReload, rotateToReload;

    VANTOR_FIELDS(WeaponAnimationRecord, Name, animationType, controller, fireBlendMethod, AnimatedMovements,
                  DrawAfterFire, moveTo, rotateTo, moveToReload, rotateToReload)
};

struct WeaponAnimationData {
    static constexpr const char* kAssetName = "WeaponAnimations";
    std::vector<WeaponAnimationRecord> Models;

    static std::shared_ptr<const WeaponAnimationData> Instance();
    const WeaponAnimationRecord* Find(const std::string& name) const;

    VANTOR_FIELDS(WeaponAnimationData, Models)
};

// The animated model under the gun's object: an object "Model" with the clip
// player or animator, the weapon animation bound to the controller's clips
// (by state name), a smoke emitter its clip events switch, the sprint pose,
// and the fire effect that replaces the muzzle flash. Nothing without a record.
engine::GameObject* AddAnimatedModel(Vantor::kx_Gun& gun, const WeaponAnimationRecord* record);

}  // namespace content::weapons
