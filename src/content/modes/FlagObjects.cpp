/*
 * Builds the scene objects of two modes, capture the flag and gun race, together with their score
 * displays. The mode objects are put together while inactive and switched on once their fields are
 * filled, so their components do not start half wired. The displays work differently: the
 * component sits on a layer that stays active and only its Content child is hidden, which lets the
 * component show it later. Flags come from the map's entries, and the gun race's ladder is turned
 * from weapon names into catalogue ids.
 */
#include "content/modes/FlagObjects.h"

#include <string>

#include "content/Layers.h"
#include "content/TeamColours.h"
#include "content/ui/Widgets.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_Extensions.h"
#include "modes/ctf/kx_CaptureOfFlag.h"
#include "modes/ctf/kx_CaptureOfFlagUI.h"
#include "modes/ctf/kx_FlagPoint.h"
#include "modes/gunrace/kx_GunRace.h"
#include "modes/gunrace/kx_GunRaceUI.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace content::modes {

namespace {

using widgets::Child;
using widgets::Label;
using widgets::Layer;
using widgets::Rect;
using widgets::Stretch;
using widgets::TopPanel;

// Makes a box in the parent's own space. It has no collider, so the pole, cloth and base do not
// get in the way of the flag's trigger sphere or of players.
GameObject* Part(GameObject* parent, const char* name, const Vector3& at, const Vector3& scale,
                 const std::shared_ptr<Material>& material) {
    GameObject* part = GameObject::Create(name);
    part->transform()->SetParent(parent->transform(), false);
    part->transform()->SetLocalPosition(at);
    part->transform()->SetLocalScale(scale);
    part->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
    part->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return part;
}

// The name is given per use, so each flag gets materials of its own and recolouring one team's
// cloth leaves the other's alone.
std::shared_ptr<Material> Paint(const std::string& name, const Color& colour) {
    auto m = Material::Create("Standard");
    m->SetName(name);
    m->SetColor(colour);
    return m;
}

// Builds one flag with its pole, cloth, icon anchor and home mark, and returns the point component
// for the mode to hold. The objects that the component refers to are made first, so that its
// fields can be set in one go at the end.
Vantor::kx_FlagPoint* BuildFlag(const maps::MapFlag& entry, GameObject* content) {
    const std::string team(Vantor::TeamName(entry.team));
    GameObject* flag = GameObject::Create("Flag " + team);
    flag->SetActive(false);
    flag->transform()->SetParent(content->transform(), false);
    // Set after parenting and as a world pose, so the map's coordinates hold wherever the content
    // object stands. The children below use local positions and follow the flag.
    flag->transform()->SetPositionAndRotation(entry.position, Quaternion::Euler(entry.rotation));
    flag->SetLayer(Layers::IgnoreRaycast);
    auto* trigger = flag->AddComponent<SphereCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(entry.triggerRadius);
    // The sphere is lifted one unit to sit around a standing body. With a radius of 2 it reaches
    // from y -1 to y 3 at the flag.
    trigger->SetCenter({0, 1, 0});
    const Color colour = Vantor::kx_Extensions::GetTeamColor(entry.team);
    Part(flag, "Pole", {0, 1.1f, 0}, {0.06f, 2.2f, 0.06f}, Paint("Flag Pole", Color(0.75f, 0.75f, 0.75f, 1)));
    Part(flag, "Cloth", {0.4f, 1.85f, 0}, {0.8f, 0.5f, 0.03f}, Paint("Flag " + team, colour));
    GameObject* icon = GameObject::Create("IconTarget");
    icon->transform()->SetParent(flag->transform(), false);
    icon->transform()->SetLocalPosition({0, 2.6f, 0});
    GameObject* mark = GameObject::Create("homeMark");
    mark->transform()->SetParent(flag->transform(), false);
    Part(mark, "Base", {0, 0.02f, 0}, {1.6f, 0.04f, 1.6f}, Paint("Flag Base " + team, colour));

    auto* point = flag->AddComponent<Vantor::kx_FlagPoint>();
    point->flagTeam = entry.team;
    point->ReturnTime = entry.returnTime;
    point->SpheCollider = trigger;
    point->IconTarget = icon->transform();
    point->homeMark = mark->transform();
    // Without the built-in sprite the icon field keeps its default and the flag is still built.
    if (auto sprite = ui::BuiltinSprites::Get(ui::BuiltinSprites::kArrow)) point->FlagIcon = sprite->texture();
    // This sets just the flag's own switch. Its mode root is still inactive here, so the flag
    // comes alive when BuildCaptureTheFlag activates that root.
    flag->SetActive(true);
    return point;
}

}  // namespace

