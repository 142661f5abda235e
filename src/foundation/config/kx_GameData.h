/*
 * Declares the configuration record and the static functions that load, share and drop it. Callers
 * fetch the object through Instance(), check it for null and then use its lookups, in which list
 * positions serve as ids. The configured fields are the ones named in JsonFields(); the run-time
 * fields hold the staff login and the working settings. For a login, CheckPlayerName() tells
 * whether a name belongs to the staff, and CheckPasswordUse() then checks its password.
 */
#pragma once
// The kit's one global configuration asset "GameData": match rules and
// toggles, score and coin rules, colours, name formats, times and limits,
// scene names, the maps, the weapon catalogue, the game modes, team names and
// colours, player and bot templates, the staff list. Read through Instance();
// only the run-time fields below the configured ones change while playing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/config/GameModeSettings.h"
#include "foundation/config/KitColor.h"
#include "foundation/config/kx_GunInfo.h"
#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/ui/MapInfo.h"
#include "platform/core/Engine.h"
#include "platform/data/JsonRecord.h"
#include "foundation/config/VantorCoin.h"

namespace Vantor {

class kx_RoomNetwork;

// The values index kSeverRegionNames, so both must keep the same order: jp = 7 is sent as "jp",
// the name at position 7. A new region needs a name at its own index and a larger bound in
// RegionName and RegionIndex.
enum class SeverRegionCode : int {
    asia = 0, eu = 1, us = 2, sa = 3, none = 4, za = 5, in = 6, jp = 7, au = 8, cae = 9, kr = 10, ru = 11, rue = 12,
    usw = 13
};
enum class AmmunitionType : int { Clips = 0, Bullets = 1 };
enum class KillFeedWeaponShowMode : int { WeaponName = 0, WeaponIcon = 1 };
// Numbering starts at 1, so 0 is not a member.
enum class LobbyJoinMethod : int { DirectToMap = 1, WaitingRoom = 2 };
enum class KillCameraType : int { OrbitTarget = 0, ObserveDeath = 1 };
enum class LocalKillDisplay : int { Queqe = 0, List = 1, Custom = 2 };
enum class AutoChangeOnPickup : int { Always = 0, OnlyOnEmptySlots = 1, OnlyOnReplacements = 2, Never = 3 };
enum class LeaveSpectatorModeAction : int { AllowSelectTeam = 0, ReturnToLobby = 1 };
enum class BotKillConsideration : int { SameAsRealPlayers = 0, OnlyAffectMatchScoreboard = 1, DoNotCountAtAll = 2 };

namespace Internal::Scriptables {
// Physics layer masks of the player set-up.
class TagsAndLayersSettings {
public:
    // Each field holds bits, not a layer number: layer 3 is stored as 1 << 3 = 8.
    int LocalPlayerHitableLayers = 0;
    int RemotePlayerRootLayer = 0;
    int LocalPlayerRootLayer = 0;
    int EnvironmentOnly = 0;

    // Meant for a mask with one layer: 2048 gives 11. An unset mask gives 0, the same as the mask
    // of layer 0, so the result cannot tell the two apart.
    int GetLocalPlayerLayerIndex() const { return GetLayerMaskIndex(LocalPlayerRootLayer); }
    // log2 of the mask, truncated (a one-layer mask gives that layer's number).
    static int GetLayerMaskIndex(int mask);

    VANTOR_FIELDS(TagsAndLayersSettings, LocalPlayerHitableLayers, RemotePlayerRootLayer, LocalPlayerRootLayer,
                  EnvironmentOnly)
};
}  // namespace Internal::Scriptables

class kx_GameData {
public:
    enum class Role : int { Admin = 0, Moderator = 1 };
    enum class OutlineTypes : int { All = 0, OnlyPlayers = 1, OnlyBots = 2 };
    enum class OutlineStyle : int { Front = 0, Back = 1, Single = 2 };

