// The HUD of an offline match, the settings screen and the end-of-match screen
// laid out only where something changed end with the same rectangles as a
// rebuild of every canvas at once, over a few screen sizes and after texts
// change.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "accounts/lobby/zt_OfflineModeManager.h"
#include "content/Scenes.h"
#include "content/settings/SettingsScreen.h"
#include "foundation/config/kx_GameData.h"
#include "match/flow/kx_GameManager.h"
#include "platform/app/Application.h"
#include "platform/app/Display.h"
#include "platform/core/Engine.h"
#include "platform/core/Templates.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIService.h"

using namespace Vantor;
using namespace engine;

namespace {

// Plays an offline match with no window, adds the settings screen on a second canvas and shows the
// end screen, then compares two sets of rectangles at each of four screen sizes: those that
// ordinary ticks leave and those after a forced rebuild. Both sets are read from the live canvases
// and keyed by object path, so a rectangle is matched with itself by name and place in the
// hierarchy. A mismatch is reported per path without stopping the test, so one run shows all the
// rectangles that differ.
std::string PathOf(const GameObject* go) {
    std::string path = go->name();
    for (const Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

// Searches depth first, the root itself included, and returns the first match or null. It does not
// look at whether an object is active, so it can find the end screen before it is shown.
GameObject* FindDeep(GameObject* root, const std::string& name) {
    if (root->name() == name) return root;
    for (int i = 0; i < root->transform()->childCount(); ++i)
        if (GameObject* found = FindDeep(root->transform()->GetChild(i)->gameObject(), name)) return found;
    return nullptr;
}

// Nested canvases are left out because the walk in Rects reaches them through their root; listing
// them too would record their rectangles twice.
std::vector<ui::Canvas*> RootCanvases() {
    std::vector<ui::Canvas*> out;
    for (ui::Canvas* c : ui::UIService::Get().canvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    return out;
}

// Every active rectangle under the root canvases, by path (and index, for twins).
std::map<std::string, Rect> Rects() {
    std::map<std::string, Rect> out;
    // A std::function, because the lambda has to call itself. An inactive object ends the walk
    // there, children included, while an active one without a RectTransform only gets no entry and
    // its children are still visited.
    std::function<void(GameObject*)> visit = [&](GameObject* go) {
        if (!go->activeInHierarchy()) return;
        if (auto* rt = go->GetComponent<ui::RectTransform>()) {
            // The second object with the path A/B becomes A/B+ and the third A/B++, so twins are
            // paired by the order of the walk, which has to be the same in both snapshots.
            std::string key = PathOf(go);
            while (out.count(key)) key += "+";
            out[key] = rt->WorldRect();
        }
        for (int i = 0; i < go->transform()->childCount(); ++i) visit(go->transform()->GetChild(i)->gameObject());
    };
    for (ui::Canvas* c : RootCanvases()) visit(c->gameObject());
    return out;
}

// What the canvases were before: every one laid out whole.
std::map<std::string, Rect> RectsAfterAFullRebuild() {
    // The second pass lets a rectangle that depends on a size settled late in the first pass take
    // up the final value.
    for (int pass = 0; pass < 2; ++pass)
        for (ui::Canvas* c : RootCanvases()) ui::LayoutRebuilder::ForceRebuildLayoutImmediate(c->rectTransform());
    return Rects();
}

// Walks only the first map. A path found only in the full rebuild shows up through the size check,
// which fails the test but does not add to the returned count.
int Differences(const std::map<std::string, Rect>& dirty, const std::map<std::string, Rect>& full) {
    int differing = 0;
    EXPECT_EQ(dirty.size(), full.size());
    for (const auto& [path, r] : dirty) {
        auto it = full.find(path);
        if (it == full.end()) {
            ADD_FAILURE() << "missing after the full rebuild: " << path;
            ++differing;
            continue;
        }
        const Rect& o = it->second;
        // One number per rectangle, the largest of the four deviations: x off by 0.0005 passes as
        // float rounding, a width of 200 against 200.01 is reported.
        const float d = std::max({std::fabs(r.x - o.x), std::fabs(r.y - o.y), std::fabs(r.width - o.width),
                                  std::fabs(r.height - o.height)});
        if (d > 1e-3f) {
            ADD_FAILURE() << path << ": (" << r.x << ", " << r.y << ", " << r.width << " x " << r.height
                          << ") against (" << o.x << ", " << o.y << ", " << o.width << " x " << o.height << ")";
            ++differing;
        }
    }
    return differing;
}

class LayoutRects : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id gives each test process a directory of its own, so runs side by side do
        // not share preferences or delete each other's files.
        profile = std::filesystem::temp_directory_path() / ("vantor-layout-rects-" + std::to_string(::getpid()));
        std::filesystem::create_directories(profile);
        Application::SetProfileDirectory(profile.string());
        PlayerPrefs::SetDirectory(profile.string());
        // The room info is static and outlives the fixture, so it is reset both here and in
        // TearDown to keep one test's match out of the next.
        zt_OfflineModeManager::OfflineModeRoomInfo::Reset();
        content::RegisterScenes();
        kx_GameData::RuntimeInitialize();
        Screen::SetResolution(1280, 720, true);
    }
    void TearDown() override {
        zt_OfflineModeManager::OfflineModeRoomInfo::Reset();
        std::filesystem::remove_all(profile);
    }
    void Run(int frames) {
        for (int f = 0; f < frames; ++f) client.Tick(1.0f / 60.0f);
    }

    Engine client{EngineOptions{5, "", false}};
    std::filesystem::path profile;
};

TEST_F(LayoutRects, HudSettingsAndEndScreenMatchAFullRebuild) {
    std::string error;
    const auto scene = zt_OfflineModeManager::PrepareOfflineMatch(GameMode::TDM, 60, error);
    ASSERT_TRUE(scene) << error;
    ASSERT_TRUE(SceneManager::LoadScene(*scene));
    Run(240);
    ASSERT_TRUE(kx_GameManager::Instance() && kx_GameManager::Instance()->LocalPlayer) << "the match plays";

    // The settings screen on a canvas of its own; the end screen shown in the HUD.
    GameObject* settingsCanvas = ui::CreateUIObject("Settings Canvas");
    settingsCanvas->AddComponent<ui::Canvas>()->sortingOrder = 20;
    content::settings::RegisterTemplates();
    GameObject* settings =
        Templates::Instantiate(content::settings::kSettingsScreen, settingsCanvas->transform(), false);
    ASSERT_NE(settings, nullptr);
    GameObject* endScreen = nullptr;
    for (ui::Canvas* c : RootCanvases())
        if (!endScreen) endScreen = FindDeep(c->gameObject(), "End Screen");
    ASSERT_NE(endScreen, nullptr);
    // Rects skips inactive objects, so the end screen has to be active for its rectangles to be
    // compared at all.
    endScreen->SetActive(true);
    Run(2);
    // Nothing draws in a headless run, so no graphic has built its mesh.
    int meshes = 0;
    // Adds one for each graphic whose vertices are no longer dirty, hidden graphics included, so a
    // single built mesh fails the check.
    for (auto* g : FindObjectsOfType<ui::Graphic>(true)) meshes += g->verticesDirty() ? 0 : 1;
    EXPECT_EQ(meshes, 0);

    const std::vector<std::pair<int, int>> sizes = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        Screen::SetResolution(w, h, true);
        Run(2);
        // Kept in a variable before the rebuild, which writes its results into the same
        // RectTransforms that this snapshot reads.
        const auto dirty = Rects();
        // Two nearly empty maps would also agree, so this makes sure the screens are really there.
        EXPECT_GT(dirty.size(), 100u);
        EXPECT_EQ(Differences(dirty, RectsAfterAFullRebuild()), 0) << "after the screen size changed";

        // New contents: the first shown text of the settings screen and of the HUD (the end
        // screen's texts wait for the match's end) gets longer.
        for (GameObject* root : {settings, endScreen->transform()->parent()->gameObject()}) {
            ui::Text* text = nullptr;
            for (ui::Text* t : root->GetComponentsInChildren<ui::Text>())
                if (!text) text = t;
            ASSERT_NE(text, nullptr) << root->name();
            // Nothing here puts the old text back, so a text that nobody else sets grows by the
            // same phrase at each size and carries it four times by the last.
            text->SetText(text->text() + " and a good deal more text than before");
        }
        Run(2);
        EXPECT_EQ(Differences(Rects(), RectsAfterAFullRebuild()), 0) << "after texts changed";
    }
}

}  // namespace
