#pragma once
// One harness client whose scene has an update manager and the HUD's feed
// displays, its log lines kept; `dataDir` (when set) replaces the data folder.

#include <string>
#include <vector>

#include "support/FacadeScenario.h"
#include "content/hud/FeedDisplays.h"
#include "foundation/update/kx_UpdateManager.h"
#include "platform/assets/AssetService.h"
#include "platform/ui/Canvas.h"

namespace hudtest {

class HudClient : public foundationtest::FacadeScenario {
protected:
    void StartClient(const std::string& dataDir = {}) {
        Start(1, [this, dataDir](int, engine::Engine& e) {
            e.log().AddSink([this](const engine::LogEntry& entry) { log.push_back(entry.message); });
            if (!dataDir.empty()) {
                e.GetService<engine::AssetService>().SetDataDirectory(dataDir);
                Vantor::kx_GameData::ResetInstance();
                Vantor::kx_GameData::RuntimeInitialize();
            }
        });
        Do(0, [] {
            engine::GameObject::Create("UpdateManager")->AddComponent<Vantor::Internal::kx_UpdateManager>();
            engine::GameObject* hud = engine::GameObject::Create("HUD");
            hud->AddComponent<engine::ui::Canvas>();
            content::hud::BuildFeedDisplays(*hud);
        });
        Steps(2);
    }
    int Logged(const std::string& text) const {
        int n = 0;
        for (const auto& line : log)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
    // Frames of 1/60 s (the harness step).
    void Frames(int n) { harness->StepFrames(n); }

    std::vector<std::string> log;
};

}  // namespace hudtest
