/*
 * Builds a jointed figure out of plain boxes as a template. BuildLegs creates a tree of bones
 * under the root, Bone places each one and reports it to a shared Animator, and the legs component
 * prepares the skeleton last, once the bones are registered. The builder runs when the template is
 * instantiated, as BuildPlayer does for the first-person side.
 */
#include "content/player/LegsTemplate.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "player/animation/kx_PlayerLegs.h"

using namespace engine;

namespace content::player {

namespace {

GameObject* Bone(GameObject& parent, Animator& animator, HumanBodyBones bone, const char* name, const Vector3& at,
                 const Vector3& size, const std::shared_ptr<Material>& skin) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent.transform(), false);
    go->transform()->SetLocalPosition(at);
    go->SetLayer(parent.layer());
    // Size defaults to zero, so a bone given none, such as the hips or a hand, is a bare joint
    // without a box.
    if (size.x > 0) {
        auto* box = GameObject::Create(std::string(name) + " Box");
        box->transform()->SetParent(go->transform(), false);
        // The scale goes on a separate box object; on the bone itself it would also scale the
        // child bones and their offsets.
        box->transform()->SetLocalScale(size);
        box->SetLayer(parent.layer());
        box->AddComponent<MeshRenderer>()->SetSharedMaterial(skin);
    }
    animator.SetBoneTransform(bone, go->transform());
    return go;
}

void BuildLegs(GameObject& root) {
    auto* animator = root.AddComponent<Animator>();
    animator->SetController(AnimatorController::Load(Vantor::kx_PlayerLegs::kControllerAsset));
    // The boxes share this one material; BuildPlayer later swaps it for the team's body material.
    auto skin = Material::Create("Standard");
    skin->SetName("Player Legs");
    using B = HumanBodyBones;
    auto bone = [&](GameObject& parent, B b, const char* name, const Vector3& at, const Vector3& size = {}) {
        return Bone(parent, *animator, b, name, at, size, skin);
    };
    GameObject* hips = bone(root, B::Hips, "Hips", {0, 0.95f, 0});
    GameObject* lul = bone(*hips, B::LeftUpperLeg, "LeftUpperLeg", {-0.1f, -0.2f, 0}, {0.14f, 0.4f, 0.14f});
    GameObject* lll = bone(*lul, B::LeftLowerLeg, "LeftLowerLeg", {0, -0.42f, 0}, {0.12f, 0.4f, 0.12f});
    // Offsets are relative to the parent bone and add up: 0.95 - 0.2 - 0.42 - 0.3 = 0.03, half the
    // foot box's height of 0.06, which puts the sole level with the root.
    bone(*lll, B::LeftFoot, "LeftFoot", {0, -0.3f, 0.05f}, {0.1f, 0.06f, 0.22f});
    GameObject* rul = bone(*hips, B::RightUpperLeg, "RightUpperLeg", {0.1f, -0.2f, 0}, {0.14f, 0.4f, 0.14f});
    GameObject* rll = bone(*rul, B::RightLowerLeg, "RightLowerLeg", {0, -0.42f, 0}, {0.12f, 0.4f, 0.12f});
    bone(*rll, B::RightFoot, "RightFoot", {0, -0.3f, 0.05f}, {0.1f, 0.06f, 0.22f});
    GameObject* spine = bone(*hips, B::Spine, "Spine", {0, 0.3f, 0}, {0.36f, 0.5f, 0.2f});
    bone(*spine, B::Head, "Head", {0, 0.45f, 0}, {0.22f, 0.24f, 0.22f});
    GameObject* lua = bone(*spine, B::LeftUpperArm, "LeftUpperArm", {-0.25f, 0.2f, 0}, {0.1f, 0.3f, 0.1f});
    GameObject* lla = bone(*lua, B::LeftLowerArm, "LeftLowerArm", {0, -0.3f, 0}, {0.09f, 0.28f, 0.09f});
    bone(*lla, B::LeftHand, "LeftHand", {0, -0.2f, 0});
    GameObject* rua = bone(*spine, B::RightUpperArm, "RightUpperArm", {0.25f, 0.2f, 0}, {0.1f, 0.3f, 0.1f});
    GameObject* rla = bone(*rua, B::RightLowerArm, "RightLowerArm", {0, -0.3f, 0}, {0.09f, 0.28f, 0.09f});
    bone(*rla, B::RightHand, "RightHand", {0, -0.2f, 0});
    auto* legs = root.AddComponent<Vantor::kx_PlayerLegs>();
    legs->m_animator = animator;
    legs->SetupLegs();
}

}  // namespace

// Must run before a player is built: BuildPlayer goes on without legs when instantiating this name
// gives null.
void RegisterLegsTemplate() { Templates::Register(kPlayerLegs, BuildLegs); }

}  // namespace content::player
