/*
 * Reads how each weapon is animated and builds the animated model under its gun. The caller looks
 * up a record by weapon name and passes it to AddAnimatedModel, which loads the controller, sets
 * up one of two players, binds the clips by state name and adds smoke, the sprint pose and the
 * muzzle effect. The gun's reload sounds and muzzle point are read during that call, so they have
 * to be set before it.
 */
#include "content/weapons/WeaponAnimationData.h"

#include "content/effects/ParticleLooks.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/fx/kx_WeaponFX.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_WeaponAnimation.h"
#include "weapons/guns/kx_WeaponMovements.h"

using namespace engine;
using Vantor::kx_WeaponAnimation;

namespace content::weapons {

std::shared_ptr<const WeaponAnimationData> WeaponAnimationData::Instance() {
    return Assets::Load<WeaponAnimationData>(kAssetName);
}

const WeaponAnimationRecord* WeaponAnimationData::Find(const std::string& name) const {
    // A plain search in which the first of two equal names wins. The pointer leads into Models, so
    // it is valid while the data lives and the list is unchanged; keep the shared pointer from
    // Instance for as long as the record is in use.
    for (const auto& m : Models)
        if (m.Name == name) return &m;
    return nullptr;
}

namespace {

// The clip a state of the base layer plays, or none.
std::shared_ptr<AnimationClip> StateClip(const AnimatorController& controller, const char* state) {
    // front() on an empty list is undefined, so a controller without layers has to be caught here.
    if (controller.layers().empty()) return nullptr;
    const AnimatorControllerLayer& base = controller.layers().front();
    const int index = base.FindState(state);
    return index < 0 ? nullptr : base.states[static_cast<std::size_t>(index)].motion;
}

// A state the controller lacks leaves its clip null, so whoever plays these clips has to expect
// missing ones.
void BindClips(kx_WeaponAnimation& anim, const AnimatorController& controller) {
    anim.DrawName = StateClip(controller, "Draw");
    anim.TakeOut = StateClip(controller, "Hide");
    anim.Inspection = StateClip(controller, "Inspection");
    anim.SoloFireClip = StateClip(controller, "Fire");
    // Filled just when there is a fire clip, so that the list does not get a null entry.
    if (anim.SoloFireClip) anim.FireAnimations = {anim.SoloFireClip};
    anim.FireAimAnimation = StateClip(controller, "AimFire");
    anim.ReloadName = StateClip(controller, "Reload");
    anim.IdleClip = StateClip(controller, "Idle");
    anim.StartReloadAnim = StateClip(controller, "StartReload");
    anim.InsertAnim = StateClip(controller, "Insert");
    anim.AfterReloadAnim = StateClip(controller, "AfterReload");
    anim.QuickFireAnim = StateClip(controller, "QuickFire");
}

// Makes a particle system that waits to be played. One that does not loop is set up as a short
// burst: 0.05 s at a rate of 200 gives about 10 particles. The callers apply a look afterwards,
// and what that sets replaces these values.
ParticleSystem* Emitter(GameObject& parent, const char* name, float rate, bool loop) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(parent.layer());
    go->transform()->SetParent(parent.transform(), false);
    auto* p = go->AddComponent<ParticleSystem>();
    p->main().playOnAwake = false;
    p->main().loop = loop;
    if (!loop) {
        p->main().duration = 0.05f;
        p->main().startLifetime = MinMaxCurve(0.05f);
    }
    p->emission().rateOverTime = MinMaxCurve(rate);
    return p;
}

}  // namespace

