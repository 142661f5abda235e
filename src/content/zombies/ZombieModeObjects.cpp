#include "content/zombies/ZombieModeObjects.h"

#include "content/ui/Widgets.h"
#include "modes/zombies/kx_ZombieWaveSurvival.h"
#include "modes/zombies/kx_ZombieWaveSurvivalUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkView.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace content::zombies {

namespace {

using widgets::Child;
using widgets::Label;

ui::Text* TopLabel(GameObject* parent, const char* name, Vector2 position, Vector2 size, int fontSize) {
    ui::Text* text = Label(parent, name);
    auto* rect = ui::RectTransform::Of(text->gameObject());
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    text->alignment = ui::TextAnchor::MiddleCenter;
    text->fontSize = fontSize;
    return text;
}

Vantor::kx_ZombieWaveSurvivalUI* BuildUI(GameObject* hud) {
    GameObject* root = Child(hud, "Zombie Waves");
    auto* ui = root->AddComponent<Vantor::kx_ZombieWaveSurvivalUI>();
    GameObject* content = Child(root, "Content");
    ui->Content = content;
    ui->waveText = TopLabel(content, "Wave", {0, -8}, {200, 24}, 20);
    ui->remainingText = TopLabel(content, "Remaining", {0, -34}, {240, 18}, 14);
    ui->noticeText = TopLabel(content, "Notice", {0, -140}, {420, 30}, 24);
    GameObject* preparation = Child(content, "Preparation");
    ui->preparationUI = preparation;
    ui->countdownText = TopLabel(preparation, "Countdown", {0, -60}, {120, 40}, 32);
    preparation->SetActive(false);
    ui->teamListText = Label(content, "Team List");
    GameObject* waiting = Child(content, "Waiting For Wave");
    Label(waiting, "Text")->SetText("WAITING FOR THE NEXT WAVE");
    waiting->SetActive(false);
    ui->waitingForRoundUI = waiting;
    GameObject* finish = Child(content, "Game Finish");
    ui->gameFinishText = TopLabel(finish, "Text", {0, -260}, {520, 80}, 40);
    finish->SetActive(false);
    ui->gameFinishUI = finish;
    content->SetActive(false);
    return ui;
}

}  // namespace

void BuildZombieMode(GameObject* hud) {
    Vantor::kx_ZombieWaveSurvivalUI* ui = BuildUI(hud);
    GameObject* object = GameObject::Create("Zombie Wave Survival");
    object->SetActive(false);
    object->AddComponent<net::NetworkView>()->SetViewId(kZombieModeViewId);
    object->AddComponent<AudioSource>();
    auto* mode = object->AddComponent<Vantor::kx_ZombieWaveSurvival>();
    mode->UI = ui;
    mode->ModeContent = Child(object, "Mode Content");
    GameObject* spectator = Child(object, "Spectator Camera");
    spectator->SetActive(false);
    mode->SpectatorCamera = spectator;
    object->SetActive(true);
}

}  // namespace content::zombies
