// The HUD of an offline match on Depot: once the local player plays, no pause
// menu or scoreboard covers the view until the pause button asks for it; every
// image has a designed size or a sprite; the touch controls stay on screen and
// clear of each other on a small and on a wide phone screen; the match buttons
// and the leave dialog take real taps.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "accounts/lobby/zt_OfflineModeManager.h"
#include "content/Scenes.h"
#include "foundation/config/kx_GameData.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/crosshair/kx_Crosshair.h"
#include "match/hud/kx_PauseMenuBase.h"
#include "match/hud/scoreboard/kx_PlayerScoreboard.h"
#include "platform/app/Application.h"
#include "platform/app/Display.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITestDriver.h"
#include "player/input/layout/kx_ModifiableLayout.h"
#include "support/OfflineMatchFixture.h"

using namespace Vantor;
using namespace engine;

namespace {

std::string PathOf(const GameObject* go) {
    std::string path = go->name();
    for (const Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

class MatchHudStart : public vantor_test::OfflineMatchFixture {
protected:
    MatchHudStart() : OfflineMatchFixture(3) {}
    void SetUp() override {
        OfflineMatchFixture::SetUp();
        Screen::SetResolution(1280, 720, true);
    }
    // Whether any part of the scoreboard (its window, a team table) is on screen.
    static bool ScoreboardShown() {
        for (auto* board : FindObjectsOfType<kx_PlayerScoreboard>(true))
            if (board->gameObject()->activeInHierarchy()) return true;
        return false;
    }

    void StartMatch() { ASSERT_TRUE(StartOfflineMatch(GameMode::TDM, 60)); }
    static bool Playing() {
        const kx_GameManager* manager = kx_GameManager::Instance();
        return manager && manager->LocalPlayer;
    }

    ui::UITestDriver driver{client, 1.0f / 60.0f};
};

TEST_F(MatchHudStart, NoPauseMenuOrScoreboardDuringPlayUntilPaused) {
    StartMatch();
    // Through the start: the countdown, the spawn, play, deaths and respawns.
    for (int second = 0; second < 40; ++second) {
        Run(1);
        if (!Playing()) continue;
        EXPECT_FALSE(kx_PauseMenuBase::IsMenuOpen()) << "at " << second + 1 << " s";
        EXPECT_EQ(driver.Find("Pause Menu/Content"), nullptr) << "at " << second + 1 << " s";
        EXPECT_FALSE(ScoreboardShown()) << "at " << second + 1 << " s";
    }
    ASSERT_TRUE(Playing()) << "the local player plays";

    ASSERT_TRUE(driver.Tap("Pause"));
    Run(0.2f);
    EXPECT_TRUE(kx_PauseMenuBase::IsMenuOpen());
    EXPECT_NE(driver.Find("Pause Menu/Content"), nullptr);
    EXPECT_TRUE(ScoreboardShown()) << "the menu opens on the scoreboard";
}

// The untouched rectangle of a UI object: 100 x 100 around its parent's centre.
bool DefaultRect(const ui::RectTransform* rect) {
    return rect && rect->sizeDelta() == Vector2(100, 100) && rect->anchorMin() == rect->anchorMax();
}


TEST_F(MatchHudStart, EveryImageHasADesignedSizeOrASprite) {
    StartMatch();
    Run(4);
    ASSERT_TRUE(Playing());
    // Shown or not yet: a panel shown later must look designed too. Images that are
    // not drawn (no alpha) do not count.
    std::vector<std::string> undesigned;
    for (auto* image : FindObjectsOfType<ui::Image>(true))
        if (!image->sprite() && image->color().a > 0 && DefaultRect(image->rectTransform()))
            undesigned.push_back(PathOf(image->gameObject()));
    for (auto* raw : FindObjectsOfType<ui::RawImage>(true))
        if (raw->color().a > 0 && DefaultRect(raw->rectTransform())) undesigned.push_back(PathOf(raw->gameObject()));
    EXPECT_TRUE(undesigned.empty()) << [&] {
        std::string list;
        for (const auto& path : undesigned) list += "\n  " + path;
        return "images at the default 100 x 100 with no sprite:" + list;
    }();
}

TEST_F(MatchHudStart, CrosshairLinesSpreadWhenFiringAndHitStrokesShowOnlyOnAHit) {
    StartMatch();
    Run(4);
    ASSERT_TRUE(Playing());
    auto* crosshair = dynamic_cast<kx_Crosshair*>(kx_CrosshairBase::Instance());
    ASSERT_TRUE(crosshair && crosshair->RootContent && crosshair->HitMarkerRoot);
    ui::Canvas::ForceUpdateCanvases();
    auto line = [&](const char* name) {
        Transform* t = crosshair->RootContent->transform()->Find(std::string("Generic/") + name);
        return t ? ui::RectTransform::Of(t->gameObject())->WorldRect() : Rect{};
    };
    const float screenCentre = static_cast<float>(Screen::width()) * 0.5f;
    const Rect top = line("Top"), left = line("Left");
    // Short lines a few pixels thick, off the centre on each side.
    EXPECT_LE(top.width, 4.0f);
    EXPECT_LE(top.height, 16.0f);
    EXPECT_LE(left.height, 4.0f);
    EXPECT_NEAR(top.center().x, screenCentre, 1.0f);
    const float gap = line("Top").center().y - line("Bottom").center().y;
    EXPECT_GT(gap, 20.0f);
    EXPECT_LT(gap, 80.0f);
    crosshair->OnFire();
    Run(1.0f / 60.0f);
    ui::Canvas::ForceUpdateCanvases();
    EXPECT_GT(line("Top").center().y - line("Bottom").center().y, gap + 10) << "firing spreads the lines";

    // The hit strokes: small, around the centre, clear until a hit.
    const Rect marks = ui::RectTransform::Of(crosshair->HitMarkerRoot->gameObject())->WorldRect();
    EXPECT_LE(marks.width, 20.0f);
    EXPECT_NEAR(marks.center().x, screenCentre, 1.0f);
    auto* hitAlpha = crosshair->HitMarkerRoot->GetComponent<ui::CanvasGroup>();
    ASSERT_NE(hitAlpha, nullptr);
    EXPECT_EQ(hitAlpha->alpha, 0.0f);
    crosshair->OnHit();
    Run(0.1f);
    EXPECT_GT(hitAlpha->alpha, 0.0f) << "a hit shows them";
    Run(2);
    EXPECT_LT(hitAlpha->alpha, 0.05f) << "and they fade out";
}

TEST_F(MatchHudStart, TouchControlsStayOnScreenAndApartOnPhoneScreens) {
    StartMatch();
    Run(4);
    ASSERT_TRUE(Playing());
    const struct {
        int width, height;
    } screens[] = {{1280, 720}, {2400, 1080}};
    for (const auto& screen : screens) {
        Screen::SetResolution(screen.width, screen.height, true);
        Run(0.1f);
        ui::Canvas::ForceUpdateCanvases();
        const float edge = 8.0f * static_cast<float>(screen.height) / 720.0f;
        std::vector<std::pair<std::string, Rect>> shown;
        for (auto* control : FindObjectsOfType<Addon::LayoutCustomizer::kx_ModifiableLayout>()) {
            GameObject* go = control->gameObject();
            // The invisible stick area lies under the other controls on purpose.
            if (go->name() == "Movement Area") continue;
            const Rect r = ui::RectTransform::Of(go)->WorldRect();
            shown.emplace_back(go->name(), r);
            EXPECT_TRUE(r.xMin() >= edge && r.yMin() >= edge && r.xMax() <= screen.width - edge &&
                        r.yMax() <= screen.height - edge)
                << go->name() << " leaves the " << screen.width << "x" << screen.height << " screen's edges";
            // Thumb-sized: at least about 7 mm on a 400-dpi phone of this height.
            EXPECT_GE(std::min(r.width, r.height), 0.045f * static_cast<float>(screen.height)) << go->name();
        }
        EXPECT_GE(shown.size(), 10u) << "the on-foot controls are shown";
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i].second.Overlaps(shown[j].second))
                    << shown[i].first << " and " << shown[j].first << " overlap at " << screen.width << "x" << screen.height;
    }
}

// The HUD's canvas takes no taps: its buttons work only where they have a canvas and a raycaster of
// their own. A real finger on "Leave" asks to confirm; "No" keeps the match, "Yes" leaves it.
TEST_F(MatchHudStart, TheMatchButtonsAndTheLeaveDialogTakeTaps) {
    StartMatch();
    Run(4);
    ASSERT_TRUE(Playing());
    GameObject* dialog = nullptr;
    for (auto* window : FindObjectsOfType<Runtime::UI::kx_ConfirmationWindow>(true))
        if (window->gameObject()->name() == "Leave Confirmation") dialog = window->gameObject();
    ASSERT_NE(dialog, nullptr);
    ASSERT_FALSE(dialog->activeInHierarchy());

    ASSERT_TRUE(driver.Tap("Match Buttons/Leave"));
    Run(0.2f);
    ASSERT_TRUE(dialog->activeInHierarchy()) << "a tap on Leave asks to confirm";
    ASSERT_TRUE(driver.Tap("Leave Confirmation/No"));
    Run(0.2f);
    EXPECT_FALSE(dialog->activeInHierarchy());
    EXPECT_TRUE(Playing()) << "No keeps the match";

    ASSERT_TRUE(driver.Tap("Match Buttons/Leave"));
    Run(0.2f);
    ASSERT_TRUE(dialog->activeInHierarchy());
    ASSERT_TRUE(driver.Tap("Leave Confirmation/Yes"));
    Run(3);
    EXPECT_FALSE(Playing()) << "Yes leaves the match";
}

}  // namespace
