#pragma once
// The spine of a match: one per map scene. Holds the local player (its
// object and hub), the records of every other actor, the match state, and
// spawns and respawns the local player.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {
class Camera;
}

namespace Vantor {

class IGameMode;
class kx_PlayerReferences;

class kx_GameManager : public kx_NetworkHelper {
public:
    // The game manager of the loaded scenes (searched once and cached), or null.
    static kx_GameManager* Instance();

    MatchState GameMatchState = MatchState::Starting;
    std::vector<std::shared_ptr<VantorPlayer>> OthersActorsInScene;
    std::shared_ptr<VantorPlayer> LocalActor = std::make_shared<VantorPlayer>();
    int Headshots = 0;
    bool GameFinish = false;
    bool IsLocalPlaying = false;
    engine::Ref<engine::GameObject> LocalPlayer;
    engine::Ref<kx_PlayerReferences> LocalPlayerReferences;
    std::string LastInstancedPlayerPrefabName;

    static thread_local int LocalPlayerViewID;
    static thread_local int SuicideCount;
    static thread_local bool Joined;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The registered mode (a component implementing IGameMode), or null.
    IGameMode* GameModeLogic() const;
    void SetGameModeLogic(engine::Component* mode);

    // Spawning: the team's player template by network creation.
    bool SpawnPlayer(Team playerTeam);
    bool InstancePlayer(const std::string& templateName, const engine::Vector3& position,
                        const engine::Quaternion& rotation, Team team);
    // Waits respawnTime (the game data's respawn time when negative), then spawns with the current team.
    void RespawnLocalPlayerAfter(float respawnTime, bool doFadeIn);

    void OnLocalPlayerKill();

    // Look-ups of the actor list.
    std::shared_ptr<VantorPlayer> GetVantorActor(int viewID) const;
    std::shared_ptr<VantorPlayer> GetVantorPlayer(const std::string& nickName) const;
    engine::Transform* FindActor(int viewID) const;
    void RegisterVantorPlayer(const std::shared_ptr<VantorPlayer>& newPlayer, bool force);
    void OnRemoteActorChange(const kx_EventHandler::PlayerChangeData& data);

    // The camera registered as rendering, or the engine's current one.
    engine::Camera* CameraRendered() const;
    void SetCameraRendered(engine::Camera* camera);

private:
    engine::Ref<engine::Component> m_gameMode;
    engine::Ref<engine::Camera> cameraRender;
    kx_ListenerId m_actorListener = 0;
};

}  // namespace Vantor
