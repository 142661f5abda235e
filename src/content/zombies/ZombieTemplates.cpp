/*
 * Registers callbacks that assemble zombies and reward pickups component by component. A zombie's
 * root holds the network view, the navigation agent, its own trigger volume and the brain; the
 * model below it holds the animator, the sound and the bone boxes, which serve as hit boxes and as
 * ragdoll. All zombie kinds pass through one builder and differ in settings asset, scale and
 * colour. Order matters there: the view comes first, the bones are mapped before the hit boxes are
 * set up, and the brain is linked to both at the end.
 */
#include "content/zombies/ZombieTemplates.h"

#include "content/Layers.h"
#include "content/ObjectBuilders.h"
#include "match/hud/kx_MiniMapItem.h"
#include "modes/zombies/kx_ZombieAIAgent.h"
#include "modes/zombies/kx_ZombieAIAttackTrigger.h"
#include "modes/zombies/kx_ZombieAIAnimations.h"
#include "modes/zombies/kx_ZombieAIModel.h"
#include "modes/zombies/kx_ZombieAudioManager.h"
#include "modes/zombies/kx_ZMReward.h"
#include "modes/zombies/kx_ZombieAIReferences.h"
#include "modes/zombies/zt_ZMRewardParabolicLaunch.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Templates.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "player/health/HitBoxInfo.h"
#include "player/health/kx_HitBoxBase.h"
#include "player/health/kx_HitBoxManager.h"
#include "weapons/fx/kx_BasicGoreSystem.h"

using namespace engine;

