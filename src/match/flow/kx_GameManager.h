#pragma once
// The spine of a match: one per map scene. It starts the match side of the
// scene, lets exactly one game mode claim the match, spawns and respawns the
// local player by network creation of a player template, keeps the actor list
// (the local player's record and one for every other real player and bot),
// holds the match state that only the master client changes, waits for the
// players a mode requires, and answers the room service's callbacks. Match
// state calls from anyone but the current master client are ignored.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/ServiceListener.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/net/NetworkService.h"

namespace engine {
class Camera;
}

namespace Vantor {

class IGameMode;
class kx_PlayerReferences;
class kx_OverridePlayerPrefab;

class kx_GameManager : public kx_NetworkHelper,
                       public engine::net::IInRoomCallbacks,
                       public engine::net::IConnectionCallbacks {
public:
    // Takes the template, position, rotation and team of a pending spawn; false takes the spawn over.
    using SpawnFilter = std::function<bool(const std::string&, const engine::Vector3&, const engine::Quaternion&, Team)>;

    // The game manager of the loaded scenes (searched once and cached), or null.
    static kx_GameManager* Instance();

    MatchState GameMatchState = MatchState::Starting;
    kx_Event<> onAllPlayersRequiredIn;
    std::vector<engine::net::PlayerPtr> connectedPlayerList;
    std::vector<std::shared_ptr<VantorPlayer>> OthersActorsInScene;
    std::shared_ptr<VantorPlayer> LocalActor = std::make_shared<VantorPlayer>();
    bool IsLocalWaitingForSpawn = false;
    int Headshots = 0;
    bool GameFinish = false;
    bool IsLocalPlaying = false;
    engine::Ref<engine::GameObject> LocalPlayer;
    engine::Ref<kx_PlayerReferences> LocalPlayerReferences;
    engine::Ref<kx_OverridePlayerPrefab> OverridePlayerPrefab;
    std::string LastInstancedPlayerPrefabName;
    int WaitingPlayersAmount = 1;
    float StartPlayTime = 0;
    bool registered = false;

    static thread_local int SuicideCount;
    static thread_local bool Joined;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

    // The registered mode, or null.
    IGameMode* GameModeLogic() const;
    // Registers a mode component directly (no room check, no hooks).
    void SetGameModeLogic(engine::Component* mode);
    // The one mode of the room's game mode claims the match; false for another mode or a second claim.
    bool IsGameMode(GameMode mode, IGameMode* logic);

    // Spawning --------------------------------------------------------------------------
    bool SpawnPlayer(Team playerTeam);
    void SpawnPlayerModel(Team team);
    bool InstancePlayer(const std::string& templateName, const engine::Vector3& position,
                        const engine::Quaternion& rotation, Team team);
    static void OnPostSpawn(bool skipFade);
    // The local player watches as a spectator (entering as one, or the room camera in its spectator mode).
    static bool IsSpectating();
    void AfterSpawnSetup(bool skipFade);
    static void AddSpawnFilter(SpawnFilter filter);
    void SetLocalPlayerToTeam(Team team);
    // Waits respawnTime (the game data's respawn time when negative), then spawns with the current team.
    void RespawnLocalPlayerAfter(float respawnTime, bool doFadeIn);
    void SpawnPlayerWithCurrentTeam();
    void SpawnPlayerIfAlreadyInstanced();
    void DestroyPlayer(bool ActiveCamera);

    // Match state ------------------------------------------------------------------------
    // Master client only: "RPCMatchState" to all.
    void SetGameState(MatchState state);
    void OnGameTimeFinish(bool gameOver);
    bool WaitForPlayers(int MinPlayers);
    void CheckPlayersInMatch();
    void RPCMatchState(MatchState state);
    void RPCSyncGame(MatchState state);

    // Scoring through the mode ----------------------------------------------------------
    void SetPointFromLocalPlayer(int points, GameMode mode);
    void SetPoint(int points, GameMode mode, Team team);
    void OnLocalPlayerKill();
    // The fight's facts the manager answers: the dead's records, the local respawn, the round
    // check after a local kill, the local view id, the match state and the head shot count.
    void SubscribeFacts();
    void UnsubscribeFacts();
    bool isLocalPlayerWinner() const;
    // Whether the local player's death opens the kill camera: the claimed mode's answer, yes without one.
    bool ShowKillCamOnLocalDeath() const;

    // Actor list ---------------------------------------------------------------------------
    void RegisterVantorPlayer(const std::shared_ptr<VantorPlayer>& newPlayer, bool force);
    engine::Transform* FindActor(int viewID) const;
    engine::Transform* FindActor(const engine::net::PlayerPtr& player) const;
    std::shared_ptr<VantorPlayer> FindActor(const std::string& actorName) const;
    std::shared_ptr<VantorPlayer> GetVantorActor(int viewID) const;
    std::shared_ptr<VantorPlayer> GetVantorPlayer(const std::string& nickName) const;
    std::vector<std::shared_ptr<VantorPlayer>> GetNonTeamMatePlayers(bool includeBots) const;
    // The zombie-wave mode's living zombies, a new list; empty while that mode does not run.
    std::vector<std::shared_ptr<VantorPlayer>> GetZombies() const;
    // Set by the zombie-wave mode while it runs: its living zombies.
    std::function<std::vector<std::shared_ptr<VantorPlayer>>()> zombieSource;
    void OnRemoteActorChange(const kx_EventHandler::PlayerChangeData& data);

    // The camera registered as rendering, or the engine's current one.
    engine::Camera* CameraRendered() const;
    void SetCameraRendered(engine::Camera* camera);
    bool FirstSpawnDone() const { return m_enterInGame; }
    void FirstSpawnDone(bool done) { m_enterInGame = done; }
    float PlayedTime() const;

    // Room service callbacks, in their order.
    void OnPlayerEnteredRoom(const engine::net::PlayerPtr& player) override;
    void OnPlayerLeftRoom(const engine::net::PlayerPtr& player) override;
    void OnRoomPropertiesUpdate(const engine::net::NetHashtable&) override {}
    void OnPlayerPropertiesUpdate(const engine::net::PlayerPtr& player,
                                  const engine::net::NetHashtable& changed) override;
    void OnMasterClientSwitched(const engine::net::PlayerPtr& newMaster) override;
    void OnDisconnected(engine::net::DisconnectCause cause) override;

private:
    // True when the remote call came from the current master client; logs and false otherwise.
    static bool FromMaster(const engine::net::MessageInfo& info, const char* what);
    void RegisterRpcs();
    void HookMode();
    void UnhookMode();
    void StartMatch();
    void ShowWaitingText();

    engine::Ref<engine::Component> m_gameMode;
    engine::Ref<engine::Camera> cameraRender;
    std::deque<SpawnFilter> spawnFilters;
    bool m_enterInGame = false;
    kx_ListenerId m_actorListener = 0;
    std::vector<kx_ListenerId> modeHooks_;
    ServiceListener listener_;
    bool rpcsRegistered_ = false;
};

std::string_view MatchStateName(MatchState state);

}  // namespace Vantor
