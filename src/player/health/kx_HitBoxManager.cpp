/*
 * Prepares a body's bones to take hits and forwards what they report. SetupHitboxes walks a fixed
 * list of bones, CreateHitBox gives each bone's collider a hit box that points back here, and
 * later hits arrive through OnHit with the damage already scaled by the box.
 */
#include "player/health/kx_HitBoxManager.h"

#include <memory>

#include "platform/animation/Animator.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/Collider.h"
#include "player/health/kx_DamageGuard.h"
#include "player/health/kx_HitBox.h"
#include "player/health/kx_PlayerHealthManagerBase.h"

namespace Vantor {

void kx_HitBoxManager::OnHit(DamageData& damageData, kx_HitBoxBase*) {
    if (kx_PlayerHealthManagerBase* health = healthManager.get()) health->DoDamage(damageData);
}

void kx_HitBoxManager::SetupHitboxes(engine::Animator* animator) {
    hitBoxes.clear();
    if (GetComponentsInChildren<engine::Collider>(true).empty()) {
        engine::Debug::Log("This player has not been ragdolled yet.");
        return;
    }
    using B = engine::HumanBodyBones;
    for (B bone : {B::LeftUpperLeg, B::LeftLowerLeg, B::RightUpperLeg, B::RightLowerLeg, B::Spine, B::LeftUpperArm,
                   B::LeftLowerArm, B::Head, B::RightUpperArm, B::RightLowerArm})
        CreateHitBox(bone, animator);
}

void kx_HitBoxManager::CreateHitBox(engine::HumanBodyBones bone, engine::Animator* animator) {
    engine::Transform* t = animator ? animator->GetBoneTransform(bone) : nullptr;
    engine::Collider* collider = t ? t->gameObject()->GetComponent<engine::Collider>() : nullptr;
    if (!collider) {
        engine::Debug::Log(std::string("The bone: ") + engine::HumanBoneName(bone) + " doesn't have a collider.");
        return;
    }
    engine::GameObject* go = collider->gameObject();
    // NameToLayer gives -1 for an unknown name, so the body then falls back to layer 0.
    go->SetLayer(std::max(0, engine::LayerMask::NameToLayer("Player")));
    go->SetTag("BodyPart");
    auto info = std::make_shared<HitBoxInfo>();
    info->Bone = bone;
    info->collider = collider;
    // The same constant sets the limit in kx_DamageGuard, so a head shot scaled here stays within
    // what receivers accept.
    info->DamageMultiplier = bone == engine::HumanBodyBones::Head ? kHeadShotDamageMultiplier : 1.0f;
    // A hit box already on the bone is kept and only rewired, so a repeated setup adds no second
    // one.
    kx_HitBoxBase* box = go->GetComponent<kx_HitBoxBase>();
    if (!box) box = go->AddComponent<kx_HitBox>();
    box->hitBoxManager = this;
    box->hitBoxInfo = info;
    hitBoxes.emplace_back(box);
}

}  // namespace Vantor
