/*
 * Builds a map's barricades and purchasable areas and keeps each closed doorway in step with the
 * navigation mesh. BuildZombieDefences creates one root, connects the prompts to the HUD, adds the
 * two managers and then builds the pieces beneath them. An area blocks in two ways: a collider
 * stops players, while DoorwayBlocker disables the mesh polygons in the doorway at start.
 * Unlocking the area undoes both through a single callback.
 */
#include "content/zombies/ZombieDefences.h"

#include <string>

#include "match/hud/kx_InputInteractionIndicator.h"
#include "match/level/kx_CameraRayZones.h"
#include "modes/zombies/ZombiePrompt.h"
#include "modes/zombies/kx_PurchasableArea.h"
#include "modes/zombies/kx_PurchasableAreaManager.h"
#include "modes/zombies/kx_ZWSBarricade.h"
#include "modes/zombies/kx_ZWSBarricadeManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

using namespace engine;

namespace content::zombies {

namespace {

// Creates a new material on each call, so pieces that should share one have to be given the same
// pointer, as the boards of a barricade are.
std::shared_ptr<Material> Tint(const char* name, const Color& c) {
    auto m = Material::Create("Standard");
    m->SetName(name);
    m->SetColor(c);
    return m;
}

// The cube primitive has sides of length 1, so the scale is the size itself. The box is visual
// only: no collider is added, and blocking is left to the collider on the object that owns it.
GameObject* Box(GameObject* parent, const std::string& name, const Vector3& localPosition, const Vector3& size,
                const std::shared_ptr<Material>& material) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetParent(parent->transform(), false);
    object->transform()->SetLocalPosition(localPosition);
    object->transform()->SetLocalScale(size);
    object->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return object;
}

void BuildBarricade(GameObject* root, const maps::MapBarricade& entry, int index,
                    const std::shared_ptr<const Vantor::kx_ZWSBarricadeSettings>& settings) {
    GameObject* object = GameObject::Create("Barricade " + std::to_string(index + 1));
    object->transform()->SetParent(root->transform(), false);
    object->transform()->SetPositionAndRotation(entry.position, Quaternion::Euler(entry.rotation));
    // Solid for players and their camera ray; not part of the navigation bake, so zombies walk up to it.
    auto* frame = object->AddComponent<BoxCollider>();
    frame->SetSize(entry.size);
    auto* source = object->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 1;
    // The loaded settings are shared between barricades and const, so each barricade gets its own
    // copy before its attack offset is written. Writing to a shared object would give every
    // barricade the offset of the last one built.
    auto per = std::make_shared<Vantor::kx_ZWSBarricadeSettings>(*settings);
    per->attackPositionOffset = {entry.attackPositionOffset.x, entry.attackPositionOffset.y, entry.attackPositionOffset.z};
    // Kept inactive while the component is added and filled, so that it does not start without its
    // config, sounds and parts. The object is activated again at the end, once the last board is
    // in the list.
    object->SetActive(false);
    auto* barricade = object->AddComponent<Vantor::kx_ZWSBarricade>();
    barricade->config = per;
    barricade->soundSource = source;
    barricade->damageSounds = {"Barricade Hit 1", "Barricade Hit 2"};
    // The parts are boards stacked from the top down: the first breaks first.
    const auto wood = Tint("Barricade Board", Color(0.55f, 0.38f, 0.2f, 1));
    // The height is divided evenly among the parts. With a height of 2 and 4 parts, board is 0.5.
    // With no parts the quotient is meaningless, but the loop that uses it does not run.
    const float n = static_cast<float>(entry.parts.size());
    const float board = entry.size.y / n;
    for (std::size_t i = 0; i < entry.parts.size(); ++i) {
        // Gives the centre of board i, measured from the middle of the frame. For height 2 and 4
        // parts the centres are 0.75, 0.25, -0.25 and -0.75. Each board is drawn at 0.8 of its
        // share, here 0.4, which leaves a gap of 0.1 between neighbours.
        const float y = entry.size.y * 0.5f - board * (static_cast<float>(i) + 0.5f);
        Vantor::kx_ZWSBarricade::BarricadeObjects part;
        part.activeAtHealth = entry.parts[i];
        part.object = Box(object, "Part " + std::to_string(i + 1), {0, y, 0},
                          {entry.size.x, board * 0.8f, entry.size.z}, wood);
        part.repairSound = {"Barricade Repair"};
        part.destroySound = {"Barricade Break"};
        barricade->barricadeObjects.push_back(part);
    }
    object->SetActive(true);
}

void BuildArea(GameObject* root, const maps::MapArea& entry) {
    GameObject* object = GameObject::Create(entry.name);
    object->transform()->SetParent(root->transform(), false);
    object->transform()->SetPositionAndRotation(entry.position, Quaternion::Euler(entry.rotation));
    auto* source = object->AddComponent<AudioSource>();
    source->playOnAwake = false;
    auto* area = object->AddComponent<Vantor::kx_PurchasableArea>();
    area->areaPrice = entry.price;
    area->unlockedClip = "Area Unlocked";
    // The blocker: what the camera ray rests on, and what the unlock takes away.
    GameObject* blocker = GameObject::Create("Blocker");
    // The blocker is a child of its own so that it can be switched off without the area. It stays
    // unscaled, because a scale here would also multiply the collider's size and the model's.
    blocker->transform()->SetParent(object->transform(), false);
    blocker->AddComponent<BoxCollider>()->SetSize(entry.size);
    Box(blocker, "Model", {}, entry.size, Tint("Area Blocker", Color(0.35f, 0.35f, 0.4f, 1)));
    auto* detect = blocker->AddComponent<Vantor::kx_CameraRayDetectableEvent>();
    // The handlers hold a Ref and test it before use, so a ray event that arrives after the area
    // is gone does nothing.
    Ref<Vantor::kx_PurchasableArea> ref(area);
    detect->onDetected.push_back([ref] {
        if (ref) ref->OnRayDetectedByPlayer();
    });
    detect->onUndetected.push_back([ref] {
        if (ref) ref->OnUnDetectedByPlayer();
    });
    // Sits on the area object and not on the blocker, so it stays active when the unlock hides the
    // blocker and can still open the mesh.
    auto* doorway = object->AddComponent<DoorwayBlocker>();
    doorway->area = area;
    // The doorway through the wall, a little wider than the wall on both sides, for the mesh.
    doorway->box = Bounds(entry.position, Vector3(entry.size.x + 1.0f, entry.size.y, entry.size.z + 0.2f));
    Ref<DoorwayBlocker> door(doorway);
    Ref<GameObject> block(blocker);
    area->onUnlocked.Add(object, [door, block] {
        if (GameObject* b = block.get()) b->SetActive(false);
        if (DoorwayBlocker* d = door.get()) d->Open();
    });
}

}  // namespace