namespace content::zombies {

namespace {

using objects::Child;

// The kinds differ in size and colour; their numbers live in their settings assets.
struct Kind {
    // The name of the settings asset; callers pass string literals, so the pointer stays valid.
    const char* settings;
    // Applied to the model, the agent's height, the root volume and the attack volumes, but not to
    // the agent's radius.
    float scale;
    Color colour;
};

// A bone with its hit box collider, drawn as the collider's box.
GameObject* Bone(GameObject& parent, Animator& animator, const std::shared_ptr<Material>& material, HumanBodyBones bone,
                 const char* name, const Vector3& localPosition, const Vector3& size) {
    GameObject* go = Child(parent, name, localPosition);
    go->AddComponent<BoxCollider>()->SetSize(size);
    // Kinematic bodies follow their parent bone; otherwise gravity would pull the boxes apart.
    go->AddComponent<Rigidbody>()->SetIsKinematic(true);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    // The hit box setup is given only the animator, so a bone has to be entered here before that
    // call.
    animator.SetBoneTransform(bone, go->transform());
    return go;
}

// The hit box manager sits on the root and is passed in, because the model is a separate child.
// The returned component later receives the attack volumes.
Vantor::kx_ZombieAIModel* BuildModel(GameObject& root, Vantor::kx_HitBoxManager& hitBoxes, const Kind& kind) {
    GameObject* model = Child(root, "Model");
    // Scaling this object scales every bone below it, so bone positions and sizes are written for
    // scale 1. The root itself is not scaled, which is why the volumes placed on it multiply by
    // the scale themselves.
    model->transform()->SetLocalScale(Vector3::one() * kind.scale);
    auto* animator = model->AddComponent<Animator>();
    // Without the controller asset the zombie is still built, just with no controller on its
    // animator.
    if (auto controller = AnimatorController::Load(Vantor::kx_ZombieAIAnimations::kControllerAsset))
        animator->SetController(controller);
    auto* source = model->AddComponent<AudioSource>();
    source->playOnAwake = false;
    // Fully positional sound, so the zombie is heard from where it stands.
    source->spatialBlend = 1;
    source->maxDistance = 40;
    auto* audio = model->AddComponent<Vantor::kx_ZombieAudioManager>();
    audio->settings = Vantor::kx_ZombieAIAudioSettings::Load();
    audio->audioSource = source;
    auto* body = model->AddComponent<Vantor::kx_ZombieAIModel>();
    auto* animations = model->AddComponent<Vantor::kx_ZombieAIAnimations>();
    auto* gore = model->AddComponent<Vantor::kx_BasicGoreSystem>();
    // One material per zombie, shared by its bones: a colour change shows on the whole body but
    // not on other zombies.
    auto material = Material::Create("Standard");
    material->SetColor(kind.colour);
    using B = HumanBodyBones;
    // The hips are a bare joint without box or body; the legs and the spine hang from them.
    GameObject* hips = Child(*model, "Hips", {0, 0.95f, 0});
    animator->SetBoneTransform(B::Hips, hips->transform());
    // Positions are relative to the parent bone. The upper leg's centre is at 0.95 - 0.25 = 0.70
    // and the lower leg's at 0.70 - 0.42 = 0.28; with boxes 0.4 high they cover 0.50 to 0.90 and
    // 0.08 to 0.48.
    GameObject* lul =
        Bone(*hips, *animator, material, B::LeftUpperLeg, "LeftUpperLeg", {-0.1f, -0.25f, 0}, {0.14f, 0.4f, 0.14f});
    Bone(*lul, *animator, material, B::LeftLowerLeg, "LeftLowerLeg", {0, -0.42f, 0}, {0.12f, 0.4f, 0.12f});
    GameObject* rul =
        Bone(*hips, *animator, material, B::RightUpperLeg, "RightUpperLeg", {0.1f, -0.25f, 0}, {0.14f, 0.4f, 0.14f});
    Bone(*rul, *animator, material, B::RightLowerLeg, "RightLowerLeg", {0, -0.42f, 0}, {0.12f, 0.4f, 0.12f});
    GameObject* spine = Bone(*hips, *animator, material, B::Spine, "Spine", {0, 0.35f, 0.05f}, {0.38f, 0.5f, 0.22f});
    // The head's centre ends up at 0.95 + 0.35 + 0.42 = 1.72 above the ground at scale 1.
    GameObject* head = Bone(*spine, *animator, material, B::Head, "Head", {0, 0.42f, 0.06f}, {0.22f, 0.24f, 0.22f});
    // The head is the only part given to the gore system. It must be in the list before the next
    // line reads the last entry for the map.
    gore->allBodyParts.push_back({B::Head, head});
    gore->allParts.emplace(B::Head, gore->allBodyParts.back());
    // Arms held forward, as zombies do.
    GameObject* lua =
        Bone(*spine, *animator, material, B::LeftUpperArm, "LeftUpperArm", {-0.26f, 0.15f, 0.15f}, {0.1f, 0.1f, 0.3f});
    Bone(*lua, *animator, material, B::LeftLowerArm, "LeftLowerArm", {0, 0, 0.3f}, {0.09f, 0.09f, 0.3f});
    GameObject* rua =
        Bone(*spine, *animator, material, B::RightUpperArm, "RightUpperArm", {0.26f, 0.15f, 0.15f}, {0.1f, 0.1f, 0.3f});
    Bone(*rua, *animator, material, B::RightLowerArm, "RightLowerArm", {0, 0, 0.3f}, {0.09f, 0.09f, 0.3f});
    // Has to follow the last bone and precede the loop over the hit boxes below.
    hitBoxes.SetupHitboxes(animator);
    // The bones are the ragdoll: kinematic while the zombie lives.
    for (Collider* collider : model->GetComponentsInChildren<Collider>(true)) animations->colliders.emplace_back(collider);
    for (Rigidbody* rb : model->GetComponentsInChildren<Rigidbody>(true)) animations->rigidbodies.emplace_back(rb);
    // Bullets and blasts recognise these parts by "AI" (as a bot's); attack volumes take
    // "BodyPart" for players, so a zombie never hits itself or another zombie.
    for (auto& box : hitBoxes.hitBoxes) {
        if (!box) continue;
        box.get()->gameObject()->SetTag("AI");
        // Only the head's multiplier is changed; the other bones keep the value they were set up
        // with.
        if (box.get()->hitBoxInfo && box.get()->hitBoxInfo->Bone == B::Head) box.get()->hitBoxInfo->DamageMultiplier = 2;
    }
    return body;
}

// An attack's hit volume in front of the zombie, off until an attack turns it on.
void AttackVolume(GameObject& root, Vantor::kx_ZombieAIModel& model, const char* name, float scale) {
    // At scale 1 the box reaches from 0.15 to 2.45 in front of the zombie and from 0.2 to 1.8 in
    // height. At 1.35 the forward reach becomes about 0.2 to 3.3.
    GameObject* go = Child(root, name, Vector3(0, 1.0f, 1.3f) * scale);
    go->SetLayer(layers::kIgnoreRaycast);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(Vector3(0.9f, 1.6f, 2.3f) * scale);
    box->SetIsTrigger(true);
    go->AddComponent<Rigidbody>()->SetIsKinematic(true);
    model.attacks.push_back({go->AddComponent<Vantor::kx_ZombieAIAttackTrigger>()});
    go->SetActive(false);
}

void BuildZombie(GameObject& root, const Kind& kind) {
    // The network view first: the other components find it when they wake.
    auto* view = root.AddComponent<net::NetworkView>();
    auto* agent = root.AddComponent<NavMeshAgent>();
    // The radius is the same for all kinds while the height follows the scale: 1.62 at 0.9 and
    // 2.43 at 1.35.
    agent->SetRadius(0.5f);
    agent->SetHeight(1.8f * kind.scale);
    // The agent moves the zombie but does not turn it; its facing is left to other code.
    agent->SetUpdateRotation(false);
    agent->SetEnabled(false);  // only the owner's zombie walks
    // The zombie's own volume: what it walks into (barricades, animation triggers); no bullet stops on it.
    root.SetLayer(layers::kIgnoreRaycast);
    auto* collider = root.AddComponent<BoxCollider>();
    // The centre is at half the height, so the box stands on the ground at any scale.
    collider->SetCenter(Vector3(0, 0.9f, 0) * kind.scale);
    collider->SetSize(Vector3(0.7f, 1.8f, 0.7f) * kind.scale);
    collider->SetIsTrigger(true);
    root.AddComponent<Rigidbody>()->SetIsKinematic(true);
    root.AddComponent<Vantor::kx_ZombieAIReferences>();
    auto* hitBoxes = root.AddComponent<Vantor::kx_HitBoxManager>();
    Vantor::kx_ZombieAIModel* model = BuildModel(root, *hitBoxes, kind);
    // The order of these calls fixes each volume's index in the model's attack list, 0 and then 1.
    AttackVolume(root, *model, "Attack Volume 1", kind.scale);
    AttackVolume(root, *model, "Attack Volume 2", kind.scale);

    GameObject* icon = Child(root, "MiniMap Item");
    auto* item = icon->AddComponent<Vantor::kx_MiniMapItem>();
    item->Target = root.transform();
    item->m_IconType = Vantor::kx_MiniMapItem::IconType::Bot;

    auto* brain = root.AddComponent<Vantor::kx_ZombieAIAgent>();
    brain->settingsAsset = kind.settings;
    brain->settings = Vantor::kx_ZombieAISettings::Load(kind.settings);
    // Links the hit boxes to the brain as their health manager, which needs both components to
    // exist.
    hitBoxes->healthManager = brain;
    // As an observed component the brain takes part in the view's synchronisation.
    view->AddObserved(brain);
}

// A reward pickup: a small box thrown from the body, which lands and lies there; the player
// takes it within its touch box.
void BuildReward(GameObject& root, Vantor::RewardItem item, const Color& colour) {
    root.AddComponent<net::NetworkView>();
    root.SetLayer(layers::kIgnoreRaycast);
    // This box is solid, unlike the touch box, so the pickup can come to rest on the ground. The
    // cube drawn below has the same size.
    root.AddComponent<BoxCollider>()->SetSize(Vector3(0.35f, 0.35f, 0.35f));
    auto* body = root.AddComponent<Rigidbody>();
    body->SetMass(1);
    GameObject* trigger = Child(root, "Touch");
    auto* touch = trigger->AddComponent<BoxCollider>();
    touch->SetSize(Vector3(1.2f, 1.6f, 1.2f));
    touch->SetIsTrigger(true);
    GameObject* model = Child(root, "Model");
    model->transform()->SetLocalScale(Vector3(0.35f, 0.35f, 0.35f));
    model->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
    auto material = Material::Create("Standard");
    material->SetColor(colour);
    model->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    auto* reward = root.AddComponent<Vantor::kx_ZMReward>();
    reward->rewardItem = item;
    // Taken from the touch box after its size is set, so the reach and the box cannot drift apart.
    reward->reach = touch->size();
    root.AddComponent<Vantor::zt_ZMRewardParabolicLaunch>();
}

}  // namespace

// The callbacks capture nothing and create their kind within the call, so BuildZombie must not
// keep a reference to it.
void RegisterTemplates() {
    layers::RegisterNames();
    Templates::Register(kZombie, [](GameObject& root) {
        BuildZombie(root, {"ZombieAI Base", 1.0f, Color(0.42f, 0.55f, 0.36f, 1)});
    });
    Templates::Register(kZombieFast, [](GameObject& root) {
        BuildZombie(root, {"ZombieAI Fast", 0.9f, Color(0.62f, 0.58f, 0.30f, 1)});
    });
    Templates::Register(kRewardAmmo, [](GameObject& root) {
        BuildReward(root, Vantor::RewardItem::Ammo, Color(0.85f, 0.7f, 0.15f, 1));
    });
    Templates::Register(kRewardHealth, [](GameObject& root) {
        BuildReward(root, Vantor::RewardItem::Health, Color(0.2f, 0.8f, 0.3f, 1));
    });
    Templates::Register(kZombieBoss, [](GameObject& root) {
        BuildZombie(root, {"ZombieAI Boss", 1.35f, Color(0.45f, 0.20f, 0.20f, 1)});
    });
}

}  // namespace content::zombies
