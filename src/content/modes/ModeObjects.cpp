#include "content/modes/ModeObjects.h"
#include "content/modes/FlagObjects.h"
#include "content/ui/Widgets.h"
#include "content/zombies/ZombieModeObjects.h"
#include "content/zombies/ZombieTemplates.h"

#include <string>

#include "modes/deathmatch/kx_FreeForAll.h"
#include "modes/deathmatch/kx_FreeForAllUI.h"
#include "modes/deathmatch/kx_TeamDeathMatch.h"
#include "modes/deathmatch/kx_TeamDeathMatchUI.h"
#include "modes/elimination/kx_Elimination.h"
#include "modes/elimination/kx_EliminationUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace content::modes {

namespace {

using widgets::Child;
using widgets::Label;


// A rectangle hanging from the top centre of its parent.
GameObject* TopPanel(GameObject* parent, const std::string& name, Vector2 position, Vector2 size) {
    GameObject* object = Child(parent, name);
    auto* rect = ui::RectTransform::Of(object);
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return object;
}

void BuildTeamDeathMatchUI(GameObject* hud) {
    GameObject* root = Child(hud, "Team Death Match Score");
    auto* ui = root->AddComponent<Vantor::GameModes::TeamDeathMatch::kx_TeamDeathMatchUI>();
    GameObject* content = Child(root, "Content");
    ui->Content = content;
    GameObject* team1 = TopPanel(content, "Team1", {-26, -6}, {48, 18});
    GameObject* team2 = TopPanel(content, "Team2", {26, -6}, {48, 18});
    ui->Team1UI.emplace_back(team1->AddComponent<ui::Image>());
    ui->Team2UI.emplace_back(team2->AddComponent<ui::Image>());
    ui->Team1ScoreText = Label(team1, "Score");
    ui->Team2ScoreText = Label(team2, "Score");
    for (ui::Text* label : {ui->Team1ScoreText.get(), ui->Team2ScoreText.get()}) {
        label->alignment = ui::TextAnchor::MiddleCenter;
        auto* rect = ui::RectTransform::Of(label->gameObject());
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
    }
    ui->SetScores(0, 0);
    content->SetActive(false);
}

void BuildFreeForAllUI(GameObject* hud) {
    GameObject* root = Child(hud, "Free For All Score");
    auto* ui = root->AddComponent<Vantor::GameModes::FreeForAll::kx_FreeForAllUI>();
    GameObject* content = Child(root, "Content");
    ui->Content = content;
    ui->ScoreText = TopPanel(content, "Leader", {0, -6}, {200, 18})->AddComponent<ui::Text>();
    content->SetActive(false);
}

Vantor::kx_EliminationUI* BuildEliminationUI(GameObject* hud) {
    GameObject* root = Child(hud, "Elimination");
    auto* ui = root->AddComponent<Vantor::kx_EliminationUI>();
    GameObject* waiting = Child(root, "Waiting For Round");
    Label(waiting, "Text")->SetText("WAITING FOR THE NEXT ROUND");
    waiting->SetActive(false);
    ui->WaitingForRoundUI = waiting;
    ui->RoundStateText = Label(root, "Round State");
    GameObject* score = Child(root, "Score");
    ui->ScoreUI = score;
    ui->Team1ScoreText = Label(score, "Team1 Score");
    ui->Team2ScoreText = Label(score, "Team2 Score");
    ui->Team1Panel = Child(score, "Team1 Players")->transform();
    ui->Team2Panel = Child(score, "Team2 Players")->transform();
    return ui;
}

}  // namespace

void RegisterModeTemplates() {
    Templates::Register(Vantor::kx_EliminationUI::kPlayerIconTemplate,
                        [](GameObject& root) { root.AddComponent<ui::Image>(); });
    content::zombies::RegisterTemplates();
}

bool MapScenesPlay(Vantor::GameMode mode) {
    return mode == Vantor::GameMode::TDM || mode == Vantor::GameMode::FFA || mode == Vantor::GameMode::ELIM ||
           mode == Vantor::GameMode::CTF || mode == Vantor::GameMode::GR || mode == Vantor::GameMode::ZM;
}

void BuildModeObjects(const content::maps::MapLevel& level) {
    GameObject* hud = GameObject::Create("Mode HUD");
    hud->AddComponent<ui::Canvas>();
    BuildTeamDeathMatchUI(hud);
    BuildFreeForAllUI(hud);
    BuildCaptureTheFlagUI(hud);
    Vantor::kx_EliminationUI* eliminationUI = BuildEliminationUI(hud);

    GameObject::Create("Team Death Match")->AddComponent<Vantor::kx_TeamDeathMatch>();
    GameObject::Create("Free For All")->AddComponent<Vantor::kx_FreeForAll>();
    BuildCaptureTheFlag(level);
    BuildGunRace(level, hud);

    GameObject* elimination = GameObject::Create("Elimination");
    elimination->SetActive(false);
    elimination->AddComponent<AudioSource>();
    auto* mode = elimination->AddComponent<Vantor::kx_Elimination>();
    mode->UI = eliminationUI;
    mode->ModeContent = Child(elimination, "Mode Content");
    GameObject* spectator = Child(elimination, "Spectator Camera");
    spectator->SetActive(false);
    mode->SpectatorCamera = spectator;
    elimination->SetActive(true);

    content::zombies::BuildZombieMode(hud);
}

}  // namespace content::modes
