// The camera-view option of the settings screen: the player's choice of view
// for the whole run.

#include <gtest/gtest.h>

#include "foundation/types/PlayerViewMode.h"
#include "match/hud/kx_CameraViewUISetting.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace Vantor;

namespace {

TEST(CameraViewOption, TheChoiceIsKeptForTheRun) {
    using ThirdPerson::kx_CameraViewUISetting;
    using ThirdPerson::MPlayerViewMode;
    EXPECT_EQ(kx_CameraViewUISetting::SelectedViewMode, MPlayerViewMode::None);
    engine::Engine client{engine::EngineOptions{1, "", false}};
    auto* option = engine::GameObject::Create("View Option")->AddComponent<kx_CameraViewUISetting>();
    option->OnChange(1);
    EXPECT_EQ(kx_CameraViewUISetting::SelectedViewMode, MPlayerViewMode::ThirdPerson);
    option->OnChange(7);  // not a view: the choice stays
    EXPECT_EQ(kx_CameraViewUISetting::SelectedViewMode, MPlayerViewMode::ThirdPerson);
    option->OnChange(0);
    EXPECT_EQ(kx_CameraViewUISetting::SelectedViewMode, MPlayerViewMode::FirstPerson);
    kx_CameraViewUISetting::SelectedViewMode = MPlayerViewMode::None;
}

}  // namespace
