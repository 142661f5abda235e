/*
 * Assembles the mode side of a map scene: one shared HUD canvas, a score layer on it for each
 * mode, and the mode objects themselves. BuildModeObjects is the entry point and makes the canvas
 * before the displays, which need it as their parent, and the elimination display before the
 * elimination mode, which points to it. Displays start with their content hidden.
 * RegisterModeTemplates adds the templates needed at run time, and MapScenesPlay tells callers
 * which modes have objects here.
 */
#include "content/modes/ModeObjects.h"
#include "content/modes/FlagObjects.h"
#include "content/ui/Widgets.h"
#include "content/zombies/ZombieModeObjects.h"
#include "content/zombies/ZombieTemplates.h"

#include <string>
#include <utility>

#include "modes/deathmatch/kx_FreeForAll.h"
#include "modes/deathmatch/kx_FreeForAllUI.h"
#include "modes/deathmatch/kx_TeamDeathMatch.h"
#include "modes/deathmatch/kx_TeamDeathMatchUI.h"
#include "modes/elimination/kx_Elimination.h"
#include "modes/elimination/kx_EliminationUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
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


// The team scores sit either side of the round timer at the top centre.
constexpr float kScoreOffset = 84;
constexpr Vector2 kScoreSize{64, 26};
// The leader of a free for all or a gun race sits left of the timer, clear of the kill feed.
constexpr Vector2 kLeaderPosition{-190, -8};

// A team's score, its label filling the panel.
ui::Text* ScoreLabel(GameObject* panel) {
    ui::Text* label = Label(panel, "Score", Rect::UI);
    label->alignment = ui::TextAnchor::MiddleCenter;
    // The score is for reading only and must not catch pointer hits meant for controls beneath it.
    label->raycastTarget = false;
    Stretch(label->gameObject());
    return label;
}

// The component sits on the root layer, which stays active, and only Content is hidden. Switching
// off the root instead would switch off the component that has to bring the score back.
void BuildTeamDeathMatchUI(GameObject* hud) {
    GameObject* root = Layer(hud, "Team Death Match Score");
    auto* ui = root->AddComponent<Vantor::GameModes::TeamDeathMatch::kx_TeamDeathMatchUI>();
    GameObject* content = Layer(root, "Content");
    ui->Content = content;
    GameObject* team1 = TopPanel(content, "Team1", {-kScoreOffset, -8}, kScoreSize);
    GameObject* team2 = TopPanel(content, "Team2", {kScoreOffset, -8}, kScoreSize);
    // Filled in the teams' colours when the mode shows up.
    ui->Team1UI.emplace_back(widgets::Shape(team1, ui::BuiltinSprites::kRoundedRect, Color(1, 1, 1, 1)));
    ui->Team2UI.emplace_back(widgets::Shape(team2, ui::BuiltinSprites::kRoundedRect, Color(1, 1, 1, 1)));
    ui->Team1ScoreText = ScoreLabel(team1);
    ui->Team2ScoreText = ScoreLabel(team2);
    // Writes the first text into the labels, so both must be assigned before this call.
    ui->SetScores(0, 0);
    content->SetActive(false);
}

// A single line for the leader instead of two team panels. It gets no text here, so it stays blank
// until the component writes one.
void BuildFreeForAllUI(GameObject* hud) {
    GameObject* root = Layer(hud, "Free For All Score");
    auto* ui = root->AddComponent<Vantor::GameModes::FreeForAll::kx_FreeForAllUI>();
    GameObject* content = Layer(root, "Content");
    ui->Content = content;
    ui->ScoreText = TopPanel(content, "Leader", kLeaderPosition, {200, 26})->AddComponent<ui::Text>();
    ui->ScoreText->raycastTarget = false;
    content->SetActive(false);
}

