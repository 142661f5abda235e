/*
 * Turns the parsed level section of a map into live scene objects under one "Level" root, with a
 * child group for each kind of piece. BuildLevel makes sure the level templates are registered,
 * then runs the helpers and its own loops in turn and returns the counts for the map's log line.
 * Pieces whose components need their settings on waking are built on an inactive object and
 * switched on once the fields are filled. Pickups are the exception to the grouping: they come
 * from templates and are placed straight in the scene. The minimap is not created here, only given
 * its settings if one already exists.
 */
#include "content/maps/LevelObjects.h"

#include <fstream>
#include <iterator>

#include "content/effects/ParticleLooks.h"
#include "content/level/LevelTemplates.h"
#include "match/hud/compass/kx_CompassMark.h"
#include "match/hud/minimap/kx_MiniMap.h"
#include "match/level/kx_BasicDoor.h"
#include "match/level/kx_CameraRayZones.h"
#include "match/level/kx_DeathZone.h"
#include "match/level/kx_DoorManager.h"
#include "match/level/kx_DoorStateSettings.h"
#include "match/level/kx_DropDispacher.h"
#include "match/level/kx_ForceFieldWall.h"
#include "match/level/kx_ItemManager.h"
#include "match/level/kx_JumpPlatform.h"
#include "match/level/kx_Ladder.h"
#include "match/level/kx_Pickups.h"
#include "match/level/LevelAmbience.h"
#include "match/level/zt_ItemHealth.h"
#include "match/level/zt_ItemManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/assets/AssetService.h"

using namespace engine;