    class ScoreRewards {
    public:
        int ScorePerKill = 50;
        int ScorePerHeadShot = 25;
        int ScoreForWinMatch = 100;
        int ScorePerTimePlayed = 3;
        // A rate below 1 gives 0, so a negative setting cannot take points away; at the default 3,
        // a time of 10 gives 30.
        int GetScorePerTimePlayed(int time) const { return ScorePerTimePlayed >= 1 ? ScorePerTimePlayed * time : 0; }
        VANTOR_FIELDS(ScoreRewards, ScorePerKill, ScorePerHeadShot, ScoreForWinMatch, ScorePerTimePlayed)
    };
    class VirtualCoin {
    public:
        int XPCoin = 0;
        // The least score that earns coins and also the divisor of the payout. At 0 or less no
        // score pays, which also avoids a division by zero.
        int CoinScoreValue = 1000;
        int GetCoinsPerScore(int score) const;
        VANTOR_FIELDS(VirtualCoin, XPCoin, CoinScoreValue)
    };
    class GameTeamInfo {
    public:
        // Compared exactly, case included.
        std::string UserName;
        Role m_Role = Role::Moderator;
        // "pbkdf2-sha256$<iterations>$<salt, Base64>$<key, Base64>"; empty: never matches.
        std::string Password;
        KitColor m_Color = engine::Color::white();
        VANTOR_FIELDS(GameTeamInfo, UserName, m_Role, Password, m_Color)
    };
    class OutlineColors {
    public:
        KitColor single = engine::Color::white();
        KitColor front = engine::Color::white();
        KitColor back = engine::Color::white();
        VANTOR_FIELDS(OutlineColors, single, front, back)
    };

    // Configured fields ------------------------------------------------------------
    SeverRegionCode DefaultServer = SeverRegionCode::usw;
    bool offlineMode = false;
    bool verifySingleSession = true;
    bool UseLobbyChat = true;
    bool UseVoiceChat = true;
    // The lobby chat's channels joined on connect, and the past messages asked for in each.
    std::vector<std::string> ChannelsToJoinOnConnect = {"global"};
    int HistoryLengthToFetch = 20;
    bool BulletTracer = false;
    bool DropGunOnDeath = true;
    bool SelfGrenadeDamage = true;
    bool CanFireWhileRunning = true;
    bool HealthRegeneration = true;
    bool ShowTeamMateHealthBar = true;
    bool CanChangeTeam = false;
    bool ShowBlood = true;
    bool enableProne = false;
    bool DetectAFK = false;
    bool MasterCanKickPlayers = true;
    bool ArriveKitsCauseDamage = true;
    bool CalculateNetworkFootSteps = false;
    bool ShowNetworkStats = false;
    bool RememberPlayerName = true;
    bool ShowWeaponLoadout = true;
    bool useCountDownOnStart = true;
    bool showCrosshair = true;
    bool showDamageIndicator = true;
    bool doSpawnHandMeshEffect = true;
    bool playerCameraWiggle = true;
    bool showDeathIcons = true;
    bool allowFallDamage = true;
    bool realisticBullets = true;
    bool bulletDecals = true;
    bool showProjectilesTrails = true;
    bool enableBlockchain = true;
    bool enableRadioCommand = true;
    bool enableSpawnSelection = true;
    bool loginInstantly = true;
    // Channels run from 0 to 1: this is 255, 235 and 4 out of 255, an opaque yellow.
    KitColor spawnColor{1.0f, 0.9215686f, 0.0156863f, 1.0f};
    bool playerOutline = true;
    OutlineTypes outlineTypes = OutlineTypes::All;
    bool enableFriendsOutline = true;
    OutlineStyle friendsOutlineStyle = OutlineStyle::Front;
    OutlineColors friendsOutlineColors;
    bool enableOpponentOutlines = true;
    OutlineStyle opponentOutlineStyle = OutlineStyle::Front;
    OutlineColors opponentOutlineColors;
    bool AutoWeaponFire = false;
    AmmunitionType AmmoType = AmmunitionType::Bullets;
    KillFeedWeaponShowMode killFeedWeaponShowMode = KillFeedWeaponShowMode::WeaponIcon;
    LobbyJoinMethod lobbyJoinMethod = LobbyJoinMethod::WaitingRoom;
    KillCameraType killCameraType = KillCameraType::ObserveDeath;
    LocalKillDisplay localKillsShowMode = LocalKillDisplay::Queqe;
    AutoChangeOnPickup switchToPickupWeapon = AutoChangeOnPickup::OnlyOnEmptySlots;
    LeaveSpectatorModeAction onLeaveSpectatorMode = LeaveSpectatorModeAction::AllowSelectTeam;
    BotKillConsideration howConsiderBotsEliminations = BotKillConsideration::SameAsRealPlayers;
    ScoreRewards ScoreReward;
    VirtualCoin VirtualCoins;
    // Items name coins by their position here (NoAllowedCoins), so reordering the list changes
    // which coins an item refuses.
    std::vector<VantorCoin> gameCoins;
    KitColor enable = engine::Color::green();
    KitColor disable = engine::Color::red();
    KitColor sameTeam = engine::Color::white();
    KitColor opponentTeam = engine::Color::red();
    std::string guestNameFormat = "Guest {0}";
    std::string botsNameFormat = "BOT {0}";
    int SpawnProtectedTime = 5;
    int CountDownTime = 7;
    float PlayerRespawnTime = 5;
    int MaxFriendsAdded = 25;
    int BulletHitDetectionStep = 2;
    int SpectatorsCount = 1;
    int afterMatchCountdown = 10;
    float AFKTimeLimit = 60;
    int MaxChangeTeamTimes = 3;
    int maxSuicideAttempts = 3;
    std::string MainMenuScene = "MainMenu";
    std::string OnDisconnectScene = "MainMenu";
    KitColor highLightColor = engine::Color::green();
    std::vector<Internal::Structures::MapInfo> AllScenes;
    // The position is the weapon's ID, used by GetWeapon() and returned by GetWeaponID().
    // Inserting or moving an entry changes the IDs behind it; adding at the end keeps them.
    std::vector<kx_GunInfo> AllWeapons;
    int adrenalineShotHealth = 50;
    int totalAdrenalineShot = 3;
    engine::Json defaultSettings;  // the runtime settings profile, kept as configured
    std::vector<GameModeSettings> gameModes;
    std::string Team1Name = "Team1";
    KitColor Team1Color = engine::Color::blue();
    std::string Team2Name = "Team2";
    KitColor Team2Color = engine::Color::green();
    std::string Spectator = "Spectator";
    KitColor SpectatorColor = engine::Color::green();
    std::string Player1;  // template names
    std::string Player2;
    std::string BotTeam1;
    std::string BotTeam2;
    std::string mouseLookSettings;  // asset names
    std::string weaponSlotRuler;
    // TagsAndLayerSettings() copies this once per loaded asset; a later change here does not reach
    // the copy.
    Internal::Scriptables::TagsAndLayersSettings tagsAndLayersSettings;
    std::string sceneLoader;  // template name
    std::vector<GameTeamInfo> GameTeam;

