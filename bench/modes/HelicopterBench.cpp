// The support helicopter's own frame on Depot: its target search over the
// match's actors (16 and 64 enemies scattered around the player, some in the
// open, some behind the map's geometry), the sight test of each and one shot
// of its fire path (a pooled bullet), hovering over the local player of an
// offline match. Microseconds per frame (the engine's own frame is not in it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "accounts/lobby/zt_OfflineModeManager.h"
#include "content/Scenes.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "match/flow/kx_GameManager.h"
#include "modes/killstreaks/kx_HelicopterSupportAI.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/net/NetworkService.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"

using namespace engine;
using Info = Vantor::zt_OfflineModeManager::OfflineModeRoomInfo;
namespace KS = Vantor::Addon::KillStreak;

namespace {

void BM_HelicopterFrame(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    const std::filesystem::path profile =
        std::filesystem::temp_directory_path() / ("vantor-bench-heli-" + std::to_string(::getpid()));
    std::filesystem::create_directories(profile);
    {
        Engine client{EngineOptions{5, "", false}};
        Assets::SetDataDirectory(VANTOR_SOURCE_DIR "/data");
        Application::SetProfileDirectory(profile.string());
        PlayerPrefs::SetDirectory(profile.string());
        content::RegisterScenes();
        Vantor::kx_GameData::RuntimeInitialize();
        Info::Reset();
        std::string error;
        const auto scene = Vantor::zt_OfflineModeManager::PrepareOfflineMatch(Vantor::GameMode::TDM, 600, error);
        if (!scene) {
            state.SkipWithError(error.c_str());
            return;
        }
        Info::MaxPlayers = 2;  // the bench's actors stand in for the bots
        SceneManager::LoadScene(*scene);
        for (int f = 0; f < 6 * 60; ++f) client.Tick(1.0f / 60.0f);
        Vantor::kx_GameManager* gm = Vantor::kx_GameManager::Instance();
        GameObject* player = gm ? gm->LocalPlayer.get() : nullptr;
        if (!player) {
            state.SkipWithError("no local player");
            return;
        }
        const Vector3 over = player->transform()->position() + Vector3(0, 35, 0);
        GameObject* copy = net::Network().Instantiate("Helicopter Support", over, Quaternion::identity());
        auto* heli = copy ? copy->GetComponent<KS::kx_HelicopterSupportAI>() : nullptr;
        if (!heli) {
            state.SkipWithError("no helicopter");
            return;
        }
        heli->SetEnabled(false);  // the bench runs its frame
        heli->followTarget = player->transform();
        heli->canFire = true;
        // Enemy records around the player, across the map: some in the open, some behind cover.
        const Vantor::Team enemy =
            Vantor::kx_Vantor::LocalPlayer::Team == Vantor::Team::Team1 ? Vantor::Team::Team2 : Vantor::Team::Team1;
        for (int i = 0; i < enemies; ++i) {
            GameObject* body = GameObject::Create("Bench Enemy " + std::to_string(i));
            body->transform()->SetPosition(player->transform()->position() +
                                           Vector3(Random::Range(-60.0f, 60.0f), 1.2f, Random::Range(-60.0f, 60.0f)));
            auto record = std::make_shared<Vantor::VantorPlayer>();
            record->Name = body->name();
            record->Team = enemy;
            record->isRealPlayer = false;
            record->Actor = body->transform();
            record->AimPosition = body->transform();
            gm->OthersActorsInScene.push_back(record);
        }
        for (auto _ : state) {
            // One frame: the search (a second's work done every frame here), every sight test, one shot.
            heli->enemyTarget = nullptr;
            heli->wasTargeting = false;
            heli->waitBeforeTargetAgain = -1e9f;
            heli->lastFire = -1e9f;
            heli->TargetFinder();
            int seen = 0;
            for (const auto& r : gm->OthersActorsInScene)
                if (r && r->Actor) seen += heli->isInSight(r->Actor->position()) ? 1 : 0;
            heli->Fire(false, Vector3());
            benchmark::DoNotOptimize(seen);
        }
        state.counters["enemies"] = enemies;
        state.counters["shots"] = heli->shotsFired();
        Info::Reset();
    }
    std::filesystem::remove_all(profile);
}
BENCHMARK(BM_HelicopterFrame)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
