// Name plates between the clients of one room: each copy's plate reads its
// owner's name, team mates' plates draw and enemies' do not.

#include "support/PlayerScenario.h"

#include "match/flow/kx_GameManager.h"
#include "match/hud/nameplates/kx_NamePlateDrawer.h"
#include "platform/gui/GUIService.h"
#include "platform/render/Camera.h"

using namespace Vantor;

namespace {

class NamePlateScenario : public playertest::PlayerScenario {
protected:
    // The labels client i's GUI drew in its last frame.
    std::vector<std::string> Labels(int i) {
        return Get<std::vector<std::string>>(i, [] {
            std::vector<std::string> out;
            for (const auto* c : engine::GUIService::Get().drawList().OfKind(engine::GUIDrawCommand::Kind::Label))
                out.push_back(c->plainText);
            return out;
        });
    }
};

}  // namespace

TEST_F(NamePlateScenario, TeamMatesSeeEachOthersNamesAndEnemiesSeeNone) {
    StartMatch({Team::Team1, Team::Team1, Team::Team2}, TeamRoom());
    // Every client looks at the others from behind them, a little away.
    for (int i = 0; i < 3; ++i)
        Do(i, [] {
            auto* eye = engine::GameObject::Create("Watcher")->AddComponent<engine::Camera>();
            eye->depth = 100;
            eye->transform()->SetPosition({0, 1.6f, -6});
            kx_GameManager::Instance()->SetCameraRendered(eye);
            for (auto* plate : engine::FindObjectsOfType<kx_NamePlateDrawer>()) plate->OnSlowUpdate();
        });
    Steps(90);  // the copies' slow loops name their plates
    const auto has = [](const std::vector<std::string>& labels, const char* name) {
        return std::find(labels.begin(), labels.end(), name) != labels.end();
    };
    const std::vector<std::string> first = Labels(0), third = Labels(2);
    EXPECT_TRUE(has(first, "p1")) << ::testing::PrintToString(first);
    EXPECT_FALSE(has(first, "p2")) << "an enemy's plate stays hidden";
    EXPECT_FALSE(has(first, "p0")) << "no plate over the own body";
    EXPECT_FALSE(has(third, "p0"));
    EXPECT_FALSE(has(third, "p1"));
}
