/*
 * Assembles a complete bot on an empty root object and registers that assembly once per team, the
 * two differing in colour. BuildBot adds the components in a fixed order and links them through
 * one references component, where agent, model, network, weapons, health and brain can find each
 * other. BuildModel hangs the bones below the root, tells the animator which transform is which
 * bone, and only then has the hit boxes made. Links to a component that is created later, such as
 * the health, are filled in once it exists.
 */
#include "content/bots/BotTemplates.h"
#include "content/TeamColours.h"

#include "content/Layers.h"
#include "content/ObjectBuilders.h"
#include "content/player/PlayerTemplates.h"
#include "content/weapons/GunBodies.h"
#include "foundation/config/kx_GameData.h"
#include "match/hud/kx_MiniMapItem.h"
#include "match/hud/nameplates/kx_NamePlateDrawer.h"
#include "modes/bots/kx_AIAnimation.h"
#include "modes/bots/kx_AIShooterAgent.h"
#include "modes/bots/kx_AIShooterAttack.h"
#include "modes/bots/kx_AIShooterHealth.h"
#include "modes/bots/kx_AIShooterNetwork.h"
#include "modes/bots/kx_AIWeapon.h"
#include "modes/bots/kx_AIShooterReferences.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Templates.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "player/health/kx_HitBoxBase.h"
#include "player/health/kx_HitBoxManager.h"

using namespace engine;

