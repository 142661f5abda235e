// The tutorial's data: the stored progress as read back, dialog and control
// look-ups that find no single entry, and the map file's tutorial section.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/maps/MapFile.h"
#include "foundation/prefs/TutorialProgress.h"
#include "modes/tutorial/zt_TutorialManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"

using namespace Vantor;

namespace {

// Feeds the manager's static progress calls, its look-ups and the map parser with values that are
// absent, doubled or out of range, and checks both the result and the logged message. The
// preferences are reached through static calls, so the fixture points them at a fresh directory
// before each test and deletes it afterwards. The look-up test fills a manager by hand, with no
// scene loaded. The map test sends text through ParseMapFile and reads the zones back.
class TutorialData : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs and tests apart: test X in process 412 gets
        // "vantor-tutorial-412-X".
        dir = std::filesystem::temp_directory_path() /
              ("vantor-tutorial-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        engine::PlayerPrefs::SetDirectory(dir.string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    engine::Engine client{engine::EngineOptions{3, "", false}};
    std::filesystem::path dir;
};

TEST_F(TutorialData, TheStoredProgressReadsAsDoneOnlyWhenItIsOne) {
    struct Case {
        // nullopt stands for a key that was never stored, which differs from a stored 0.
        std::optional<int> stored;
        int read;
    };
    for (const Case& c : std::vector<Case>{{std::nullopt, 0}, {0, 0}, {1, 1}, {2, 0}, {-1, 0}, {99, 0}}) {
        // Without the delete, a row with no stored value would read what an earlier row left
        // behind.
        engine::PlayerPrefs::DeleteKey(TutorialProgress::kKey);
        if (c.stored) engine::PlayerPrefs::SetInt(TutorialProgress::kKey, *c.stored);
        EXPECT_EQ(zt_TutorialManager::GetData(), c.read) << (c.stored ? std::to_string(*c.stored) : "missing");
    }
    zt_TutorialManager::SaveData();
    // The key is spelled out instead of using kKey, so a renamed constant fails here. The fallback
    // -1 tells a missing key from a stored 0 or 1.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TutorialOver", -1), 1) << "under the plain key";
    zt_TutorialManager::ResetData();
    // A reset has to store 0; deleting the key would give the fallback -1.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TutorialOver", -1), 0);
}

TEST_F(TutorialData, ALookUpWithoutASingleMatchIsLoggedAndTheStepSkipped) {
    engine::GameObject* object = engine::GameObject::Create("Guide");
    auto* manager = object->AddComponent<zt_TutorialManager>();
    auto* label = engine::GameObject::Create("Text")->AddComponent<engine::ui::Text>();
    label->SetText("before");
    manager->realText = label;
    // The table has one entry for Fire, two for Jump and none for Prone, one row for each outcome
    // of the look-up.
    manager->dialogs = {{"", DialogKey::Fire, "fire!", {}, false},
                        {"", DialogKey::Jump, "jump once", {}, false},
                        {"", DialogKey::Jump, "jump twice", {}, false},
                        {"nowhere", DialogKey::Crouch, "crouch", {}, true}};
    engine::LogCapture log;
    struct Case {
        DialogKey key;
        const char* logged;  // empty: found
    };
    for (const Case& c : std::vector<Case>{{DialogKey::Prone, "0 dialogs have the key Prone"},
                                           {DialogKey::Jump, "2 dialogs have the key Jump"},
                                           {DialogKey::Fire, ""}}) {
        const bool found = manager->GetDialogData(c.key) != nullptr;
        EXPECT_EQ(found, std::string(c.logged).empty()) << DialogKeyName(c.key);
        if (*c.logged) {
            // The count is read right after its look-up, so SetDialog(Jump) further down cannot
            // add to it.
            EXPECT_EQ(log.Count(c.logged), 1) << c.logged;
        }
    }
    manager->SetDialog(DialogKey::Jump);
    EXPECT_EQ(label->text(), "before") << "a key of two entries changes nothing";
    manager->SetDialog(DialogKey::Crouch);  // names a control that is not there
    // The missing control costs only the control: the dialog's text is still shown.
    EXPECT_EQ(label->text(), "crouch");
    EXPECT_EQ(log.Count("0 controls are named 'nowhere'"), 1);
    manager->HideEffects(DialogKey::Prone);  // no entry: only the overlay
}

TEST_F(TutorialData, TheMapSectionIsCheckedAndAnUnknownStepIsSkipped) {
    // The JSON object is left open here; the loop appends the section and the closing brace.
    const std::string head = R"({"version": 1, "name": "T", "tutorial": )";
    struct Case {
        std::string section;
        bool refused;
        const char* why;
    };
    // Only the first row is accepted: an unknown step name is tolerated, while a missing position,
    // a bad number or a wrong type refuses the whole file.
    const std::vector<Case> cases = {
        {R"({"zones": [{"name": "Z", "position": [0, 1, 2], "size": [2, 2, 2], "onEnd": "Walk", "onNextStart": "Fire"}]})",
         false, ""},
        {R"({"zones": [{"name": "Z", "size": [2, 2, 2]}]})", true, "position"},
        {R"({"touches": [{"onEnd": "Fire"}]})", true, "'control' is missing"},
        {R"({"zones": [{"position": [0, 0, 0], "size": [1, 1, 1], "delay": 90}]})", true, "'delay'"},
        {R"({"room": {"gameMode": "Nope"}})", true, "unknown game mode"},
        {R"({"room": {"maxPlayers": 0}})", true, "'maxPlayers'"},
        {R"({"totalTargetToHit": 2.5})", true, "whole number"},
        {R"([1, 2])", true, ""},
    };
    for (const Case& c : cases) {
        // Both are new for each row, so no message of an earlier row can satisfy a check.
        std::string error;
        engine::LogCapture log;
        const auto map = content::maps::ParseMapFile(head + c.section + "}", "t.json", error);
        EXPECT_EQ(!map, c.refused) << c.section << ": " << error;
        if (c.refused) {
            EXPECT_NE(error.find(c.why), std::string::npos) << error;
        }
        // Also protects the lines below if the row that should parse is refused, since EXPECT_EQ
        // does not stop the test.
        if (!map) continue;
        ASSERT_TRUE(map->tutorial);
        ASSERT_EQ(map->tutorial->zones.size(), 1u);
        EXPECT_EQ(map->tutorial->zones[0].onEnd, DialogKey::None) << "'Walk' is no step";
        // The known name beside 'Walk' survives, so one bad step does not spoil its zone.
        EXPECT_EQ(map->tutorial->zones[0].onNextStart, DialogKey::Fire);
        EXPECT_EQ(log.Count("'Walk' is not a tutorial step"), 1);
    }
}

}  // namespace