GameObject* AddAnimatedModel(Vantor::kx_Gun& gun, const WeaponAnimationRecord* record) {
    // Both early exits come before anything is created, so a null result means that the gun is
    // unchanged.
    if (!record) return nullptr;
    auto controller = AnimatorController::Load(record->controller);
    if (!controller) {
        Debug::LogWarningFormat("The weapon {0} has no animation controller; it is not animated.", record->Name);
        return nullptr;
    }
    GameObject* model = GameObject::Create("Model");
    model->SetLayer(gun.gameObject()->layer());
    model->transform()->SetParent(gun.transform(), false);

    // Any type other than the state machine's falls to the legacy player.
    const bool stateMachine = record->animationType == static_cast<int>(kx_WeaponAnimation::AnimationType::Animator);
    if (stateMachine) {
        model->AddComponent<Animator>()->SetController(controller);
    } else {
        auto* player = model->AddComponent<Animation>();
        player->playAutomatically = false;
        for (const auto& clip : controller->animationClips()) {
            // Several states can share a clip, and clips are added by name: empty ones and names
            // already present are skipped.
            if (!clip || player->GetState(clip->name())) continue;
            // The legacy player accepts just clips marked as legacy. The mark is set on the
            // controller's own clip, not on a copy.
            clip->legacy = true;
            player->AddClip(clip);
        }
    }
    ParticleSystem* smoke = Emitter(*model, "Smoke", 0, true);
    content::effects::BarrelSmoke(*smoke);

    auto* anim = model->AddComponent<kx_WeaponAnimation>();
    anim->m_AnimationType = stateMachine ? kx_WeaponAnimation::AnimationType::Animator
                                         : kx_WeaponAnimation::AnimationType::Animation;
    anim->fireBlendMethod = static_cast<kx_WeaponAnimation::FireBlendMethod>(record->fireBlendMethod);
    // The clips are bound for both back ends, since the weapon animation refers to them whichever
    // one plays.
    BindClips(*anim, *controller);
    anim->Particles = {Ref<ParticleSystem>(smoke)};
    anim->HasParticles = true;
    anim->AnimatedMovements = record->AnimatedMovements;
    anim->DrawAfterFire = record->DrawAfterFire;
    // Taken over as they are now; a reload sound given to the gun later does not reach the
    // animation.
    anim->Reload_1 = gun.ReloadSound;
    anim->Reload_2 = gun.ReloadSound2;
    anim->Reload_3 = gun.ReloadSound3;

    auto* pose = model->AddComponent<Vantor::kx_WeaponMovements>();
    pose->moveTo = record->moveTo.ToVector3();
    pose->rotateTo = record->rotateTo.ToVector3();
    pose->moveToReload = record->moveToReload.ToVector3();
    pose->rotateToReload = record->rotateToReload.ToVector3();
    // The angles are turned into rotations once, here. Code that changes rotateTo or
    // rotateToReload later has to set these again.
    pose->sprintRot = Quaternion::Euler(pose->rotateTo);
    pose->sprintReloadRot = Quaternion::Euler(pose->rotateToReload);

    // The fire effect at the muzzle: a high and a low detail set.
    if (gun.muzzlePoint) {
        // Without a muzzle point the gun keeps the weaponFX it had. The effect hangs under the
        // muzzle point, not under the new model, so removing the model does not by itself remove
        // it.
        GameObject* fx = GameObject::Create("Fire FX");
        fx->SetLayer(model->layer());
        fx->transform()->SetParent(gun.muzzlePoint.get(), false);
        auto* effect = fx->AddComponent<Vantor::kx_WeaponFX>();
        ParticleSystem* highFlash = Emitter(*fx, "High Flash", 200, false);
        ParticleSystem* highSparks = Emitter(*fx, "High Sparks", 400, false);
        ParticleSystem* lowFlash = Emitter(*fx, "Low Flash", 100, false);
        content::effects::FireSparks(*highFlash, 200, 0.12f);
        content::effects::FireSparks(*highSparks, 400, 0.02f);
        content::effects::FireSparks(*lowFlash, 100, 0.12f);
        // The high set has two systems with rates of 200 and 400, the low set one with 100, so low
        // detail costs a sixth of the particles.
        effect->highFxParticles = {Ref<ParticleSystem>(highFlash), Ref<ParticleSystem>(highSparks)};
        effect->lowFxParticles = {Ref<ParticleSystem>(lowFlash)};
        gun.weaponFX = effect;
    }
    return model;
}

}  // namespace content::weapons