// Returns the component because the elimination mode needs a pointer to it. Unlike the other
// displays it has no single Content: the waiting notice, the round state and the score are
// separate parts, so they can be shown independently.
Vantor::kx_EliminationUI* BuildEliminationUI(GameObject* hud) {
    GameObject* root = Layer(hud, "Elimination");
    auto* ui = root->AddComponent<Vantor::kx_EliminationUI>();
    GameObject* waiting = Layer(root, "Waiting For Round");
    ui::Text* waitingText = Label(TopPanel(waiting, "Text", {0, -384}, {520, 30}), "Label", Rect::UI);
    Stretch(waitingText->gameObject());
    waitingText->alignment = ui::TextAnchor::MiddleCenter;
    waitingText->SetText("WAITING FOR THE NEXT ROUND");
    // Only the waiting notice is switched off here; the round state and the score layer are left
    // active for the component to handle.
    waiting->SetActive(false);
    ui->WaitingForRoundUI = waiting;
    ui->RoundStateText = Label(TopPanel(root, "Round State", {0, -226}, {420, 30}), "Label", Rect::UI);
    Stretch(ui->RoundStateText->gameObject());
    ui->RoundStateText->alignment = ui::TextAnchor::MiddleCenter;
    GameObject* score = Layer(root, "Score");
    ui->ScoreUI = score;
    ui->Team1ScoreText = ScoreLabel(TopPanel(score, "Team1 Score", {-kScoreOffset, -8}, kScoreSize));
    ui->Team2ScoreText = ScoreLabel(TopPanel(score, "Team2 Score", {kScoreOffset, -8}, kScoreSize));
    // The living players' icons, in a row outside each team's score.
    for (auto [team, side] : {std::pair{&ui->Team1Panel, -1.0f}, std::pair{&ui->Team2Panel, 1.0f}}) {
        GameObject* panel = TopPanel(score, side < 0 ? "Team1 Players" : "Team2 Players",
                                     {side * (kScoreOffset + 112), -10}, {160, 22});
        auto* row = panel->AddComponent<ui::HorizontalLayoutGroup>();
        row->spacing = 4;
        // The layout only places the icons and leaves their size to the template. At 20 wide with
        // gaps of 4, six icons take 140 of the row's 160, and a seventh would bring it to 164.
        row->childControlWidth = row->childControlHeight = false;
        row->childForceExpandWidth = row->childForceExpandHeight = false;
        // Icons gather at the edge next to the score, so a row with few players does not drift
        // away from its team's number.
        row->childAlignment = side < 0 ? ui::TextAnchor::MiddleRight : ui::TextAnchor::MiddleLeft;
        *team = panel->transform();
    }
    return ui;
}

}  // namespace

// The icon template's name belongs to the elimination UI, which asks for it by that name;
// registration has to come before the first icon is made.
void RegisterModeTemplates() {
    Templates::Register(Vantor::kx_EliminationUI::kPlayerIconTemplate,
                        [](GameObject& root) {
                            root.AddComponent<ui::Image>()->raycastTarget = false;
                            // Must fit the 22 high player row, which does not resize its children.
                            ui::RectTransform::Of(&root)->SetSizeDelta({20, 20});
                        });
    content::zombies::RegisterTemplates();
}

// Has to be kept in step with BuildModeObjects: a mode added there is not offered until it is
// listed here, and one removed there must go from this list too.
bool MapScenesPlay(Vantor::GameMode mode) {
    return mode == Vantor::GameMode::TDM || mode == Vantor::GameMode::FFA || mode == Vantor::GameMode::ELIM ||
           mode == Vantor::GameMode::CTF || mode == Vantor::GameMode::GR || mode == Vantor::GameMode::ZM;
}

// Call once per scene being built, since each call makes a full new set of objects.
void BuildModeObjects(const content::maps::MapLevel& level) {
    GameObject* hud = GameObject::Create("Mode HUD");
    hud->AddComponent<ui::Canvas>();
    widgets::ScaleAsTheHud(hud);
    BuildTeamDeathMatchUI(hud);
    BuildFreeForAllUI(hud);
    BuildCaptureTheFlagUI(hud);
    Vantor::kx_EliminationUI* eliminationUI = BuildEliminationUI(hud);

    // These two modes have no fields to fill here, so they can be created active, unlike
    // elimination below.
    GameObject::Create("Team Death Match")->AddComponent<Vantor::kx_TeamDeathMatch>();
    GameObject::Create("Free For All")->AddComponent<Vantor::kx_FreeForAll>();
    BuildCaptureTheFlag(level);
    BuildGunRace(level, hud);

    GameObject* elimination = GameObject::Create("Elimination");
    // Kept inactive until the audio source, display, content and camera are in place, so the mode
    // finds them all when it wakes.
    elimination->SetActive(false);
    elimination->AddComponent<AudioSource>();
    auto* mode = elimination->AddComponent<Vantor::kx_Elimination>();
    mode->UI = eliminationUI;
    mode->ModeContent = Child(elimination, "Mode Content");
    GameObject* spectator = Child(elimination, "Spectator Camera");
    // The camera has its own switch, so activating the elimination object at the end does not turn
    // it on.
    spectator->SetActive(false);
    mode->SpectatorCamera = spectator;
    elimination->SetActive(true);

    content::zombies::BuildZombieMode(hud);
}

}  // namespace content::modes
