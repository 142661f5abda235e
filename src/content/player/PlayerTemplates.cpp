#include "content/player/PlayerTemplates.h"
#include "content/TeamColours.h"

#include "content/player/ArmsMesh.h"
#include "content/player/LegsTemplate.h"
#include "content/ObjectBuilders.h"

#include <utility>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/ParentConstraint.h"
#include "platform/core/Templates.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "player/animation/kx_PlayerAnimations.h"
#include "player/animation/kx_PlayerIK.h"
#include "player/animation/kx_PlayerRagdoll.h"
#include "player/health/kx_HitBoxManager.h"
#include "player/jetpack/JettpackAudio.h"
#include "player/jetpack/JettpackVisual.h"
#include "player/health/kx_PlayerHealthManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"
#include "platform/render/PostProcessVolume.h"
#include "player/aim/kx_AimAssist.h"
#include "player/camera/kx_CameraIdentity.h"
#include "player/camera/kx_CameraMotion.h"
#include "player/camera/kx_CameraRay.h"
#include "player/camera/kx_CameraShaker.h"
#include "player/lean/FlashlightController.h"
#include "player/lean/kx_Leaning.h"
#include "player/thirdperson/Smoother.h"
#include "player/thirdperson/kx_PlayerCameraSwitcher.h"
#include "player/controller/kx_FirstPersonController.h"
#include "player/kx_Footstep.h"
#include "player/kx_PlayerReferences.h"
#include "player/kx_PlayerSettings.h"
#include "player/sync/kx_PlayerNetwork.h"
#include "weapons/fx/kx_AnimatorReloadEvent.h"
#include "match/hud/nameplates/kx_NamePlateDrawer.h"
#include "content/level/LevelTemplates.h"
#include "match/hud/compass/kx_CompassMark.h"
#include "match/hud/kx_MiniMapItem.h"
#include "match/level/kx_ThrowKits.h"
#include "content/weapons/WeaponContent.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"
#include "weapons/guns/kx_Recoil.h"
#include "weapons/guns/kx_WeaponBob.h"
#include "weapons/guns/kx_WeaponSway.h"
#include "vehicles/seats/kx_PlayerVehicle.h"

using namespace engine;
using Vantor::kx_HitBoxManager;
using Vantor::kx_PlayerHealthManager;
using Vantor::kx_PlayerNetwork;
using Vantor::kx_PlayerReferences;
using Vantor::kx_PlayerSettings;

