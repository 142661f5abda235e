// Bot models for the bot manager: a draw from the team's list of the
// "PlayerSelector" asset when it asks for randomized bots, else (and whenever
// the draw finds no model) the game data's bot template of the team.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "accounts/lobby/kx_PlayerSelector.h"
#include "accounts/lobby/kx_PlayerSelectorData.h"
#include "foundation/config/kx_GameData.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"

using Vantor::Addon::PlayerSelector::kx_PlayerSelector;
using Vantor::Addon::PlayerSelector::kx_PlayerSelectorData;
using Vantor::Team;

namespace {

class PlayerSelectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine probe{engine::EngineOptions{1, "", false}};
        gameData = engine::Assets::PathOf("GameData");
        folder = std::filesystem::temp_directory_path() /
                 ("vantor-selector-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(gameData, folder / gameData.filename());
    }
    void TearDown() override {
        kx_PlayerSelectorData::ResetForTesting();
        std::filesystem::remove_all(folder);
    }
    // A new client whose selector asset is `json` (none when empty).
    std::unique_ptr<engine::Engine> Client(const std::string& json) {
        const auto path = folder / (std::string(kx_PlayerSelectorData::kAssetName) + ".json");
        std::filesystem::remove(path);
        if (!json.empty()) std::ofstream(path) << json;
        kx_PlayerSelectorData::ResetForTesting();
        auto client = std::make_unique<engine::Engine>(engine::EngineOptions{1, "", false});
        engine::Assets::SetDataDirectory(folder.string());
        return client;
    }

    std::filesystem::path gameData;
    std::filesystem::path folder;
};

TEST_F(PlayerSelectorTest, ADrawThatFindsNoModelFallsBackToTheGameDatasTemplate) {
    struct Case {
        const char* what;
        std::string json;
        std::string team1;
        std::string team2;
    };
    const Case cases[] = {
        {"no asset", "", "Bot Team1", "Bot Team2"},
        {"empty lists", R"({"Team1Bots": [], "Team2Bots": [], "RandomizeBots": true})", "Bot Team1", "Bot Team2"},
        {"only unset entries", R"({"Team1Bots": ["", "", ""], "Team2Bots": [""], "RandomizeBots": true})", "Bot Team1",
         "Bot Team2"},
        {"randomizing off", R"({"Team1Bots": ["Scout"], "Team2Bots": ["Heavy"], "RandomizeBots": false})", "Bot Team1",
         "Bot Team2"},
        {"one model a team", R"({"Team1Bots": ["", "Scout", ""], "Team2Bots": ["Heavy"], "RandomizeBots": true})",
         "Scout", "Heavy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto client = Client(c.json);
        EXPECT_EQ(kx_PlayerSelector::GetBotForTeam(Team::Team2), c.team2);
        // Team1 and every other team draw from the first list; "one model a team" holds a
        // single model among unset entries, so a few draws must find it at least once.
        bool found = false;
        for (int draw = 0; draw < 20 && !found; ++draw) found = kx_PlayerSelector::GetBotForTeam(Team::Team1) == c.team1;
        EXPECT_TRUE(found);
        for (int draw = 0; draw < 20; ++draw) {
            const std::string model = kx_PlayerSelector::GetBotForTeam(Team::None);
            EXPECT_TRUE(model == c.team1 || model == "Bot Team1") << model;
        }
    }
}

}  // namespace
