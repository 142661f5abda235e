#pragma once
// The map scene's bot manager. It fills the room's team slots with bots,
// keeps every machine's records of the bots (name, team, kills, deaths,
// score, current body) in step, gives a bot's slot to a real player who joins
// and a leaver's slot to a new bot. Only the room's master client creates,
// respawns, replaces and destroys bots (room objects made from a bot
// template with the instantiation data [name, team]) and sends the
// statistics commands; every other machine mirrors them. Commands that
// change statistics or slots are obeyed only from the current master (a
// removal, command 2, from anyone); names travel escaped in the tables.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/kx_Event.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "foundation/types/VantorBotProperties.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkService.h"

namespace Vantor {

class VantorPlayer;
class kx_AIShooter;
class kx_GameManager;
class kx_PlayerReferencesCommon;

class kx_AIMananger : public kx_NetworkHelper {
public:
    // A team slot: the real player holding it, or the bot holding it (both empty: free).
    class PlayersSlots {
    public:
        std::string Player;
        std::string Bot;
        bool operator==(const PlayersSlots&) const = default;
    };

    // Statistics commands of "SyncBotStat".
    enum class StatCommand : std::uint8_t { Kill = 0, Death = 1, Remove = 2, NewBody = 3, PlayerSlot = 4, BotSlot = 5 };
    // Tables of "SyncAllBotsStats".
    enum class TableCommand : std::int32_t { Bots = 0, Slots = 1 };

    // The scene's bot manager (searched once and cached), or null.
    static kx_AIMananger* Instance();

    int updateBotsLookAtEach = 50;
    std::vector<VantorBotProperties> BotsStatistics;
    bool BotsActive = false;
    bool HasMasterInfo = false;
    // Raised when a joiner rebuilt the records from the master's bot table.
    static thread_local kx_Event<const std::vector<VantorBotProperties>&> OnMaterStatsReceived;
    // Raised when a record received the view id of a new body.
    static thread_local kx_Event<const VantorBotProperties&> OnBotStatUpdate;
    std::vector<PlayersSlots> Team1PlayersSlots;
    std::vector<PlayersSlots> Team2PlayersSlots;
    std::vector<std::string> BotsNames;
    std::vector<std::string> lastLifeBots;
    int NumberOfBots = 5;
    // A bot driven by this machine: its body (held weakly, it may be gone)
    // and its name and team as they were when it was listed.
    struct BotEntry {
        engine::Ref<kx_AIShooter> Body;
        std::string Name;
        Team BotTeam = Team::None;
    };
    // Live bots (master).
    std::vector<BotEntry> AllBots;
    std::vector<engine::Ref<kx_PlayerReferencesCommon>> targetsLists;
    bool isMasterAlredyInTeam = false;
    // Dead bots waiting for a new body, first in, first out (master).
    std::vector<BotEntry> SpawningBots;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Slots -------------------------------------------------------------------------------
    void SetUpSlots(bool addExistingPlayers);
    // Slots without a player in the team's list (Team2's for Team2, Team1's for any other).
    int EmptySlotsCount(Team team) const;
    bool hasSpaceInTeamForBot(Team team) const;
    bool VerifyTeamAffiliation(const std::string& botName, Team team);
    std::vector<PlayersSlots>& SlotsOf(Team team) { return team == Team::Team2 ? Team2PlayersSlots : Team1PlayersSlots; }
    const std::vector<PlayersSlots>& SlotsOf(Team team) const {
        return team == Team::Team2 ? Team2PlayersSlots : Team1PlayersSlots;
    }

    // Bodies (master) ------------------------------------------------------------------------
    // The live bot of that body, or null.
    BotEntry* FindLiveBot(const kx_AIShooter* body);

    // The master's first spawn: slots with the players present, then a bot for every free slot.
    void SpawnFirstBots();
    // A new bot of the team (agent null) or a new body for a queued or living
    // bot; the new body, or null when nothing was spawned.
    kx_AIShooter* SpawnBot(kx_AIShooter* agent, Team team);
    void OnBotDeath(kx_AIShooter* agent, const std::string& killer);
    void AddBotToRespawn(kx_AIShooter* bot);
    void SpawnPendingBot();
    void RespawnAllBots(bool forcedRespawn);
    void UpdateTargetList();
    void GetTargetsFor(kx_AIShooter* bot, std::vector<engine::Ref<engine::Transform>>& list) const;

    // Records ---------------------------------------------------------------------------------
    void SetBotKill(const std::string& botName);
    void SetBotDeath(const std::string& killed);
    // The first record with that name, or null.
    VantorBotProperties* GetBotStatistics(const std::string& botName);
    const std::vector<VantorBotProperties>& Records() const { return BotsStatistics; }
    void RemoveBotInfo(const std::string& botName);
    static void UpdateBotView(const std::string& bot, int viewID);
    static void SetBotGameState(const std::string& bot, BotGameState state);
    void ReplaceBotWithPlayer(const engine::net::PlayerPtr& newPlayer, Team playerTeam);
    void DeleteBot(const std::string& name);
    std::vector<std::shared_ptr<VantorPlayer>> GetAllBotsInTeam(Team team) const;
    // Records of bots of the team.
    int RecordsInTeam(Team team) const;
    VantorBotProperties GetBotWithMoreKills() const;
    void SyncBotsDataToAllOthers();

    // Tables ------------------------------------------------------------------------------
    std::string BuildBotsTable() const;
    std::string BuildSlotsTable() const;
    void ApplyBotsTable(const std::string& data);
    void ApplySlotsTable(const std::string& data);
    // One statistics command as a receiver applies it.
    void ApplyStatCommand(const std::string& data, int value, std::uint8_t cmd);

    // Room callbacks.
    void OnRoomPlayerPropertiesChanged(const engine::net::PlayerPtr& player, const engine::net::NetHashtable& changed);
    void OnPlayerEnter(const engine::net::PlayerPtr& player);
    void OnPlayerLeft(const engine::net::PlayerPtr& player);
    void OnMasterClientSwitched(const engine::net::PlayerPtr& newMaster);

private:
    void RegisterCalls();
    void Subscribe();
    void Unsubscribe();
    kx_AIShooter* SpawnBody(kx_AIShooter* agent, const std::string& name, Team team, bool existing);
    void SendStat(const std::string& data, int value, StatCommand cmd, engine::net::RpcTarget target);
    void SendTables(const engine::net::PlayerPtr& player);
    bool FromMaster(const engine::net::MessageInfo& info, const char* call) const;
    bool IsBotLastLife(const std::string& name) const;
    kx_GameManager* Game() const;

    bool m_subscribed = false;
    bool m_callsRegistered = false;
};

}  // namespace Vantor