namespace content::player {

namespace {


using objects::Child;

// A bone of the body with the collider its hit box uses and its ragdoll
// body, drawn as that box in the body's material.
GameObject* Bone(GameObject& parent, Animator& animator, HumanBodyBones bone, const char* name,
                 const Vector3& localPosition, const Vector3& size, const std::shared_ptr<Material>& skin,
                 kx_PlayerSettings& settings) {
    GameObject* go = Child(parent, name, localPosition);
    go->AddComponent<BoxCollider>()->SetSize(size);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetMass(size.x * size.y * size.z * 400.0f + 1.0f);
    body->SetIsKinematic(true);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(skin);
    settings.renderers.emplace_back(renderer);
    animator.SetBoneTransform(bone, go->transform());
    return go;
}

// One material for a copy's whole body. The team shows in its texture:
// the spawn colouring tints the material's colour and later resets it to white.
std::shared_ptr<Material> BodyMaterial(const Color& team) {
    auto skin = Material::Create("Standard");
    skin->SetName("Player Body");
    auto texture = Texture2D::Create(1, 1);
    texture->SetPixel(0, 0, team);
    texture->Apply();
    skin->SetMainTexture(texture);
    return skin;
}

// Answers the body's weapon hand.
Transform* BuildBody(GameObject& remote, kx_PlayerReferences& hub, kx_HitBoxManager& hitBoxes, kx_PlayerSettings& settings,
                     kx_PlayerNetwork& sync, const Color& team, Transform* headTarget) {
    GameObject* body = Child(remote, "Body");
    auto* animator = body->AddComponent<Animator>();
    animator->SetController(AnimatorController::Load(Vantor::kx_PlayerAnimations::kControllerAsset));
    GameObject* hips = Child(*body, "Hips", {0, 0.95f, 0});
    animator->SetBoneTransform(HumanBodyBones::Hips, hips->transform());
    auto skin = BodyMaterial(team);
    auto bone = [&](GameObject& parent, HumanBodyBones b, const char* name, const Vector3& at, const Vector3& size) {
        return Bone(parent, *animator, b, name, at, size, skin, settings);
    };
    using B = HumanBodyBones;
    GameObject* lul = bone(*hips, B::LeftUpperLeg, "LeftUpperLeg", {-0.1f, -0.2f, 0}, {0.14f, 0.4f, 0.14f});
    GameObject* lll = bone(*lul, B::LeftLowerLeg, "LeftLowerLeg", {0, -0.42f, 0}, {0.12f, 0.4f, 0.12f});
    GameObject* rul = bone(*hips, B::RightUpperLeg, "RightUpperLeg", {0.1f, -0.2f, 0}, {0.14f, 0.4f, 0.14f});
    GameObject* rll = bone(*rul, B::RightLowerLeg, "RightLowerLeg", {0, -0.42f, 0}, {0.12f, 0.4f, 0.12f});
    GameObject* spine = bone(*hips, B::Spine, "Spine", {0, 0.3f, 0}, {0.36f, 0.5f, 0.2f});
    // The jetpack on the back, shown while the player wears one.
    GameObject* jetpack = Child(*spine, "Jetpack", {0, 0.05f, -0.2f});
    auto* jetpackBox = jetpack->AddComponent<MeshRenderer>();
    jetpackBox->SetSharedMaterial(skin);
    jetpack->SetActive(false);
    auto* visual = body->AddComponent<Vantor::JettpackVisual>();
    visual->content = jetpack;
    body->AddComponent<AudioSource>();
    auto* jetAudio = body->AddComponent<Vantor::JettpackAudio>();
    sync.jetpackVisual = visual;
    sync.jetpackAudio = jetAudio;
    bone(*spine, B::Head, "Head", {0, 0.45f, 0}, {0.22f, 0.24f, 0.22f});
    GameObject* lua = bone(*spine, B::LeftUpperArm, "LeftUpperArm", {-0.25f, 0.2f, 0}, {0.1f, 0.3f, 0.1f});
    GameObject* lla = bone(*lua, B::LeftLowerArm, "LeftLowerArm", {0, -0.3f, 0}, {0.09f, 0.28f, 0.09f});
    GameObject* rua = bone(*spine, B::RightUpperArm, "RightUpperArm", {0.25f, 0.2f, 0}, {0.1f, 0.3f, 0.1f});
    GameObject* rla = bone(*rua, B::RightLowerArm, "RightLowerArm", {0, -0.3f, 0}, {0.09f, 0.28f, 0.09f});
    // Hands and feet: plain bones (the IK's goals), no hit boxes.
    auto plain = [&](GameObject& parent, HumanBodyBones b, const char* name, const Vector3& at) {
        animator->SetBoneTransform(b, Child(parent, name, at)->transform());
    };
    plain(*lll, B::LeftFoot, "LeftFoot", {0, -0.3f, 0.05f});
    plain(*rll, B::RightFoot, "RightFoot", {0, -0.3f, 0.05f});
    plain(*lla, B::LeftHand, "LeftHand", {0, -0.2f, 0});
    plain(*rla, B::RightHand, "RightHand", {0, -0.2f, 0});
    hub.SetPlayerAnimator(animator);
    hitBoxes.SetupHitboxes(animator);

    // The left hand's target follows the current weapon's grip point.
    GameObject* leftArm = Child(*body, "LeftArmTarget", {-0.1f, 1.3f, 0.4f});
    leftArm->AddComponent<ParentConstraint>();
    hub.leftArmTarget = leftArm->transform();

    auto* animations = body->AddComponent<Vantor::kx_PlayerAnimations>();
    animations->Animator = animator;
    hub.playerAnimations = animations;
    auto* ik = body->AddComponent<Vantor::kx_PlayerIK>();
    ik->Target = headTarget;
    ik->FootLayers = ~layers::kPlayerMask;
    auto* ragdoll = body->AddComponent<Vantor::kx_PlayerRagdoll>();
    ragdoll->playerReferences = &hub;
    ragdoll->SetUpHitBoxes();
    hub.playerRagdoll = ragdoll;
    // The third-person weapons sit in the right hand, pointing ahead.
    return Child(*rla, "WeaponHand", {0, -0.15f, 0.15f})->transform();
}

void SetLayerBelow(GameObject& go, int layer) {
    go.SetLayer(layer);
    Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (Transform* child = t->GetChild(i)) SetLayerBelow(*child->gameObject(), layer);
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
    // The camera's life (breathing, roll, landing dip) turns this pivot; the
    // shakes turn the camera itself, and third person moves it behind.
    GameObject* motionPivot = Child(*headRoot, "CameraMotion");
    hub->cameraMotion = motionPivot->AddComponent<Vantor::kx_CameraMotion>();
    GameObject* playerCamera = Child(*motionPivot, "PlayerCamera");
    auto* camera = playerCamera->AddComponent<Camera>();
    camera->fieldOfView = 60;
    // The main camera and the ears of the match while the player lives (the room camera's before and after).
    playerCamera->SetTag("MainCamera");
    playerCamera->AddComponent<AudioListener>();
    // The weapon camera beside it, kept on its pose by the smoother.
    GameObject* weaponCamera = Child(*motionPivot, "WeaponCamera");
    auto* wcam = weaponCamera->AddComponent<Camera>();
    wcam->depth = 1;
    wcam->fieldOfView = 50;
    weaponCamera->AddComponent<PostProcessLayer>()->volumeTrigger = weaponCamera->transform();
    // The weapon camera draws only the first-person view models, over the world the
    // player camera drew (it clears depth, never the picture); the player camera leaves them
    // out, and the minimap's icons too (the map camera's).
    wcam->clearFlags = CameraClearFlags::Depth;
    wcam->cullingMask = layers::Bit(kViewModelLayer);
    // The arms and the gun sit a hand's breadth from the eyes.
    wcam->nearClipPlane = 0.01f;
    camera->cullingMask &= ~(layers::Bit(kViewModelLayer) | layers::Bit(layers::kMiniMap));
    hub->playerCamera = camera;
    hub->weaponCamera = wcam;
    hub->cameraShaker = playerCamera->AddComponent<Vantor::kx_CameraShaker>();
    playerCamera->AddComponent<Vantor::Smoother>()->weaponCamera = wcam;
    playerCamera->AddComponent<Vantor::kx_CameraIdentity>()->m_Camera = camera;
    // The look probe sees the world, never the players' own layers.
    auto* look = playerCamera->AddComponent<Vantor::kx_CameraRay>();
    look->DetectLayers = ~layers::kPlayerMask;
    hub->cameraRay = look;
    // The flashlight, switched by the F key.
    GameObject* flashlight = Child(*playerCamera, "Flashlight", {0.1f, -0.1f, 0.2f});
    auto* spot = flashlight->AddComponent<Light>();
    spot->type = LightType::Spot;
    flashlight->AddComponent<Vantor::FlashlightController>();
    Child(*flashlight, "AudioSource")->AddComponent<AudioSource>();
    // The first-person arms wear the team's textures (materials of this copy only).
    settings->armsMaterial = Vantor::kx_FPArmsMaterial::Load();
    GameObject* armsObject = Child(*headRoot, "Arms");
    armsObject->SetLayer(kViewModelLayer);
    auto* arms = armsObject->AddComponent<SkinnedMeshRenderer>();
    arms->SetSharedMesh(FirstPersonArmsMesh());
    if (settings->armsMaterial) {
        std::vector<std::shared_ptr<Material>> materials;
        // The team textures show as sleeves in the team's colour and dark gloves.
        bool sleeves = true;
        for (const auto& entry : settings->armsMaterial->ArmsMaterials) {
            const Color shade = sleeves ? Color(0.7f, 0.7f, 0.7f, 1.0f) : Color(0.2f, 0.2f, 0.22f, 1.0f);
            for (const auto& [texture, colour] : {std::pair{entry.Team1Texture, TeamColour(Vantor::Team::Team1)}, std::pair{entry.Team2Texture, TeamColour(Vantor::Team::Team2)}})
                if (auto* t = dynamic_cast<Texture2D*>(texture.get()); t && t->width() == 1 && t->height() == 1) {
                    t->SetPixel(0, 0, sleeves ? Color(colour.r * shade.r, colour.g * shade.g, colour.b * shade.b, 1.0f) : shade);
                    t->Apply();
                }
            if (entry.Material) materials.push_back(entry.Material);
            sleeves = false;
        }
        arms->SetSharedMaterials(std::move(materials));
    }
    // Every catalogue gun under the weapon holder; the gun manager comes after
    // them, so that it finds them when it wakes.
    // The holder bobs with the steps, the sway below it lags behind the look;
    // the recoil pivot goes between the head and the camera.
    GameObject* holder = Child(*playerCamera, "WeaponHolder", {0.2f, -0.2f, 0.3f});
    holder->SetLayer(kViewModelLayer);
    hub->weaponBob = holder->AddComponent<Vantor::kx_WeaponBob>();
    GameObject* sway = Child(*holder, "WeaponSway");
    sway->SetLayer(kViewModelLayer);  // the models below take it
    hub->weaponSway = sway->AddComponent<Vantor::kx_WeaponSway>();
    hub->recoil = playerCamera->AddComponent<Vantor::kx_Recoil>();
    content::weapons::AddWeaponModels(sway->transform());
    // Everything in the hands (muzzle flashes, shells, fire effects, bodies) is drawn by the weapon camera alone.
    SetLayerBelow(*holder, kViewModelLayer);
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
    steps->surfaceLayers = ~layers::kPlayerMask;
    movement->footstep = steps;
    // The first-person legs (the owner's copy keeps them; a copy hides its local objects).
    // They wear the body's material, like the body they stand in for.
    if (GameObject* legs = Templates::Instantiate(kPlayerLegs, local->transform(), false)) {
        const auto skin = BodyMaterial(team);
        for (auto* part : legs->GetComponentsInChildren<MeshRenderer>(true)) part->SetSharedMaterial(skin);
    }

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
    Transform* hand = BuildBody(*remote, *hub, *hitBoxes, *settings, *sync, team, head->transform());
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

    // Leaning and the camera views (owner's copy only); they find the rig above.
    root.AddComponent<Vantor::kx_Leaning>();
    auto* views = root.AddComponent<Vantor::kx_PlayerCameraSwitcher>();
    // The player's side of riding vehicles (the vehicle calls it, on every copy).
    root.AddComponent<Vantor::Runtime::Vehicles::kx_PlayerVehicle>();
    views->proneViewState.ViewPosition = {0.3f, -0.6f};
    views->proneViewState.DistanceFromPlayer = 3;
    views->viewState.ViewPosition = {0.5f, 0.3f};
    views->viewState.DistanceFromPlayer = 3.5f;
    views->viewAimState.ViewPosition = {0.6f, 0.2f};
    views->viewAimState.DistanceFromPlayer = 1.5f;
    views->viewAimState.TransitionDuration = 0.25f;
    views->proneAimState.ViewPosition = {0.4f, -0.6f};
    views->proneAimState.DistanceFromPlayer = 1.5f;
}

}  // namespace

void RegisterTemplates() {
    layers::RegisterNames();
    RegisterLegsTemplate();
    // The body's reload states stretch the reload animation (before its controller loads).
    Vantor::Internal::kx_AnimatorReloadEvent::Register();
    Templates::Register(kPlayerTeam1, [](GameObject& root) { BuildPlayer(root, TeamColour(Vantor::Team::Team1)); });
    Templates::Register(kPlayerTeam2, [](GameObject& root) { BuildPlayer(root, TeamColour(Vantor::Team::Team2)); });
    Templates::Register(kPlayerHeavy, [](GameObject& root) {
        BuildPlayer(root, TeamColour(Vantor::Team::Team1));
        if (auto* health = root.GetComponent<kx_PlayerHealthManager>()) {
            health->health = health->maxHealth = health->currentHealth = health->RegenerateUpTo = 150;
            health->RegenerationSpeed = 2;
        }
        if (auto* movement = root.GetComponent<Vantor::kx_FirstPersonController>()) {
            movement->WalkSpeed = 3.5f;
            movement->stealthSpeed = 1.5f;
        }
    });
    // One per match scene, made when the scene has loaded.
    Templates::Register(kAimAssist, [](GameObject& root) { root.AddComponent<Vantor::kx_AimAssist>(); });
}

}  // namespace content::player