namespace content::maps {

namespace {

// Passing false keeps the child's local values as they are, so a new object starts exactly at its
// parent's origin without any rotation or scale of its own.
GameObject* Under(GameObject* parent, const std::string& name) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetParent(parent->transform(), false);
    return object;
}

// An object at the volume with a box collider of its size.
BoxCollider* Volume(GameObject* parent, const std::string& name, const MapVolume& v, bool trigger) {
    GameObject* object = Under(parent, name);
    object->transform()->SetPositionAndRotation(v.position, Quaternion::Euler(v.rotation));
    auto* box = object->AddComponent<BoxCollider>();
    box->SetSize(v.size);
    box->SetIsTrigger(trigger);
    // Only triggers move to the layer that rays ignore, so a zone does not block a ray passing
    // through it. Solid boxes keep their layer and can still be hit.
    if (trigger) object->SetLayer(Layers::IgnoreRaycast);
    return box;
}

// Each call makes a new material. The door, barrel and force field builders therefore call it once
// before their loop and share the result among all their objects.
std::shared_ptr<Material> Tint(const char* name, const Color& c) {
    auto m = Material::Create("Standard");
    m->SetName(name);
    m->SetColor(c);
    return m;
}

// The cube hangs on a child so that the scale stretches only the picture; scaling the object
// itself would stretch its collider as well. The child's name matters, because BuildDestructibles
// looks it up as "Model".
void Draw(GameObject* object, const Vector3& scale, const std::shared_ptr<Material>& material) {
    GameObject* model = Under(object, "Model");
    model->transform()->SetLocalScale(scale);
    model->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
    model->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
}

// Adds the item manager to the group object and hands it the network item templates before any
// pickup is placed. The pickups get world positions from the map and are not parented to the
// group.
void BuildItems(const MapLevel& level, GameObject* root) {
    auto* manager = root->AddComponent<Vantor::kx_ItemManager>();
    manager->networkItemsPrefabs = content::level::NetworkItemTemplates();
    for (const MapItem& entry : level.items) {
        GameObject* object = Templates::Instantiate(entry.templateName, entry.position, Quaternion::Euler(entry.rotation));
        // Two failures end in the same branch: an unknown template gives no object, and a template
        // without a pickup component gives an object but no item.
        auto* item = object ? object->GetComponent<Vantor::kx_PickupItem>() : nullptr;
        if (!item) {
            Debug::LogError("The item template " + entry.templateName + " is not registered; " + entry.name +
                            " is not placed");
            // In the second case the object already stands in the scene, so it is removed before
            // the next entry is tried.
            if (object) Destroy(object);
            continue;
        }
        // The map's name is the same on every client: the item is not announced.
        item->SetItemName(entry.name);
        // The number from the map is cast as it stands, so the map format and the ItemAuthority
        // values have to be kept in step.
        item->itemAuthority = static_cast<Vantor::kx_NetworkItem::ItemAuthority>(entry.authority);
        item->autoRespawn = entry.autoRespawn;
        item->respawnAfter = entry.respawnAfter;
    }
}

void BuildDoors(const MapLevel& level, GameObject* root) {
    // The whole group sleeps until the last door is in the list. The manager and the doors then
    // wake together, with pivots, settings and allDoors complete.
    root->SetActive(false);
    auto* manager = root->AddComponent<Vantor::kx_DoorManager>();
    const auto wood = Tint("Door", Color(0.5f, 0.35f, 0.2f, 1));
    for (const MapDoor& entry : level.doors) {
        GameObject* door = Under(root, entry.name);
        door->transform()->SetPositionAndRotation(entry.pivot, Quaternion::Euler(entry.rotation));
        GameObject* pivot = Under(door, "Pivot");
        GameObject* leaf = Under(pivot, "Leaf");
        // The leaf is shifted by half its size, so its edge and not its middle lies on the pivot.
        // A leaf 1 wide and 2 high is centred at (0.5, 1, 0): the hinge is at x 0, the bottom at y
        // 0, and turning the pivot swings it like a door.
        leaf->transform()->SetLocalPosition({entry.size.x * 0.5f, entry.size.y * 0.5f, 0});
        leaf->AddComponent<BoxCollider>()->SetSize(entry.size);
        Draw(leaf, entry.size, wood);
        // On the leaf: the camera ray finds the door on the collider's object.
        leaf->AddComponent<AudioSource>()->playOnAwake = false;
        auto* basic = leaf->AddComponent<Vantor::kx_BasicDoor>();
        basic->doorPivot = pivot->transform();
        basic->doorSettings = Vantor::kx_DoorStateSettings::Load(entry.settings);
        manager->allDoors.emplace_back(basic);
    }
    root->SetActive(true);
}

// Each ladder is an inactive object that gets three path points and two trigger boxes, then wakes.
// The points are set in world space, so they do not depend on where the ladder object itself
// stands.
void BuildLadders(const MapLevel& level, GameObject* root) {
    int n = 0;
    for (const MapLadder& entry : level.ladders) {
        GameObject* object = Under(root, "Ladder " + std::to_string(++n));
        object->SetActive(false);
        auto* ladder = object->AddComponent<Vantor::kx_Ladder>();
        // The map entry must supply three points, and their order is kept because Points is read
        // by index below.
        for (int i = 0; i < 3; ++i) {
            GameObject* point = Under(object, "Point " + std::to_string(i));
            point->transform()->SetPosition(entry.points[i]);
            ladder->Points.emplace_back(point->transform());
        }
        // The first point of the map entry doubles as the insertion point, so swapping the points
        // in the map file also moves that.
        ladder->InsertionPoint = ladder->Points[0];
        ladder->BottomCollider = Volume(object, "Bottom", entry.bottomTrigger, true);
        ladder->TopCollider = Volume(object, "Top", entry.topTrigger, true);
        object->SetActive(true);
    }
}

void BuildDestructibles(const MapLevel& level, GameObject* root) {
    const auto red = Tint("Barrel", Color(0.7f, 0.15f, 0.1f, 1));
    int index = 0;
    for (const MapDestructible& entry : level.destructibles) {
        BoxCollider* box = Volume(root, entry.name, entry.volume, false);
        GameObject* object = box->gameObject();
        // The volume helper returns an active object, so it is put to sleep before the first
        // component that needs settings is added.
        object->SetActive(false);
        // Ids follow the order of the list: the first barrel gets 100, the third 102. Clients
        // agree on which barrel is meant only if they build from the same list in the same order,
        // so filtering or sorting entries here would break that.
        object->AddComponent<net::NetworkView>()->SetViewId(kFirstDestructibleViewId + index++);
        auto* health = object->AddComponent<Vantor::zt_ItemHealth>();
        health->vehicleHealth = entry.health;
        health->maxBulletDamage = entry.maxBulletDamage;
        health->activeModelAfter = entry.respawnAfter;
        Draw(object, entry.volume.size, red);
        // Draw returns nothing, so the child it made is fetched by name. This has to come after
        // the Draw call, and the name must match the one used there.
        health->model = object->transform()->Find("Model")->gameObject();
        GameObject* burst = Under(object, "Burst");
        health->destroyParticle = burst->AddComponent<ParticleSystem>();
        content::effects::Blast(*health->destroyParticle.get(), Color(1.0f, 0.45f, 0.1f, 0.85f), 0.8f, 30, false);
        auto* source = object->AddComponent<AudioSource>();
        source->playOnAwake = false;
        health->audioSource = source;
        health->canBrust = AudioClip::Create("Barrel Burst", 0.5f);
        object->AddComponent<Vantor::zt_ItemManager>();
        object->SetActive(true);
    }
}

// One wall component owns all the boxes of an entry, so a field made of several pieces shares a
// single team rule. The boxes are solid, not triggers, and each is drawn at its own size in the
// shared translucent material.
void BuildForceFields(const MapLevel& level, GameObject* root) {
    const auto glow = Tint("Force Field", Color(0.3f, 0.8f, 1.0f, 0.35f));
    int n = 0;
    for (const MapForceField& entry : level.forceFields) {
        GameObject* object = Under(root, "Force Field " + std::to_string(++n));
        object->SetActive(false);
        auto* wall = object->AddComponent<Vantor::kx_ForceFieldWall>();
        wall->allowedTeam = entry.team;
        wall->disableOnFFAModes = entry.disableOnFFAModes;
        for (const MapVolume& v : entry.colliders) {
            BoxCollider* box = Volume(object, "Wall", v, false);
            Draw(box->gameObject(), v.size, glow);
            wall->colliders.emplace_back(box);
        }
        object->SetActive(true);
    }
}

// Fills in a minimap that is already in the scene; without one it does nothing. The world
// rectangle is flat: the first coordinate is the map's x and the second its z, and height plays no
// part.
void BuildMiniMap(const MapMiniMap& settings) {
    Vantor::kx_MiniMap* map = Vantor::kx_MiniMap::Instance();
    if (!map) return;
    map->LevelName = settings.levelName;
    map->WorldMin = {settings.minX, settings.minZ};
    map->WorldMax = {settings.maxX, settings.maxZ};
    // A map without a picture is a normal case: the name and bounds are set and the render type is
    // left alone.
    if (settings.picture.empty()) return;
    const std::string path = Assets::dataDirectory() + "/maps/" + settings.picture;
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened and an empty file both give no bytes, so the single test below
    // covers the two.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = Texture2D::Create(2, 2);
    if (bytes.empty() || !texture->LoadImage(bytes)) {
        Debug::LogError("The minimap picture " + path + " cannot be read; the map shows the live image");
        return;
    }
    // The switch to picture mode comes only after the image has been decoded, so a bad file leaves
    // the minimap in the mode it had.
    map->m_Type = Vantor::kx_MiniMap::RenderType::Picture;
    map->SetMapTexture(texture);
}

}  // namespace