// An area that is already unlocked leaves the mesh as it is. A missing area counts as locked, so
// the box is closed.
void DoorwayBlocker::Start() {
    const Vantor::kx_PurchasableArea* a = area.get();
    if (a && a->IsUnlocked) return;
    // closed_ records whether this call really switched polygons off. If the box touches none, it
    // stays false and Open has nothing to restore.
    closed_ = NavMesh::SetPolygonsEnabled(box, false) > 0;
}

// Can be called more than once: the first call restores the polygons and clears the flag, later
// ones do nothing. The same holds for a call before Start has closed the box.
void DoorwayBlocker::Open() {
    if (closed_) NavMesh::SetPolygonsEnabled(box, true);
    closed_ = false;
}

// A map with neither barricades nor areas gets no root, managers or prompt handlers. The handlers
// are added with the root as their owner, and the settings are loaded once for all barricades.
void BuildZombieDefences(const maps::MapFile& map) {
    if (map.barricades.empty() && map.areas.empty()) return;
    GameObject* root = GameObject::Create("Zombie Defences");
    // The defences' prompt is the HUD's interaction prompt.
    Vantor::ZombiePrompt::onShow.Add(root, [](const std::string& input, const std::string& description,
                                              std::function<void()> action) {
        Vantor::kx_InputInteractionIndicator::ShowIndication(input, description, std::move(action));
    });
    Vantor::ZombiePrompt::onHide.Add(root, [](const std::string& description) {
        Vantor::kx_InputInteractionIndicator::SetActiveIfSame(false, description);
    });
    root->AddComponent<Vantor::kx_ZWSBarricadeManager>();
    root->AddComponent<Vantor::kx_PurchasableAreaManager>();
    const auto settings = Vantor::kx_ZWSBarricadeSettings::Load();
    for (std::size_t i = 0; i < map.barricades.size(); ++i)
        BuildBarricade(root, map.barricades[i], static_cast<int>(i), settings);
    for (const maps::MapArea& entry : map.areas) BuildArea(root, entry);
    Debug::LogFormat("Zombie defences: {0} barricades, {1} areas", map.barricades.size(), map.areas.size());
}

}  // namespace content::zombies
