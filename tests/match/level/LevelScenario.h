#pragma once
// Clients of one room playing Depot with their players spawned, for the level
// pieces: the map's items, doors, destructibles, zones, minimap and pings.

#include <string>
#include <vector>

#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_Extensions.h"
#include "match/flow/kx_GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/net/NetValue.h"
#include "player/health/kx_PlayerHealthManagerBase.h"
#include "player/controller/kx_FirstPersonController.h"
#include "player/kx_PlayerReferences.h"
#include "support/MatchScenario.h"

namespace leveltest {

class LevelScenario : public matchtest::MatchScenario {
protected:
    using Team = Vantor::Team;

    static engine::net::NetHashtable Room(const char* mode) {
        return {{"rTr", engine::net::NetValue(static_cast<std::int32_t>(600))},
                {"rGm", engine::net::NetValue(mode)},
                {"rAt", engine::net::NetValue(false)}};
    }
    // Every client in the room, each player spawned in its team and seen by every client.
    void Play(const std::vector<Team>& teams, const char* mode = "TDM") {
        Start(static_cast<int>(teams.size()), [](int, Vantor::kx_GameData& data) {
            data.lobbyJoinMethod = Vantor::LobbyJoinMethod::DirectToMap;
            data.SpawnProtectedTime = 0;
        });
        Host(Room(mode));
        for (int i = 1; i < static_cast<int>(teams.size()); ++i) Join(i);
        for (int i = 0; i < static_cast<int>(teams.size()); ++i) {
            const Team team = teams[static_cast<std::size_t>(i)];
            Do(i, [team] { Vantor::kx_GameManager::Instance()->SpawnPlayer(team); });
        }
        const int n = static_cast<int>(teams.size());
        ASSERT_TRUE(harness->StepUntil([&] {
            for (int i = 0; i < n; ++i)
                if (!Get<bool>(i, [n] {
                        return Local() &&
                               static_cast<int>(engine::FindObjectsOfType<Vantor::kx_PlayerReferences>().size()) == n;
                    }))
                    return false;
            return true;
        }, 60 * 10)) << ::testing::PrintToString(Lines(0, ""));
        Seconds(0.5f);
    }
    static Vantor::kx_PlayerReferences* Local() { return Vantor::kx_Vantor::LocalPlayerReferences(); }
    static Vantor::kx_PlayerHealthManagerBase* LocalHealth() {
        auto* hub = Local();
        return hub ? hub->playerHealthManager.get() : nullptr;
    }
    // Puts client i's player at a point (and lets the physics see it there).
    void Teleport(int i, const engine::Vector3& at, int frames = 3) {
        Do(i, [at] { Local()->transform()->SetPosition(at); });
        harness->StepFrames(frames);
    }
    // Turns client i's player to that heading (its look keeps it).
    void Face(int i, float yaw) {
        Do(i, [yaw] {
            const engine::Quaternion q = engine::Quaternion::Euler(0, yaw, 0);
            Local()->transform()->SetRotation(q);
            if (auto* movement = Local()->GetComponent<Vantor::kx_FirstPersonController>())
                movement->GetMouseLook()->m_CharacterTargetRot = q;
        });
    }
    // No exception escaped a frame on any client.
    void ExpectNoExceptions() {
        for (int i = 0; i < harness->size(); ++i) EXPECT_EQ(Count(i, "Exception in"), 0) << Lines(i, "Exception in")[0];
    }
};

}  // namespace leveltest
