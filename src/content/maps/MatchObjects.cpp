#include "content/maps/MatchObjects.h"

#include "content/hud/FeedDisplays.h"
#include "content/hud/WeaponHudContent.h"
#include "content/weapons/WeaponContent.h"

#include "match/camera/kx_RoomCamera.h"
#include "match/flow/kx_CountDown.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/kx_MatchTimeManager.h"
#include "match/hud/kx_PlayerUIBank.h"
#include "match/hud/kx_UIReferences.h"
#include "match/room/kx_RoomMenu.h"
#include "match/room/kx_RoomSettings.h"
#include "match/spawn/selection/kx_SpawnSelection.h"
#include "match/spawn/zt_MapIntro.h"
#include "platform/net/NetworkView.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TypewriterEffect.h"

using namespace engine;

namespace content::maps {

namespace {

GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetParent(parent->transform());
    return object;
}

ui::Text* Label(GameObject* parent, const std::string& name) { return Child(parent, name)->AddComponent<ui::Text>(); }

// A scene object with a network view of a fixed id, the same on every client.
GameObject* SceneView(const std::string& name, int viewId) {
    GameObject* object = GameObject::Create(name);
    object->SetActive(false);
    object->AddComponent<net::NetworkView>()->SetViewId(viewId);
    return object;
}

void BuildHud() {
    GameObject* hud = GameObject::Create("HUD");
    hud->SetActive(false);
    hud->AddComponent<ui::Canvas>();
    auto* refs = hud->AddComponent<Vantor::kx_UIReferences>();
    GameObject* bankObject = Child(hud, "Player UI");
    auto* bank = bankObject->AddComponent<Vantor::kx_PlayerUIBank>();
    GameObject* timeRoot = Child(bankObject, "Time");
    bank->TimeUIRoot = timeRoot;
    bank->TimeText = Label(timeRoot, "Time Text");
    GameObject* waiting = Child(hud, "Waiting Players");
    refs->WaitingPlayersText = Label(waiting, "Waiting Players Text");
    waiting->SetActive(false);
    refs->SpawnProtectionText = Label(hud, "Spawn Protection Text");
    refs->SpawnProtectionText->gameObject()->SetActive(false);
    GameObject* black = Child(hud, "Black Screen");
    black->AddComponent<ui::Image>()->SetColor(Color::black());
    refs->blackScreen = black->AddComponent<ui::CanvasGroup>();
    refs->blackScreen->alpha = 0;

    GameObject* countdown = Child(hud, "Countdown");
    auto* count = countdown->AddComponent<Vantor::kx_CountDown>();
    GameObject* content = Child(countdown, "Content");
    count->Content = content;
    count->CountDownText = Label(content, "Count");
    content->SetActive(false);

    GameObject* intro = Child(hud, "Map Intro");
    auto* mapIntro = intro->AddComponent<Vantor::zt_MapIntro>();
    GameObject* introContent = Child(intro, "Content");
    introContent->AddComponent<ui::Text>();
    mapIntro->mainTyper = introContent->AddComponent<ui::TypewriterEffect>();
    mapIntro->content = introContent;
    introContent->SetActive(false);
    content::hud::AddWeaponDisplays(hud);
    content::hud::AddMenuDisplays(hud);
    content::hud::BuildFeedDisplays(*hud);
    hud->SetActive(true);
}

void BuildSpawnSelection() {
    GameObject* selection = GameObject::Create("Spawn Selection");
    selection->SetActive(false);
    selection->AddComponent<ui::Canvas>();
    auto* select = selection->AddComponent<Vantor::kx_SpawnSelection>();
    select->selectableUIPrefab = kSpawnPointIcon;
    GameObject* content = Child(selection, "Content");
    select->content = content;
    select->selectablesPanel = Child(content, "Points")->transform();
    GameObject* confirm = Child(content, "Confirm");
    auto* button = confirm->AddComponent<ui::Button>();
    Ref<Vantor::kx_SpawnSelection> self(select);
    button->onClick.AddListener([self] {
        if (self) self->ConfirmSpawn();
    });
    select->confirmSpawnUI = confirm;
    selection->SetActive(true);
}

}  // namespace

void RegisterMatchTemplates() {
    content::hud::RegisterScoreboardTemplates();
    Templates::Register(kSpawnPointIcon, [](GameObject& root) {
        root.AddComponent<ui::Image>();
        auto* icon = root.AddComponent<Vantor::Addons::SpawmSelection::kx_SelectablePointUI>();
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

void BuildMatchObjects(const MapFile& map) {
    GameObject* camera = GameObject::Create("Room Camera");
    camera->transform()->SetPositionAndRotation(map.overviewPosition, Quaternion::Euler(map.overviewRotation));
    camera->AddComponent<Camera>();
    camera->AddComponent<Vantor::kx_RoomCamera>();
    content::weapons::AddWeaponPools();

    BuildHud();
    GameObject* room = GameObject::Create("Room");
    room->AddComponent<Vantor::kx_RoomMenu>();
    room->AddComponent<Vantor::kx_RoomSettings>();
    if (map.spawnSelection) BuildSpawnSelection();

    GameObject* timer = SceneView("Match Timer", kMatchTimerViewId);
    timer->AddComponent<Vantor::kx_MatchTimeManager>();
    GameObject* manager = SceneView("Game Manager", kGameManagerViewId);
    manager->AddComponent<Vantor::kx_GameManager>();
    timer->SetActive(true);
    manager->SetActive(true);
}

}  // namespace content::maps
