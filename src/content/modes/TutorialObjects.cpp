/*
 * Turns a map's tutorial section into scene objects and wires them to one guide. BuildTutorial
 * extends the touch controls, then makes the zones, touch triggers and targets, and last the
 * guide, which receives the finished list of level objects. That order matters: touch steps and
 * dialogs find their controls by name, so the added controls must exist first. Dialog and step
 * data refer to controls by short names, which one table maps to object names.
 * ConfigureTutorialRoom and RegisterTutorialTemplates stand apart and build nothing in the scene
 * themselves. A map without the section leaves both the room and the scene untouched.
 */
#include "content/modes/TutorialObjects.h"

#include <string>
#include <vector>

#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "accounts/lobby/kx_OfflineRoom.h"
#include "content/Layers.h"
#include "content/ui/Widgets.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/prefs/TutorialProgress.h"
#include "modes/tutorial/zt_Tutorial.h"
#include "modes/tutorial/zt_TutorialManager.h"
#include "modes/tutorial/zt_TutorialTrigger.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/input/kx_TouchHelper.h"
#include "player/kx_PlayerReferences.h"
#include "weapons/guns/kx_GunManager.h"

using namespace engine;
using namespace content::widgets;

namespace content::modes {

namespace {

const Vector3 kTargetSize(1.0f, 1.8f, 0.2f);

// The touch controls by the names the dialogs use.
struct NamedControl {
    // Compared exactly, case included, with the control and item names in the map's data.
    const char* name;
    const char* object;
};
// The look area and weapon-change entries resolve only after AddTutorialControls has made those
// objects. The table's order is also the order of the guide's itemsList.
constexpr NamedControl kControls[] = {{"joystick", "Movement Area"}, {"look", kLookArea}, {"fire", "Fire"},
                                      {"aim", "Aim"},                {"crouch", "Crouch"}, {"prone", "Prone"},
                                      {"jump", "Jump"},              {"jetpack", "Jetpack"},
                                      {"weapon change", kWeaponChange}};

// Depth-first search that tests the root itself before its children, so with duplicate names the
// first one met in child order wins. A null root gives null, which lets callers pass a missing
// controls canvas without a check.
GameObject* FindUnder(Transform* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->gameObject()->name() == name) return root->gameObject();
    for (int i = 0; i < root->childCount(); ++i)
        if (GameObject* found = FindUnder(root->GetChild(i), name)) return found;
    return nullptr;
}

// The look area (a clear pad over the right of the screen, behind the buttons) and the weapon-change
// button, added to the touch controls' on-foot layer.
void AddTutorialControls(GameObject* controls) {
    GameObject* onFoot = FindUnder(controls->transform(), "On Foot");
    if (!onFoot) return;
    GameObject* look = Child(onFoot, kLookArea, widgets::Rect::UI);
    auto* rect = ui::RectTransform::Of(look);
    // With a zero size delta the pad fills its anchors exactly: the right half of the screen's
    // width and the upper three quarters of its height.
    rect->SetAnchors({0.5f, 0.25f}, {1, 1});
    rect->SetSizeDelta({0, 0});
    Fill(look, Color(1, 1, 1, 0.08f));
    // As first sibling the pad lies behind the other on-foot controls; left last, it would cover
    // the buttons in its area.
    look->transform()->SetAsFirstSibling();
    MakeButton(onFoot, kWeaponChange, "SWITCH", [] {
        Vantor::kx_PlayerReferences* hub = Vantor::kx_Vantor::LocalPlayerReferences();
        Vantor::kx_GunManager* guns = hub ? hub->gunManager.get() : nullptr;
        // Toggles between the first two slots: index 0 goes to 1, and any other index, such as 2,
        // goes back to 0. The player is looked up at each press because there may be none at the
        // time.
        if (guns) guns->ChangeCurrentWeaponTo(guns->currentWeaponIndex == 0 ? 1 : 0);
    });
    Place(FindUnder(onFoot->transform(), kWeaponChange), Vector2(1, 0), Vector2(-420, 140), Vector2(96, 40));
    if (GameObject* stick = FindUnder(onFoot->transform(), "Movement Area"))
        if (!stick->GetComponent<ui::CanvasGroup>()) stick->AddComponent<ui::CanvasGroup>();
}

// Builds the window hidden; the manager receives it from BuildGuide. Each button calls one manager
// method through a handle checked at the press, so a null manager makes the press do nothing.
GameObject* BuildPauseWindow(GameObject* hud, Vantor::zt_TutorialManager* manager) {
    Ref<Vantor::zt_TutorialManager> self(manager);
    GameObject* window = Stretch(Child(hud, "Tutorial Pause Window", widgets::Rect::UI));
    Fill(window, Color(0, 0, 0, 0.7f));
    Place(Label(window, "Title", "PAUSED")->gameObject(), Vector2(0.5f, 0.5f), Vector2(0, 150), Vector2(300, 44));
    const std::pair<const char*, void (Vantor::zt_TutorialManager::*)()> buttons[] = {
        {"RESUME", &Vantor::zt_TutorialManager::OnResume},
        {"SKIP TUTORIAL", &Vantor::zt_TutorialManager::SkipTutorial},
        {"RESTART TUTORIAL", &Vantor::zt_TutorialManager::Restart},
        {"EXIT GAME", &Vantor::zt_TutorialManager::OnExitGame}};
    float y = 70;
    for (const auto& entry : buttons) {
        // Copied so that the lambda holds the member pointer by value and doesn't depend on the
        // local array after this function returns.
        auto method = entry.second;
        ui::Button* button = MakeButton(window, entry.first, entry.first, [self, method] {
            if (Vantor::zt_TutorialManager* m = self.get()) (m->*method)();
        });
        Place(button->gameObject(), Vector2(0.5f, 0.5f), Vector2(0, y), Vector2(300, 48));
        // Stacks the buttons downwards from the centre: y is 70, 10, -50 and -110.
        y -= 60;
    }
    window->SetActive(false);
    return window;
}

// Fills in the manager and builds its HUD. The level list must be complete on entry, since it is
// copied into the manager and searched for the dialogs' items.
Vantor::zt_TutorialManager* BuildGuide(const maps::MapTutorial& data, GameObject* controls,
                                       const std::vector<Ref<GameObject>>& level) {
    GameObject* root = GameObject::Create("Tutorial Manager");
    // Kept inactive while the fields are filled, so the manager doesn't wake with half its
    // references; the activation at the end lets it start.
    root->SetActive(false);
    auto* manager = root->AddComponent<Vantor::zt_TutorialManager>();
    manager->totalTargetToHit = data.totalTargetToHit;
    // The zones and the targets wait for their step.
    manager->items = level;
    manager->highLight = kTutorialHighlight;
    if (controls) manager->mobileCanvas = controls->transform();
    // Without a dialog the question is only logged and onYes never runs, so the player stays in
    // the room.
    manager->leaveRoomConfirmation = [](const std::string& question, std::function<void()> onYes) {
        auto* dialog = Vantor::Runtime::UI::kx_ConfirmationWindow::Instance();
        if (!dialog) return Debug::LogWarning("Tutorial: no dialog to ask \"" + question + "\"");
        dialog->AskConfirmation(question, std::move(onYes), {});
    };

    GameObject* hud = GameObject::Create("Tutorial HUD");
    hud->AddComponent<ui::Canvas>()->sortingOrder = 20;
    ScaleAsTheHud(hud);
    hud->AddComponent<ui::GraphicRaycaster>();
    GameObject* overlay = Stretch(Child(hud, "Highlight Overlay", widgets::Rect::UI));
    Fill(overlay, Color(0, 0, 0, 0.35f))->raycastTarget = false;
    overlay->SetActive(false);
    manager->color = overlay;
    GameObject* panel = Place(Child(hud, "Dialog Panel", widgets::Rect::UI), Vector2(0.5f, 1), Vector2(0, -110), Vector2(640, 70));
    Fill(panel, Color(0.05f, 0.07f, 0.1f, 0.8f))->raycastTarget = false;
    auto* group = panel->AddComponent<ui::CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    manager->fader = group;
    // Made before the main text so that the text, a later sibling, is drawn over it.
    ui::Text* shadow = Label(panel, "Dialog Shadow", widgets::Rect::UI);
    Stretch(shadow->gameObject());
    shadow->SetColor(Color(0, 0, 0, 0.6f));
    ui::Text* text = Label(panel, "Dialog Text", widgets::Rect::UI);
    Stretch(text->gameObject());
    for (ui::Text* t : {shadow, text}) {
        t->alignment = ui::TextAnchor::MiddleCenter;
        t->raycastTarget = false;
    }
    manager->fakeText = shadow;
    manager->realText = text;
    manager->pauseWindow = BuildPauseWindow(hud, manager);
    Ref<Vantor::zt_TutorialManager> self(manager);
    Place(MakeButton(hud, kTutorialPause, "MENU", [self] {
              if (Vantor::zt_TutorialManager* m = self.get()) m->OnPause();
          })->gameObject(),
          Vector2(1, 1), Vector2(-60, -200), Vector2(90, 40));

    Transform* canvas = controls ? controls->transform() : nullptr;
    // Controls that aren't found are left out, so with no canvas the list stays empty.
    for (const NamedControl& c : kControls)
        if (GameObject* object = FindUnder(canvas, c.object)) manager->itemsList.push_back({c.name, object});
    for (const maps::MapTutorialDialog& d : data.dialogs) {
        Vantor::zt_TutorialManager::Dialog entry;
        entry.dialogKey = d.key;
        entry.dialog = d.text;
        entry.uiReferanceName = d.control;
        entry.isHighLight = d.highlight;
        // An item is looked up among the controls first and then among the level objects, so a
        // control wins over a zone of the same name. The targets' parent is in that list too: its
        // name shows the whole group, while a single target's name matches nothing and is logged.
        // An empty item is valid and gives no warning.
        if (!d.item.empty()) {
            for (const NamedControl& c : kControls)
                if (d.item == c.name) entry.item = FindUnder(canvas, c.object);
            for (const auto& object : level)
                if (!entry.item && object && object->name() == d.item) entry.item = object;
            if (!entry.item) Debug::LogWarning("Tutorial: the dialog " + std::string(Vantor::DialogKeyName(d.key)) +
                                               " shows '" + d.item + "', which is neither a control nor a zone");
        }
        manager->dialogs.push_back(std::move(entry));
    }
    root->SetActive(true);
    return manager;
}

// Targets pass a null step and keep the trigger's own defaults. For a step, autoDestroy is set
// unless its next dialog is TutorialOver. The trigger is returned so that a touch step can add its
// desktop action.
Vantor::zt_TutorialTrigger* AddTrigger(GameObject* object, Vantor::TriggerType type, const maps::MapTutorialStep* step) {
    auto* trigger = object->AddComponent<Vantor::zt_TutorialTrigger>();
    trigger->triggerType = type;
    if (step) {
        trigger->onEnd = step->onEnd;
        trigger->onNextStart = step->onNextStart;
        trigger->delayBetweenEvents = step->delay;
        trigger->autoDestroy = step->onNextStart != Vantor::DialogKey::TutorialOver;
    }
    return trigger;
}

// Returns each zone plus one parent for all the targets. Touch controls get their triggers here
// but stay out of the list, as they belong to the controls canvas.
std::vector<Ref<GameObject>> BuildLevelTriggers(const maps::MapTutorial& data, GameObject* controls) {
    std::vector<Ref<GameObject>> level;
    GameObject* zones = GameObject::Create("Tutorial Zones");
    for (const maps::MapTutorialStep& step : data.zones) {
        GameObject* zone = GameObject::Create(step.name);
        zone->transform()->SetParent(zones->transform());
        zone->transform()->SetPosition(step.position);
        // Keeps the zone's volume out of raycasts that use the default layers; being a trigger, it
        // doesn't block movement either.
        zone->SetLayer(layers::kIgnoreRaycast);
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetSize(step.size);
        box->SetIsTrigger(true);
        AddTrigger(zone, Vantor::TriggerType::Collider, &step);
        level.emplace_back(zone);
    }
    Transform* canvas = controls ? controls->transform() : nullptr;
    for (const maps::MapTutorialStep& step : data.touches) {
        const char* objectName = nullptr;
        for (const NamedControl& c : kControls)
            if (step.control == c.name) objectName = c.object;
        // The step's short name is turned into an object name first, for example "jump" into
        // "Jump". An unknown name and a control missing from the canvas both end in null, and the
        // step is skipped.
        GameObject* control = objectName ? FindUnder(canvas, objectName) : nullptr;
        if (!control) {
            Debug::LogWarning("Tutorial: the touch step '" + step.name + "' names the control '" + step.control +
                              "', which is not on the screen; the step is skipped.");
            continue;
        }
        AddTrigger(control, Vantor::TriggerType::Touch, &step)->desktopAction = step.control;
    }
    GameObject* targets = GameObject::Create(kTutorialTargets);
    auto material = Material::Create("Standard");
    material->SetName("Tutorial Target");
    material->SetColor(Color(0.95f, 0.6f, 0.1f, 1));
    for (std::size_t i = 0; i < data.targets.size(); ++i) {
        GameObject* target = GameObject::Create("Tutorial Target " + std::to_string(i + 1));
        target->transform()->SetParent(targets->transform());
        target->transform()->SetPositionAndRotation(data.targets[i].position, Quaternion::Euler(data.targets[i].rotation));
        target->SetLayer(layers::kDefault);
        target->AddComponent<BoxCollider>()->SetSize(kTargetSize);
        target->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        AddTrigger(target, Vantor::TriggerType::Target, nullptr);
    }
    // The parent goes in as a single entry, so the targets are handled as a group.
    level.emplace_back(targets);
    return level;
}

}  // namespace

