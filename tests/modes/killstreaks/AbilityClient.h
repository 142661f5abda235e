/*
 * Builds a scene for one client whose kill-streak assets a test has rewritten. StartClient copies
 * the shipped data folder, applies the edits as JSON, points the client's asset service at the
 * copy and then creates the update manager and HUD displays. From there a test dispatches local
 * kills, steps time and reads back the handler's abilities or the captured log. StartClient has to
 * come before the other helpers, because they act on the client it starts, and TearDown deletes
 * the copied folder.
 */
#pragma once
// One harness client outside any room whose scene holds an update manager and
// the HUD's feed and ability displays; the data folder is a copy of the
// shipped one with its kill-streak assets changed by the test.

#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/hud/AbilityDisplays.h"
#include "content/hud/FeedDisplays.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/update/kx_UpdateManager.h"
#include "modes/killstreaks/kx_KillStreakHandler.h"
#include "platform/assets/AssetService.h"
#include "platform/data/Json.h"
#include "platform/ui/Canvas.h"
#include "support/FacadeScenario.h"

namespace killstreaktest {

using engine::Json;

// An ability entry of the list.
inline Json Ability(const std::string& name, int id, int kills, bool interruptible = false, bool sync = true,
                    const std::string& executer = "UAV Executer") {
    // The icon name is built from the ability name, so Ability("Alpha", 0, 3) refers to
    // "ability_Alpha".
    return Json{{"AbilityName", name},          {"abilityID", id},    {"KillsRequired", kills},
                {"WorkingTime", 5},             {"CanBeInterrupted", interruptible},
                {"syncExecuter", sync},         {"Icon", "ability_" + name}, {"abilityExecuter", executer}};
}

class AbilityClient : public foundationtest::FacadeScenario {
protected:
    // `streaks` edits "KillStreakData", `notifier` (when given) "KillNotifierData".
    void StartClient(const std::function<void(Json&)>& streaks, const std::function<void(Json&)>& notifier = {}) {
        const std::filesystem::path source = VANTOR_SOURCE_DIR "/data";
        // The process id and test name keep test processes that run at the same time out of each
        // other's folder.
        dataCopy = std::filesystem::temp_directory_path() /
                   ("vantor-abilities-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an aborted run must go first, since copy_file fails when its target
        // exists.
        std::filesystem::remove_all(dataCopy);
        std::filesystem::create_directories(dataCopy);
        for (const char* file : {"GameData.json", "KillNotifierData.json", "KillStreakData.json", "InputManager.json"})
            std::filesystem::copy_file(source / file, dataCopy / file);
        Edit("KillStreakData.json", streaks);
        if (notifier) Edit("KillNotifierData.json", notifier);
        const std::string dir = dataCopy.string();
        // The data directory is switched before the game data is reset and initialized again, so
        // that the initialization runs against the edited copy. The sink appends to a member,
        // which Logged searches later.
        Start(1, [this, dir](int, engine::Engine& e) {
            e.log().AddSink([this](const engine::LogEntry& entry) { log.push_back(entry.message); });
            e.GetService<engine::AssetService>().SetDataDirectory(dir);
            Vantor::kx_GameData::ResetInstance();
            Vantor::kx_GameData::RuntimeInitialize();
        });
        Do(0, [] {
            engine::GameObject::Create("UpdateManager")->AddComponent<Vantor::Internal::kx_UpdateManager>();
            engine::GameObject* hud = engine::GameObject::Create("HUD");
            hud->AddComponent<engine::ui::Canvas>();
            content::hud::BuildFeedDisplays(*hud);
            content::hud::BuildAbilityDisplays(*hud);
        });
        Steps(2);
    }
    // The client is shut down before its data folder is removed; dataCopy is still empty if
    // StartClient was not reached.
    void TearDown() override {
        FacadeScenario::TearDown();
        if (!dataCopy.empty()) std::filesystem::remove_all(dataCopy);
    }

    void LocalKill(const std::string& victim) {
        Do(0, [victim] {
            Vantor::KillInfo kill;
            kill.Killer = "p0";
            kill.Killed = victim;
            kill.KillMethod = "Rifle";
            Vantor::kx_EventHandler::DispatchLocalKillEvent(kill);
        });
    }
    // The names of the available abilities, in unlock order.
    std::vector<std::string> Available() {
        // Without a handler the list is empty too, so an empty result alone does not prove that a
        // handler exists.
        return Get<std::vector<std::string>>(0, [] {
            std::vector<std::string> names;
            if (auto* handler = Vantor::Addon::KillStreak::kx_KillStreakHandler::Instance())
                for (const auto* entry : handler->availableAbilities) names.push_back(entry->AbilityName);
            return names;
        });
    }
    // Counts matching lines, not occurrences: a line holding the text twice adds one.
    int Logged(const std::string& text) const {
        int n = 0;
        for (const auto& line : log)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
    // Converts at 60 frames a second and rounds to the nearest frame, so 0.25 s becomes 15 frames
    // and float error in 2.9 s cannot lose one.
    void Seconds(float s) { harness->StepFrames(static_cast<int>(s * 60 + 0.5f)); }

    std::vector<std::string> log;
    std::filesystem::path dataCopy;

private:
    // The input is closed before the same path is opened for writing, which truncates it; the
    // temporary output stream flushes and closes at the end of its statement.
    void Edit(const char* file, const std::function<void(Json&)>& edit) {
        std::ifstream in(dataCopy / file);
        Json json = Json::parse(in);
        in.close();
        edit(json);
        std::ofstream(dataCopy / file) << json.dump(2);
    }
};

}  // namespace killstreaktest
