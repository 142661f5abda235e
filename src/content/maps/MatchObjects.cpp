/*
 * Builds the objects a match needs around a loaded map: camera, weapon pools and pickups, HUD,
 * room menu, spawn selection, network managers and mode objects. RegisterMatchTemplates supplies
 * templates that are later looked up by name, so it has to run before anything instantiates them.
 * BuildMatchObjects then creates the scene from the MapFile in a fixed order. Objects whose
 * components depend on fields or view ids are created inactive and switched on once they are set
 * up.
 */
#include "content/maps/MatchObjects.h"
#include "content/ui/Widgets.h"
#include "content/maps/MapJetpacks.h"

#include "content/hud/HudTemplate.h"
#include "content/hud/WeaponHudContent.h"
#include "content/modes/ModeObjects.h"
#include "content/weapons/WeaponContent.h"

#include "match/camera/kx_RoomCamera.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/kx_MatchTimeManager.h"
#include "match/room/kx_RoomMenu.h"
#include "match/room/kx_RoomSettings.h"
#include "match/spawn/selection/kx_SpawnSelection.h"
#include "modes/bots/kx_AIMananger.h"
#include "platform/audio/AudioListener.h"
#include "platform/net/NetworkView.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "foundation/config/kx_GameData.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "weapons/pickups/kx_GunPickUp.h"

using namespace engine;