namespace content::bots {

namespace {

using objects::Child;

// A body part: the bone, its hit box collider, its ragdoll body and a
// renderer drawing the collider's shape in the team's colour.
GameObject* Bone(GameObject& parent, Animator& animator, Vantor::kx_AIAnimation& animation,
                 const std::shared_ptr<Material>& material, HumanBodyBones bone, const char* name,
                 const Vector3& localPosition, const Vector3& size, float mass) {
    // The position is relative to the parent bone, so moving a bone carries its children along:
    // the lower leg follows the upper leg.
    GameObject* go = Child(parent, name, localPosition);
    go->AddComponent<BoxCollider>()->SetSize(size);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetMass(mass);
    // Kinematic bodies ignore forces and gravity, so the animation can pose the bones. They are
    // collected in mRigidBody so that the animation component can reach them all for the ragdoll.
    body->SetIsKinematic(true);
    animation.mRigidBody.emplace_back(body);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    animator.SetBoneTransform(bone, go->transform());
    return go;
}

void BuildModel(GameObject& root, Vantor::kx_AIShooterReferences& hub, Vantor::kx_HitBoxManager& hitBoxes,
                const Color& teamColour) {
    GameObject* model = Child(root, "Model");
    auto* animator = model->AddComponent<Animator>();
    animator->SetController(AnimatorController::Load(Vantor::kx_AIAnimation::kControllerAsset));
    auto* animation = model->AddComponent<Vantor::kx_AIAnimation>();
    // One material shared by all the bones, so a colour change on it shows on the whole body.
    auto material = Material::Create("Standard");
    material->SetColor(teamColour);

    using B = HumanBodyBones;
    // A pivot only: it has no collider, body or renderer, and so yields no hit box. Heights add up
    // from here: the head is centred at 0.95 + 0.35 + 0.42 = 1.72 and, being 0.24 high, ends at
    // 1.84.
    GameObject* hips = Child(*model, "Hips", {0, 0.95f, 0});
    animator->SetBoneTransform(B::Hips, hips->transform());
    GameObject* lul = Bone(*hips, *animator, *animation, material, B::LeftUpperLeg, "LeftUpperLeg", {-0.1f, -0.25f, 0},
                           {0.14f, 0.4f, 0.14f}, 6);
    Bone(*lul, *animator, *animation, material, B::LeftLowerLeg, "LeftLowerLeg", {0, -0.42f, 0},
         {0.12f, 0.4f, 0.12f}, 4);
    GameObject* rul = Bone(*hips, *animator, *animation, material, B::RightUpperLeg, "RightUpperLeg",
                           {0.1f, -0.25f, 0}, {0.14f, 0.4f, 0.14f}, 6);
    Bone(*rul, *animator, *animation, material, B::RightLowerLeg, "RightLowerLeg", {0, -0.42f, 0},
         {0.12f, 0.4f, 0.12f}, 4);
    GameObject* spine = Bone(*hips, *animator, *animation, material, B::Spine, "Spine", {0, 0.35f, 0},
                             {0.36f, 0.5f, 0.2f}, 12);
    Bone(*spine, *animator, *animation, material, B::Head, "Head", {0, 0.42f, 0}, {0.22f, 0.24f, 0.22f}, 4);
    GameObject* lua = Bone(*spine, *animator, *animation, material, B::LeftUpperArm, "LeftUpperArm",
                           {-0.25f, 0.15f, 0}, {0.1f, 0.3f, 0.1f}, 2);
    Bone(*lua, *animator, *animation, material, B::LeftLowerArm, "LeftLowerArm", {0, -0.3f, 0}, {0.09f, 0.28f, 0.09f},
         1.5f);
    GameObject* rua = Bone(*spine, *animator, *animation, material, B::RightUpperArm, "RightUpperArm",
                           {0.25f, 0.15f, 0}, {0.1f, 0.3f, 0.1f}, 2);
    Bone(*rua, *animator, *animation, material, B::RightLowerArm, "RightLowerArm", {0, -0.3f, 0},
         {0.09f, 0.28f, 0.09f}, 1.5f);

    hub.animator = animator;
    hub.aiAnimation = animation;
    // Every bone with a collider becomes a hit box; bullets and blasts
    // recognise a bot's parts by the tag "AI".
    hitBoxes.SetupHitboxes(animator);
    // Runs after the setup, which fills this list from the bones set on the animator above; empty
    // entries are skipped.
    for (auto& box : hitBoxes.hitBoxes)
        if (box) box.get()->gameObject()->SetTag("AI");
}

// The order matters: the hub and the hit box manager must exist before BuildModel, which writes to
// both, and the aim target before the network component and the brain, which both receive it.
void BuildBot(GameObject& root, const Color& teamColour) {
    // The network view first: the other components find it when they wake.
    auto* view = root.AddComponent<net::NetworkView>();
    auto* agent = root.AddComponent<NavMeshAgent>();
    agent->SetRadius(0.35f);
    agent->SetHeight(1.8f);
    agent->SetSpeed(4);
    // With no angular speed and rotation updates off, the agent moves the bot but does not turn
    // it; facing is left to other code.
    agent->SetAngularSpeed(0);
    agent->SetUpdateRotation(false);
    // Only the master client's brain moves the bodies; it enables the agent.
    agent->SetEnabled(false);
    auto* hub = root.AddComponent<Vantor::kx_AIShooterReferences>();
    hub->Agent = agent;
    auto* hitBoxes = root.AddComponent<Vantor::kx_HitBoxManager>();
    hub->hitBoxManager = hitBoxes;

    // The aim height of 1.3 is also the centre of the spine box, 0.95 + 0.35, so shots at this
    // point go for the middle of the largest hit box.
    GameObject* aim = Child(root, "AimTarget", {0, kAimHeight, 0});
    hub->botAimTarget = aim->transform();
    BuildModel(root, *hub, *hitBoxes, teamColour);

    auto* network = root.AddComponent<Vantor::kx_AIShooterNetwork>();
    network->AimTarget = aim->transform();
    hub->shooterNetwork = network;
    view->AddObserved(network);

    GameObject* icon = Child(root, "MiniMap Item", {0, 0, 0});
    auto* item = icon->AddComponent<Vantor::kx_MiniMapItem>();
    item->Target = root.transform();
    item->m_IconType = Vantor::kx_MiniMapItem::IconType::Bot;
    // At 2.2 the anchor clears the top of the head, at 1.84, by 0.36.
    GameObject* plateAnchor = Child(root, "Name Plate", {0, 2.2f, 0});
    auto* plate = plateAnchor->AddComponent<Vantor::kx_NamePlateDrawer>();
    plate->positionReference = plateAnchor->transform();
    hub->namePlateDrawer = plate;

    // The weapon hand: a rifle, a shotgun and a sniper of the catalogue, one
    // shown at a time; grenades from the weapons' thrown grenade.
    GameObject* hand = Child(root, "Weapons", {0.25f, 1.35f, 0.3f});
    auto* attack = root.AddComponent<Vantor::kx_AIShooterAttack>();
    for (const char* gun : {"Assault Rifle", "Shotgun", "Sniper"}) {
        const Vantor::kx_GameData* data = Vantor::kx_GameData::Instance();
        const int id = data ? data->GetWeaponID(gun) : -1;
        // Covers both missing game data and a gun the catalogue does not know; the bot then simply
        // goes without that weapon. It also protects the index below, since -1 cast to size_t
        // would be a huge number.
        if (id < 0) continue;
        GameObject* model = Child(*hand, gun);
        auto* weapon = model->AddComponent<Vantor::kx_AIWeapon>();
        weapon->GunID = id;
        weapon->FirePoint = Child(*model, "Fire Point", {0, 0, 0.6f})->transform();
        content::weapons::AddGunBody(*model->transform(), data->AllWeapons[static_cast<std::size_t>(id)].Type);
        attack->aiWeapons.emplace_back(weapon);
    }
    attack->Grenade = "Grenade Projectile";
    attack->GrenadeFirePoint = Child(root, "Grenade Point", {0.2f, 1.6f, 0.4f})->transform();
    auto* fireSource = hand->AddComponent<AudioSource>();
    // Otherwise the source would start playing as soon as the bot appears.
    fireSource->playOnAwake = false;
    attack->FireSource = fireSource;
    hub->shooterWeapon = attack;

    auto* health = root.AddComponent<Vantor::kx_AIShooterHealth>();
    hub->shooterHealth = health;
    // The hit boxes and the name plate were created before the health, so their links to it can
    // only be set here.
    hitBoxes->healthManager = health;
    plate->healthManager = health;
    // Added last, when the other links this function sets on the hub are already in place.
    auto* brain = root.AddComponent<Vantor::kx_AIShooterAgent>();
    brain->ObstaclesLayer = layers::Bit(layers::kEnvironment);
    brain->SetAimTarget(aim->transform());
    hub->aiShooter = brain;
}

}  // namespace

void RegisterTemplates() {
    layers::RegisterNames();
    // The colour is looked up when the builder runs, not at registration, so game data loaded in
    // between is still taken into account.
    Templates::Register(kBotTeam1, [](GameObject& root) { BuildBot(root, TeamColour(Vantor::Team::Team1)); });
    Templates::Register(kBotTeam2, [](GameObject& root) { BuildBot(root, TeamColour(Vantor::Team::Team2)); });
}

}  // namespace content::bots