    // Run-time fields ----------------------------------------------------------------
    std::optional<GameTeamInfo> CurrentTeamUser;
    bool isChating = false;
    std::string _role;
    // Empty until RuntimeSettings() fills it, and again after ResetInstance(). References from
    // RuntimeSettings() end with it, so fetch them again after a reset.
    std::optional<kx_RuntimeSettingsProfile> m_settingProfile;

    // Access -------------------------------------------------------------------------
    // The cached asset; loads it synchronously (with a notice) when nothing is
    // cached and no asynchronous load runs. Null while an asynchronous load runs.
    static kx_GameData* Instance();
    // A routine for the caller to run: loads the asset over frames and caches it.
    static engine::Routine AsyncLoadData();
    static void OnDataCached();
    // Follows the asynchronous route: a synchronous load through Instance() leaves it as it was.
    // Test the pointer from Instance() to know whether data is there.
    static bool isDataCached();
    // Stays true after the load itself is done, until Instance() or the loading routine takes the
    // result in.
    static bool isCaching();
    // Run once when the game starts playing, before the first scene's objects:
    // makes sure the network facade exists.
    static void RuntimeInitialize();
    // Null until RuntimeInitialize() has run on this thread.
    static kx_RoomNetwork* NetworkGameInstance();
    // Keeps the loaded asset, so Instance() still answers at once; AsyncLoadData() then merely
    // sets the cached flag again.
    static void ResetInstance();
    // Drops the cached asset (its run-time fields with it).
    static void UnloadAsset();