namespace content::maps {

namespace {

using widgets::Child;


// A scene object with a network view of a fixed id, the same on every client.
GameObject* SceneView(const std::string& name, int viewId) {
    // The object is returned inactive, so its view id is set and the caller can add its manager
    // before it goes live. The caller must activate it.
    GameObject* object = GameObject::Create(name);
    object->SetActive(false);
    object->AddComponent<net::NetworkView>()->SetViewId(viewId);
    return object;
}

void BuildSpawnSelection() {
    GameObject* selection = GameObject::Create("Spawn Selection");
    // Kept inactive until the prefab name, the panels and the button are all wired, so the
    // selection does not go live with unset fields.
    selection->SetActive(false);
    selection->AddComponent<ui::Canvas>();
    auto* select = selection->AddComponent<Vantor::kx_SpawnSelection>();
    select->selectableUIPrefab = kSpawnPointIcon;
    GameObject* content = Child(selection, "Content");
    select->content = content;
    select->selectablesPanel = Child(content, "Points")->transform();
    GameObject* confirm = Child(content, "Confirm");
    auto* button = confirm->AddComponent<ui::Button>();
    // The click handler is stored in the button, so it captures a Ref and tests it before the call
    // instead of keeping the raw pointer.
    Ref<Vantor::kx_SpawnSelection> self(select);
    button->onClick.AddListener([self] {
        if (self) self->ConfirmSpawn();
    });
    select->confirmSpawnUI = confirm;
    selection->SetActive(true);
}

}  // namespace

void RegisterMatchTemplates() {
    content::modes::RegisterModeTemplates();
    content::hud::RegisterScoreboardTemplates();
    RegisterJetpackTemplates();
    // The spawn selection keeps only this name as its selectableUIPrefab. The function fills the
    // root of a new icon: the shape image, a name label, a hidden "Selected" marker and the click
    // that goes to the icon's own handler.
    Templates::Register(kSpawnPointIcon, [](GameObject& root) {
        root.AddComponent<ui::Image>();
        auto* icon = root.AddComponent<Vantor::Addons::SpawmSelection::kx_SelectablePointUI>();
        // Finds the Image added at the top of this function, so that must be on the root before
        // this line runs.
        icon->shapeImg = root.GetComponent<ui::Image>();
        GameObject* name = GameObject::Create("Name");
        name->transform()->SetParent(root.transform());
        icon->nameText = name->AddComponent<ui::Text>();
        GameObject* selected = GameObject::Create("Selected");
        selected->transform()->SetParent(root.transform());
        selected->SetActive(false);
        icon->selectedUI = selected;
        Ref<Vantor::Addons::SpawmSelection::kx_SelectablePointUI> self(icon);
        root.AddComponent<ui::Button>()->onClick.AddListener([self] {
            if (self) self->OnClick();
        });
    });
}

// The weapons lying in the level from the start, under the pickup manager,
// named alike on every machine; collected by standing at them.
static void BuildWeaponPickups(const MapFile& map, GameObject* manager) {
    const Vantor::kx_GameData* data = Vantor::kx_GameData::Instance();
    // Without the game data no weapon can be looked up, so the level gets no pickups and the match
    // is built without them.
    if (!data) return;
    for (std::size_t i = 0; i < map.weaponPickups.size(); ++i) {
        const MapWeaponPickup& entry = map.weaponPickups[i];
        const int id = data->GetWeaponID(entry.gun);
        // A negative id means the weapon is unknown. It must not be used as an index, so it takes
        // the same path as a weapon without a prefab: a warning and no pickup, while the other
        // entries go on.
        const std::string prefab = id >= 0 ? data->AllWeapons[static_cast<std::size_t>(id)].PickUpPrefab : "";
        if (prefab.empty() || !Templates::Has(prefab)) {
            Debug::LogWarningFormat("Map pickup {0}: the weapon '{1}' has no pick up prefab.", i, entry.gun);
            continue;
        }
        GameObject* go = Templates::Instantiate(prefab, entry.position, Quaternion::identity(), manager->transform());
        // The number comes from the place in the map's list, not from a count of the objects made.
        // If the second of three entries is skipped, the others are still called "Level 1" and
        // "Level 3", so machines reading the same list agree on the names.
        go->SetName(prefab + " Level " + std::to_string(i + 1));
        // The fields below are set on this component, so a template used as a PickUpPrefab must
        // carry a kx_GunPickUp on its root.
        auto* pickup = go->GetComponent<Vantor::kx_GunPickUp>();
        pickup->AutoDestroy = false;
        pickup->m_DetectMode = Vantor::kx_GunPickUp::DetectMode::Trigger;
    }
}

// Meant to run once per match scene, as each call creates a new set of objects. It reads the map
// and does not change it.
void BuildMatchObjects(const MapFile& map) {
    GameObject* camera = GameObject::Create("Room Camera");
    camera->transform()->SetPositionAndRotation(map.overviewPosition, Quaternion::Euler(map.overviewRotation));
    // The scene's main camera and ears while no local player is in the match (the player's take over).
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    camera->AddComponent<AudioListener>();
    camera->AddComponent<Vantor::kx_RoomCamera>();
    content::weapons::AddWeaponPools();
    // AddPickUpManager runs first as the argument, so the parent of the pickups exists before they
    // are instantiated.
    BuildWeaponPickups(map, content::weapons::AddPickUpManager());

    content::hud::BuildMatchHud(map.simpleEndScreen ? content::hud::EndScreenKind::Simple
                                                    : content::hud::EndScreenKind::Full);
    GameObject* room = GameObject::Create("Room");
    room->AddComponent<Vantor::kx_RoomMenu>();
    room->AddComponent<Vantor::kx_RoomSettings>();
    if (map.spawnSelection) BuildSpawnSelection();

    // The three managers are created inactive and activated together below, so none of them goes
    // live before the other two exist with their view ids and components.
    GameObject* timer = SceneView("Match Timer", kMatchTimerViewId);
    timer->AddComponent<Vantor::kx_MatchTimeManager>();
    GameObject* manager = SceneView("Game Manager", kGameManagerViewId);
    manager->AddComponent<Vantor::kx_GameManager>();
    GameObject* bots = SceneView("Bot Manager", kBotManagerViewId);
    bots->AddComponent<Vantor::kx_AIMananger>();
    timer->SetActive(true);
    manager->SetActive(true);
    bots->SetActive(true);
    // Comes last, so the mode objects are built when the camera, HUD, room and active managers are
    // already in the scene.
    content::modes::BuildModeObjects(map.level);
}

}  // namespace content::maps