// The mode object is made even when the level lists no flags; the two flag fields then keep their
// defaults.
void BuildCaptureTheFlag(const maps::MapLevel& level) {
    GameObject* root = GameObject::Create("Capture The Flag");
    root->SetActive(false);
    auto* mode = root->AddComponent<Vantor::kx_CaptureOfFlag>();
    GameObject* content = GameObject::Create("Content");
    content->transform()->SetParent(root->transform(), false);
    mode->Content = content;
    // Team1 fills the first field and any other team the second. The map should give one flag per
    // team: a second entry for the same team replaces the pointer, while the earlier flag object
    // stays in the scene.
    for (const maps::MapFlag& entry : level.flags) {
        Vantor::kx_FlagPoint* flag = BuildFlag(entry, content);
        (entry.team == Vantor::Team::Team1 ? mode->Team1Flag : mode->Team2Flag) = flag;
    }
    root->SetActive(true);
}

void BuildCaptureTheFlagUI(GameObject* hud) {
    using Vantor::GameModes::CaptureOfFlag::kx_CaptureOfFlagUI;
    GameObject* root = Layer(hud, "Capture The Flag Score");
    auto* ui = root->AddComponent<kx_CaptureOfFlagUI>();
    GameObject* content = Layer(root, "Content");
    ui->Content = content;
    // Either side of the round timer at the top centre.
    GameObject* team1 = TopPanel(content, "Team1", {-92, -8}, {80, 26});
    GameObject* team2 = TopPanel(content, "Team2", {92, -8}, {80, 26});
    const auto flagSprite = ui::BuiltinSprites::Get(ui::BuiltinSprites::kArrow);
    // Pairs each panel with the address of the UI field its picture belongs in, so one loop body
    // serves both teams.
    for (auto [panel, image] : {std::pair{team1, &ui->FlagImg1}, std::pair{team2, &ui->FlagImg2}}) {
        GameObject* flag = widgets::Place(Child(panel, "Flag", Rect::UI), {0, 0.5f}, {4, 0}, {18, 18});
        auto* picture = flag->AddComponent<ui::Image>();
        picture->SetSprite(flagSprite);
        *image = picture;
    }
    ui->Team1ScoreText = Label(team1, "Score", Rect::UI);
    ui->Team2ScoreText = Label(team2, "Score", Rect::UI);
    for (ui::Text* label : {ui->Team1ScoreText.get(), ui->Team2ScoreText.get()}) {
        label->alignment = ui::TextAnchor::MiddleCenter;
        label->raycastTarget = false;
        // Right of the flag.
        auto* rect = ui::RectTransform::Of(Stretch(label->gameObject()));
        // The flag starts 4 from the left and is 18 wide, so it ends at 22. The label starts
        // there, which leaves 58 of the panel's 80 for the score.
        rect->SetOffsetMin({22, 0});
    }
    // Needs both score labels to be assigned already, so it stays below the code that makes them.
    ui->SetScores(0, 0);
    content->SetActive(false);
}

// Builds the display first because the mode takes its Content as well: the display and the race
// hold the same object.
void BuildGunRace(const maps::MapLevel& level, GameObject* hud) {
    using Vantor::GameModes::GunRace::kx_GunRaceUI;
    GameObject* display = Layer(hud, "Gun Race Score");
    auto* ui = display->AddComponent<kx_GunRaceUI>();
    GameObject* content = Layer(display, "Content");
    ui->Content = content;
    // Left of the round timer, clear of the kill feed.
    ui->ScoreText = TopPanel(content, "Leader", {-200, -6}, {220, 30})->AddComponent<ui::Text>();
    ui->ScoreText->raycastTarget = false;
    content->SetActive(false);

    GameObject* root = GameObject::Create("Gun Race");
    root->SetActive(false);
    auto* race = root->AddComponent<Vantor::kx_GunRace>();
    race->Content = content;
    const Vantor::kx_GameData* data = Vantor::kx_GameData::Instance();
    // A level without the section still gets the mode, with an empty weapon order.
    if (level.gunRace)
        for (const std::string& name : level.gunRace->ladder) {
            // Without game data each name becomes -1 and is logged and skipped like an unknown
            // one. Order and duplicates are kept and gaps close up: if the second of four names is
            // unknown, the list holds the ids of the first, third and fourth.
            const int id = data ? data->GetWeaponID(name) : -1;
            if (id < 0) {
                Debug::LogError("Gun race: the ladder's weapon '" + name + "' is not in the catalogue; left out");
                continue;
            }
            race->GunOrderList.push_back(id);
        }
    // The race wakes with its order list complete; activating it before the loop would let it
    // start on an empty list.
    root->SetActive(true);
}

}  // namespace content::modes
