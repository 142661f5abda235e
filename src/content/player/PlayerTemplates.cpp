#include "content/player/PlayerTemplates.h"

#include <utility>

#include "platform/animation/Animator.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Templates.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "player/health/kx_HitBoxManager.h"
#include "player/health/kx_PlayerHealthManager.h"
#include "player/camera/kx_CameraIdentity.h"
#include "player/camera/kx_CameraRay.h"
#include "player/controller/kx_FirstPersonController.h"
#include "player/kx_Footstep.h"
#include "player/kx_PlayerReferences.h"
#include "player/kx_PlayerSettings.h"
#include "player/sync/kx_PlayerNetwork.h"
#include "match/hud/nameplates/kx_NamePlateDrawer.h"
#include "content/level/LevelTemplates.h"
#include "match/hud/compass/kx_CompassMark.h"
#include "match/hud/kx_MiniMapItem.h"
#include "match/level/kx_ThrowKits.h"
#include "content/weapons/WeaponContent.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"

using namespace engine;
using Vantor::kx_HitBoxManager;
using Vantor::kx_PlayerHealthManager;
using Vantor::kx_PlayerNetwork;
using Vantor::kx_PlayerReferences;
using Vantor::kx_PlayerSettings;

namespace content::player {

namespace {

const Color kTeam1Colour(0.25f, 0.45f, 0.85f, 1.0f);
const Color kTeam2Colour(0.85f, 0.3f, 0.25f, 1.0f);

GameObject* Child(GameObject& parent, const char* name, const Vector3& localPosition = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent.transform(), false);
    go->transform()->SetLocalPosition(localPosition);
    go->SetLayer(parent.layer());
    return go;
}

// A bone of the body with the collider its hit box uses, drawn as that box
// in the body's material.
GameObject* Bone(GameObject& parent, Animator& animator, HumanBodyBones bone, const char* name,
                 const Vector3& localPosition, const Vector3& size, const std::shared_ptr<Material>& skin,
                 kx_PlayerSettings& settings) {
    GameObject* go = Child(parent, name, localPosition);
    go->AddComponent<BoxCollider>()->SetSize(size);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(skin);
    settings.renderers.emplace_back(renderer);
    animator.SetBoneTransform(bone, go->transform());
    return go;
}

// Answers the body's weapon hand.
Transform* BuildBody(GameObject& remote, kx_PlayerReferences& hub, kx_HitBoxManager& hitBoxes, kx_PlayerSettings& settings,
                     const Color& team) {
    GameObject* body = Child(remote, "Body");
    auto* animator = body->AddComponent<Animator>();
    GameObject* hips = Child(*body, "Hips", {0, 0.95f, 0});
    animator->SetBoneTransform(HumanBodyBones::Hips, hips->transform());
    // One material for the copy's whole body. The team shows in its texture:
    // the spawn colouring tints the material's colour and later resets it to white.
    auto skin = Material::Create("Standard");
    skin->SetName("Player Body");
    auto texture = Texture2D::Create(1, 1);
    texture->SetPixel(0, 0, team);
    texture->Apply();
    skin->SetMainTexture(texture);
    auto bone = [&](GameObject& parent, HumanBodyBones b, const char* name, const Vector3& at, const Vector3& size) {
        return Bone(parent, *animator, b, name, at, size, skin, settings);
    };
    using B = HumanBodyBones;
    GameObject* lul = bone(*hips, B::LeftUpperLeg, "LeftUpperLeg", {-0.1f, -0.2f, 0}, {0.14f, 0.4f, 0.14f});
    bone(*lul, B::LeftLowerLeg, "LeftLowerLeg", {0, -0.42f, 0}, {0.12f, 0.4f, 0.12f});
    GameObject* rul = bone(*hips, B::RightUpperLeg, "RightUpperLeg", {0.1f, -0.2f, 0}, {0.14f, 0.4f, 0.14f});
    bone(*rul, B::RightLowerLeg, "RightLowerLeg", {0, -0.42f, 0}, {0.12f, 0.4f, 0.12f});
    GameObject* spine = bone(*hips, B::Spine, "Spine", {0, 0.3f, 0}, {0.36f, 0.5f, 0.2f});
    bone(*spine, B::Head, "Head", {0, 0.45f, 0}, {0.22f, 0.24f, 0.22f});
    GameObject* lua = bone(*spine, B::LeftUpperArm, "LeftUpperArm", {-0.25f, 0.2f, 0}, {0.1f, 0.3f, 0.1f});
    bone(*lua, B::LeftLowerArm, "LeftLowerArm", {0, -0.3f, 0}, {0.09f, 0.28f, 0.09f});
    GameObject* rua = bone(*spine, B::RightUpperArm, "RightUpperArm", {0.25f, 0.2f, 0}, {0.1f, 0.3f, 0.1f});
    GameObject* rla = bone(*rua, B::RightLowerArm, "RightLowerArm", {0, -0.3f, 0}, {0.09f, 0.28f, 0.09f});
    hub.SetPlayerAnimator(animator);
    hitBoxes.SetupHitboxes(animator);
    // The third-person weapons sit in the right hand, pointing ahead.
    return Child(*rla, "WeaponHand", {0, -0.15f, 0.15f})->transform();
}

void BuildPlayer(GameObject& root, const Color& team) {
    // The network view first: the other components find it when they wake.
    auto* view = root.AddComponent<net::NetworkView>();
    auto* controller = root.AddComponent<CharacterController>();
    controller->SetHeight(1.8f);
    controller->SetRadius(0.35f);
    controller->SetCenter({0, 0.9f, 0});
    auto* hub = root.AddComponent<kx_PlayerReferences>();
    auto* settings = root.AddComponent<kx_PlayerSettings>();
    auto* health = root.AddComponent<kx_PlayerHealthManager>();
    auto* sync = root.AddComponent<kx_PlayerNetwork>();
    auto* hitBoxes = root.AddComponent<kx_HitBoxManager>();
    view->AddObserved(sync);

    hub->networkView = view;
    hub->characterController = controller;
    hub->playerSettings = settings;
    hub->playerHealthManager = health;
    hub->playerNetwork = sync;
    hub->hitBoxManager = hitBoxes;
    hitBoxes->healthManager = health;

    // First-person side: the camera rig.
    GameObject* local = Child(root, "LocalObjects");
    GameObject* cameraRoot = Child(*local, "CameraRoot", {0, 1.6f, 0});
    GameObject* headRoot = Child(*cameraRoot, "headRoot");
    GameObject* playerCamera = Child(*headRoot, "PlayerCamera");
    auto* camera = playerCamera->AddComponent<Camera>();
    camera->fieldOfView = 60;
    GameObject* weaponCamera = Child(*playerCamera, "WeaponCamera");
    auto* wcam = weaponCamera->AddComponent<Camera>();
    wcam->depth = 1;
    wcam->fieldOfView = 50;
    hub->playerCamera = camera;
    hub->weaponCamera = wcam;
    playerCamera->AddComponent<Vantor::kx_CameraIdentity>()->m_Camera = camera;
    // The look probe sees the world, never the players' own layers.
    auto* look = playerCamera->AddComponent<Vantor::kx_CameraRay>();
    look->DetectLayers = ~((1 << kLocalPlayerLayer) | (1 << kRemotePlayerLayer) | (1 << kHitBoxLayer));
    hub->cameraRay = look;
    // The first-person arms wear the team's textures (materials of this copy only).
    settings->armsMaterial = Vantor::kx_FPArmsMaterial::Load();
    auto* arms = Child(*headRoot, "Arms")->AddComponent<SkinnedMeshRenderer>();
    if (settings->armsMaterial) {
        std::vector<std::shared_ptr<Material>> materials;
        for (const auto& entry : settings->armsMaterial->ArmsMaterials)
            if (entry.Material) materials.push_back(entry.Material);
        arms->SetSharedMaterials(std::move(materials));
    }
    // Every catalogue gun under the weapon holder; the gun manager comes after
    // them, so that it finds them when it wakes.
    GameObject* holder = Child(*playerCamera, "WeaponHolder", {0.2f, -0.2f, 0.3f});
    content::weapons::AddWeaponModels(holder->transform());
    auto* guns = root.AddComponent<Vantor::kx_GunManager>();
    hub->gunManager = guns;
    for (std::size_t i = 0; i < guns->AllGuns.size(); ++i)
        if (guns->AllGuns[i] && guns->AllGuns[i]->WeaponType() == Vantor::GunType::Aid) guns->AdrenalineShot = static_cast<int>(i);

    // Movement and look (they run on the owner's copy only).
    auto* movement = root.AddComponent<Vantor::kx_FirstPersonController>();
    movement->headRoot = headRoot->transform();
    movement->CameraRoot = cameraRoot->transform();
    hub->firstPersonController = movement;
    // The footstep player a little above the feet, its ray reaching the
    // ground below and never the players' own layers.
    GameObject* feet = Child(root, "Footsteps", {0, 0.3f, 0});
    auto* steps = feet->AddComponent<Vantor::kx_Footstep>();
    steps->surfaceLayers = ~((1 << kLocalPlayerLayer) | (1 << kRemotePlayerLayer) | (1 << kHitBoxLayer));
    movement->footstep = steps;

    // Third-person side: the body and its hit boxes.
    GameObject* remote = Child(root, "RemoteObjects");
    GameObject* head = Child(*remote, "HeadTarget", {0, 1.6f, 0.5f});
    sync->HeadTarget = head->transform();
    GameObject* carrier = Child(*remote, "CarrierPoint", {0, 1.2f, 0});
    GameObject* flag = Child(*remote, "FlagPosition", {0, 1.2f, -0.2f});
    // The name plate other players see over the head.
    GameObject* plateObject = Child(*remote, "NamePlate", {0, 0, 0});
    auto* plate = plateObject->AddComponent<Vantor::kx_NamePlateDrawer>();
    plate->healthManager = health;
    plate->positionReference = Child(*remote, "NamePlatePoint", {0, 2.05f, 0})->transform();
    Transform* hand = BuildBody(*remote, *hub, *hitBoxes, *settings, team);
    content::weapons::AddNetworkWeaponModels(hand, holder->transform(), sync);

    // The map aids: the icon on the other players' minimaps, the compass bar's
    // view holder, and the supply kits the local player throws.
    auto* mapItem = Child(root, "MiniMap Item")->AddComponent<Vantor::kx_MiniMapItem>();
    mapItem->Target = root.transform();
    mapItem->m_IconType = Vantor::kx_MiniMapItem::IconType::Player;
    Child(*cameraRoot, "Compass Magnet")->AddComponent<Vantor::Addon::Compass::kx_CompassMagnet>();
    auto* kits = root.AddComponent<Vantor::kx_ThrowKits>();
    kits->DropCallerPrefab = content::level::kDropCaller;
    settings->LocalOnlyScripts.emplace_back(kits);

    settings->LocalObjects = local;
    settings->RemoteObjects = remote;
    settings->carrierPoint = carrier->transform();
    settings->FlagPosition = flag->transform();
    settings->AimPositionReference = carrier;
}

}  // namespace

void RegisterTemplates() {
    LayerMask::SetLayerName(kLocalPlayerLayer, "LocalPlayer");
    LayerMask::SetLayerName(kRemotePlayerLayer, "RemotePlayer");
    LayerMask::SetLayerName(kHitBoxLayer, "Player");
    Templates::Register(kPlayerTeam1, [](GameObject& root) { BuildPlayer(root, kTeam1Colour); });
    Templates::Register(kPlayerTeam2, [](GameObject& root) { BuildPlayer(root, kTeam2Colour); });
}

}  // namespace content::player