    static std::string GameVersion();
    // An ID out of range falls back to the first weapon, and an empty list to a default entry. The
    // reference points into the list, so it must not outlive the cached asset.
    const kx_GunInfo& GetWeapon(int ID) const;
    // The first exact match wins; -1 for an unknown name. Check for -1 before calling GetWeapon(),
    // which would turn it into the first weapon.
    int GetWeaponID(const std::string& gunName) const;
    std::vector<std::string> AllWeaponStringList() const;
    // Returns 0 for an accepted ordinary name, 1 for a staff name and 2 for one that contains '['
    // or '{'. The staff list is tested first, so a staff name with a bracket gives 1.
    int CheckPlayerName(const std::string& name);
    bool CheckPasswordUse(const std::string& name, const std::string& password);
    // A staff password digest in the form GameTeamInfo::Password expects.
    static std::string MakePasswordDigest(const std::string& password, int iterations = 100000);
    // False, not an error, for an empty password or a digest with a wrong scheme, part count,
    // iteration count or Base64 text. Iterations from 1 to 10000000 are accepted, which bounds the
    // work of one check.
    static bool VerifyPasswordDigest(const std::string& digest, const std::string& password);
    std::string RolePrefix();
    // The working copy of the configured profile, made on first use.
    kx_RuntimeSettingsProfile& RuntimeSettings();
    // Null when Instance() is null. The pointer lasts until the asset is unloaded or loaded anew,
    // so fetch it again instead of storing it.
    static const Internal::Scriptables::TagsAndLayersSettings* TagsAndLayerSettings();

    // Joins three field lists into one tuple. A new configured field must be added to one of them,
    // or it stays out of the JSON. CurrentTeamUser and the other run-time fields are absent, so
    // they are not part of the asset.
    static constexpr auto JsonFields() {
        return std::tuple_cat(
            std::make_tuple(VANTOR_JSON_FOR_EACH(
                VANTOR_JSON_FIELD_ENTRY, kx_GameData, DefaultServer, offlineMode, verifySingleSession, UseLobbyChat,
                UseVoiceChat, BulletTracer, DropGunOnDeath, SelfGrenadeDamage, CanFireWhileRunning, HealthRegeneration,
                ShowTeamMateHealthBar, CanChangeTeam, ShowBlood, enableProne, DetectAFK, MasterCanKickPlayers,
                ArriveKitsCauseDamage, CalculateNetworkFootSteps, ShowNetworkStats, RememberPlayerName,
                ShowWeaponLoadout, useCountDownOnStart, showCrosshair, showDamageIndicator, doSpawnHandMeshEffect,
                playerCameraWiggle, showDeathIcons, allowFallDamage, realisticBullets, bulletDecals,
                showProjectilesTrails, enableBlockchain, enableRadioCommand, enableSpawnSelection, loginInstantly,
                spawnColor, playerOutline, outlineTypes, enableFriendsOutline, friendsOutlineStyle,
                friendsOutlineColors, enableOpponentOutlines, opponentOutlineStyle, opponentOutlineColors,
                AutoWeaponFire, AmmoType, killFeedWeaponShowMode, lobbyJoinMethod, killCameraType,
                localKillsShowMode)),
            std::make_tuple(VANTOR_JSON_FOR_EACH(
                VANTOR_JSON_FIELD_ENTRY, kx_GameData, switchToPickupWeapon, onLeaveSpectatorMode,
                howConsiderBotsEliminations, ScoreReward, VirtualCoins, gameCoins, enable, disable, sameTeam,
                opponentTeam, guestNameFormat, botsNameFormat, SpawnProtectedTime, CountDownTime, PlayerRespawnTime,
                MaxFriendsAdded, BulletHitDetectionStep, SpectatorsCount, afterMatchCountdown, AFKTimeLimit,
                MaxChangeTeamTimes, maxSuicideAttempts, MainMenuScene, OnDisconnectScene, highLightColor, AllScenes,
                AllWeapons, adrenalineShotHealth, totalAdrenalineShot, defaultSettings, gameModes, Team1Name,
                Team1Color, Team2Name, Team2Color, Spectator, SpectatorColor, Player1, Player2, BotTeam1, BotTeam2,
                mouseLookSettings, weaponSlotRuler, tagsAndLayersSettings, sceneLoader, GameTeam)),
            std::make_tuple(VANTOR_JSON_FOR_EACH(VANTOR_JSON_FIELD_ENTRY, kx_GameData, ChannelsToJoinOnConnect,
                                                 HistoryLengthToFetch)));
    }

private:
    std::uint64_t roleGeneration_ = 0;
    bool roleComputed_ = false;
};

}  // namespace Vantor