LevelBuildResult BuildLevel(const MapLevel& level) {
    // One template stands for the whole set: if the drop caller is missing, all level templates
    // are registered. It must happen before BuildItems, which looks its templates up by name.
    if (!Templates::Has(content::level::kDropCaller)) content::level::RegisterLevelTemplates();
    LevelBuildResult result;
    GameObject* root = GameObject::Create("Level");

    BuildItems(level, Under(root, "Items"));
    // The counts are taken from the lists of the map file, not from the objects made.
    result.items = static_cast<int>(level.items.size());
    BuildDoors(level, Under(root, "Doors"));
    result.doors = static_cast<int>(level.doors.size());
    BuildLadders(level, Under(root, "Ladders"));
    result.ladders = static_cast<int>(level.ladders.size());

    GameObject* pads = Under(root, "Jump Pads");
    for (const MapJumpPad& pad : level.jumpPads) {
        BoxCollider* box = Volume(pads, "Jump Pad", pad.volume, true);
        box->gameObject()->AddComponent<Vantor::kx_JumpPlatform>()->JumpForce = pad.force;
        // The trigger keeps the full volume, while the visible pad is a thin slab at its middle. A
        // volume of 2 by 1 by 2 is drawn as 2 by 0.05 by 2.
        Draw(box->gameObject(), {pad.volume.size.x, 0.05f, pad.volume.size.z}, Tint("Jump Pad", Color(0.2f, 0.9f, 0.4f, 1)));
    }
    GameObject* zones = Under(root, "Zones");
    for (const MapVolume& zone : level.cameraRayZones)
        Volume(zones, "Camera Ray Zone", zone, true)->gameObject()->AddComponent<Vantor::kx_CameraRayActiveTrigger>();
    for (const MapDeathZone& entry : level.deathZones) {
        BoxCollider* box = Volume(zones, "Death Zone", entry.volume, true);
        // Asleep until its kill rule, countdown and message are set, since the volume helper hands
        // the object over active.
        box->gameObject()->SetActive(false);
        auto* zone = box->gameObject()->AddComponent<Vantor::kx_DeathZone>();
        zone->instaKill = entry.instaKill;
        zone->countDown = entry.countDown;
        // Without a message in the map the component keeps its own default text.
        if (entry.message) zone->CustomMessage = *entry.message;
        box->gameObject()->SetActive(true);
    }
    result.zones = static_cast<int>(level.cameraRayZones.size() + level.deathZones.size());

    GameObject* ambience = Under(root, "Ambience");
    for (const MapAmbience& entry : level.ambience) {
        GameObject* object = Under(ambience, entry.kind == AmbienceKind::Particles ? "Particles" : "Sounds");
        object->transform()->SetPosition(entry.position);
        // The kind decides which timing fields count: particles use interval, sounds use
        // minInterval and maxInterval, and the others are ignored.
        if (entry.kind == AmbienceKind::Particles) {
            auto* trigger = object->AddComponent<Vantor::PeriodicParticleTrigger>();
            trigger->particleSystem = object->AddComponent<ParticleSystem>();
            content::effects::Dust(*trigger->particleSystem.get());
            trigger->interval = entry.interval;
        } else {
            auto* source = object->AddComponent<AudioSource>();
            // The source must not start by itself on waking; starting the clips is left to the
            // player component.
            source->playOnAwake = false;
            auto* player = object->AddComponent<Vantor::RandomSoundPlayer>();
            player->audioSource = source;
            player->audioClips = {AudioClip::Create("Ambience 1", 2.0f), AudioClip::Create("Ambience 2", 2.0f)};
            player->minInterval = entry.minInterval;
            player->maxInterval = entry.maxInterval;
        }
    }
    BuildDestructibles(level, Under(root, "Destructibles"));
    BuildForceFields(level, Under(root, "Force Fields"));

    GameObject* marks = Under(root, "Compass Marks");
    for (const MapCompassMark& entry : level.compassMarks) {
        GameObject* object = Under(marks, "Compass Mark");
        object->transform()->SetPosition(entry.position);
        auto* mark = object->AddComponent<Vantor::Addon::Compass::kx_CompassMark>();
        mark->IconColor = entry.color;
        mark->m_ActivationType = entry.onEnter ? Vantor::Addon::Compass::kx_CompassMark::ActivationType::OnEnter
                                               : Vantor::Addon::Compass::kx_CompassMark::ActivationType::AtStart;
        // Only a mark that is activated on entering needs a trigger. Its box is 4 units a side and
        // centred on the mark, so it reaches 2 units each way; the other marks get no collider.
        if (entry.onEnter) {
            auto* box = object->AddComponent<BoxCollider>();
            box->SetIsTrigger(true);
            box->SetSize({4, 4, 4});
            object->SetLayer(Layers::IgnoreRaycast);
        }
    }

    if (level.dropDispatcher) {
        GameObject* object = Under(root, "Drop Dispatcher");
        object->transform()->SetPosition(level.dropDispatcher->position);
        auto* dispatcher = object->AddComponent<Vantor::kx_DropDispacher>();
        dispatcher->DropDeliveryPrefab = content::level::kSupplyDelivery;
        dispatcher->DeliveryTime = level.dropDispatcher->deliveryTime;
        // Each pair joins a display name to the key of a level template, so a new drop needs a
        // template registered under its key as well as an entry here.
        dispatcher->AvailableDrops = {{"Medical Kit", content::level::kSupplyMedicalKit},
                                      {"Armor Kit", content::level::kSupplyArmorKit},
                                      {"Ammo Box", content::level::kSupplyAmmoBox}};
    }
    if (level.miniMap) BuildMiniMap(*level.miniMap);
    return result;
}

}  // namespace content::maps
