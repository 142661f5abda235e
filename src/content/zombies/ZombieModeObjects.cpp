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

using widgets::Rect;
using widgets::Layer;

ui::Text* PlacedLabel(GameObject* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size, int fontSize,
                      ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter) {
    ui::Text* text = Label(parent, name, Rect::UI, "");
    auto* rect = ui::RectTransform::Of(text->gameObject());
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    text->alignment = alignment;
    text->fontSize = fontSize;
    text->raycastTarget = false;
    return text;
}

ui::Text* TopLabel(GameObject* parent, const char* name, Vector2 position, Vector2 size, int fontSize) {
    return PlacedLabel(parent, name, {0.5f, 1}, position, size, fontSize);
}

Vantor::kx_ZombieWaveSurvivalUI* BuildUI(GameObject* hud) {
    // Every level is a screen-sized UI rectangle: a plain object between the canvas and a label would
    // give the label an empty parent rectangle and put it off the screen.
    GameObject* root = Layer(hud, "Zombie Waves");
    auto* ui = root->AddComponent<Vantor::kx_ZombieWaveSurvivalUI>();
    GameObject* content = Layer(root, "Content");
    ui->Content = content;
    // The wave sits in the round timer's place (the mode switches the timer off).
    ui->waveText = TopLabel(content, "Wave", {0, -8}, {200, 24}, 18);
    // Below the compass; the rest below the match's information, which the match start shows.
    ui->remainingText = TopLabel(content, "Remaining", {0, -108}, {260, 20}, 15);
    ui->noticeText = TopLabel(content, "Notice", {0, -226}, {420, 30}, 24);
    GameObject* preparation = Layer(content, "Preparation");
    ui->preparationUI = preparation;
    ui->countdownText = TopLabel(preparation, "Countdown", {0, -262}, {120, 40}, 32);
    preparation->SetActive(false);
    // The living players, under the room's name and the chat buttons.
    ui->teamListText = PlacedLabel(content, "Team List", {0, 1}, {20, -172}, {220, 64}, 14, ui::TextAnchor::UpperLeft);
    GameObject* waiting = Layer(content, "Waiting For Wave");
    TopLabel(waiting, "Text", {0, -384}, {520, 30}, 22)->SetText("WAITING FOR THE NEXT WAVE");
    waiting->SetActive(false);
    ui->waitingForRoundUI = waiting;
    GameObject* finish = Layer(content, "Game Finish");
    ui->gameFinishText = TopLabel(finish, "Text", {0, -276}, {520, 90}, 40);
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