void ConfigureTutorialRoom(const maps::MapFile& map, Vantor::kx_OfflineRoom& room) {
    if (!map.tutorial) return;
    const maps::MapTutorialRoom& r = map.tutorial->room;
    room.forceOffline = true;
    room.gameMode = r.gameMode;
    room.maxPlayers = r.maxPlayers;
    // The match length depends on saved progress: guideTime until the tutorial has been finished,
    // matchTime afterwards.
    room.MatchTime = Vantor::TutorialProgress::IsOver() ? r.matchTime : r.guideTime;
    room.gameModeGoal = r.goal;
    room.withBots = r.withBots;
    room.autoTeamSelection = true;
}

void BuildTutorial(const maps::MapFile& map) {
    if (!map.tutorial) return;
    const maps::MapTutorial& data = *map.tutorial;
    GameObject::Create("Tutorial")->AddComponent<Vantor::zt_Tutorial>();
    GameObject* controls = nullptr;
    // Takes the top object above a touch helper, inactive ones included; with several, the last
    // one found is used. With none, the zones, targets and guide are still built, but every touch
    // step is skipped.
    for (Vantor::kx_TouchHelper* helper : FindObjectsOfType<Vantor::kx_TouchHelper>(true))
        controls = helper->transform()->root()->gameObject();
    if (controls) AddTutorialControls(controls);
    const std::vector<Ref<GameObject>> level = BuildLevelTriggers(data, controls);
    Vantor::zt_TutorialManager* manager = BuildGuide(data, controls, level);
    // The touch count is the number of steps in the map, skipped ones included, while the controls
    // count covers only those found.
    Debug::LogFormat("Tutorial: {0} dialogs, {1} zones, {2} touch steps, {3} targets, {4} controls", data.dialogs.size(),
                     data.zones.size(), data.touches.size(), data.targets.size(), manager->itemsList.size());
}

// Registers the highlight under the name the guide receives in highLight.
void RegisterTutorialTemplates() {
    Templates::Register(kTutorialHighlight, [](GameObject& root) {
        // Called for its effect on the root, so the result is dropped; the stretched frame needs a
        // rect to fill.
        ui::RectTransform::Of(&root);
        GameObject* frame = Child(&root, "Frame", widgets::Rect::UI);
        Stretch(frame);
        // Not a raycast target, so a frame laid over a control lets the touches through to it.
        Shape(frame, ui::BuiltinSprites::kRoundedFrame, Color(1, 0.85f, 0.2f, 1))->raycastTarget = false;
    });
}

}  // namespace content::modes
