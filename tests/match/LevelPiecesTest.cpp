// Small match pieces other parts lean on: the ladder's points and reuse
// delay and the context prompt.

#include <gtest/gtest.h>

#include "foundation/events/kx_EventHandler.h"
#include "match/hud/kx_InputInteractionIndicator.h"
#include "match/level/kx_Ladder.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace Vantor;

namespace {

class LevelPieces : public ::testing::Test {
protected:
    engine::Engine engine{engine::EngineOptions{1, "", false}};
};

TEST_F(LevelPieces, ALadderNamesItsTriggersAndWaitsBeforeItCanBeTakenAgain) {
    engine::GameObject* go = engine::GameObject::Create("Ladder");
    go->SetActive(false);
    auto* ladder = go->AddComponent<kx_Ladder>();
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* p = engine::GameObject::Create("Point");
        p->transform()->SetParent(go->transform());
        p->transform()->SetPosition({0, 3.0f * i, 0});
        ladder->Points.emplace_back(p->transform());
    }
    engine::GameObject* top = engine::GameObject::Create("Top");
    top->transform()->SetParent(go->transform());
    ladder->TopCollider = top->AddComponent<engine::BoxCollider>();
    engine::GameObject* bottom = engine::GameObject::Create("Bottom");
    bottom->transform()->SetParent(go->transform());
    ladder->BottomCollider = bottom->AddComponent<engine::BoxCollider>();
    go->SetActive(true);
    EXPECT_EQ(top->name(), "TopTrigger");
    EXPECT_EQ(bottom->name(), "BottomTrigger");

    EXPECT_TRUE(ladder->CanUse()) << "never used: free from the start of the match";
    ladder->ToMiddle();
    EXPECT_EQ(ladder->GetCurrent(), (engine::Vector3{0, 3, 0}));
    EXPECT_TRUE(ladder->HasPending);
    ladder->SetToTop();
    EXPECT_EQ(ladder->GetCurrent(), (engine::Vector3{0, 6, 0}));
    EXPECT_FALSE(ladder->CanUse());
    for (int i = 0; i < 70; ++i) engine.Tick(0.02f);
    EXPECT_FALSE(ladder->CanUse()) << "1.4 s";
    for (int i = 0; i < 6; ++i) engine.Tick(0.02f);
    EXPECT_TRUE(ladder->CanUse()) << "past 1.5 s";
    ladder->JumpOut();
    EXPECT_FALSE(ladder->CanUse());
}

TEST_F(LevelPieces, ThePromptShowsUpperCaseAndHidesOnlyItsOwnDescription) {
    // Nothing in the scene: the class-level calls do nothing.
    kx_InputInteractionIndicator::ShowIndication("Space", "Jump off the ladder");
    kx_InputInteractionIndicator::SetActive(false);

    engine::GameObject* hud = engine::ui::CreateUIObject("Prompt");
    auto* prompt = hud->AddComponent<kx_InputInteractionIndicator>();
    prompt->content = engine::ui::CreateUIObject("Content", hud);
    prompt->inputNameText = engine::ui::CreateUIObject("Input", hud)->AddComponent<engine::ui::Text>();
    prompt->descriptionText = engine::ui::CreateUIObject("Description", hud)->AddComponent<engine::ui::Text>();
    prompt->content->SetActive(false);
    int clicks = 0;
    kx_InputInteractionIndicator::ShowIndication("Space", "Jump off the ladder", [&] { ++clicks; });
    EXPECT_TRUE(prompt->isShown());
    EXPECT_EQ(prompt->inputNameText->text(), "SPACE");
    EXPECT_EQ(prompt->descriptionText->text(), "JUMP OFF THE LADDER");
    prompt->OnClick();
    EXPECT_EQ(clicks, 1);
    kx_InputInteractionIndicator::SetActiveIfSame(false, "Open the door");
    EXPECT_TRUE(prompt->isShown());
    kx_InputInteractionIndicator::SetActiveIfSame(false, "jump off the LADDER");
    EXPECT_FALSE(prompt->isShown());
    kx_InputInteractionIndicator::SetActive(true);
    kx_EventHandler::DispatchPlayerLocalDeathEvent();
    EXPECT_FALSE(prompt->isShown());
}

}  // namespace
