#pragma once
// The kit's facade of class-level functions: short paths to the local player, the coins, the
// game data, the runtime settings and the network call. What it fronts in higher folders is
// defined there: the local player's hub, camera ray and suicide in match/flow/kx_VantorLocalPlayer.cpp,
// the account's nickname and score in accounts/backend/kx_VantorAccount.cpp.

#include <memory>
#include <string>
#include <vector>

#include "foundation/types/KitEnums.h"
#include "platform/data/Json.h"
#include "platform/net/NetValue.h"

namespace Vantor {

class VantorPlayer;
class VantorCoin;
class kx_RuntimeSettingsProfile;
class kx_PlayerReferences;
struct DetecableInfo;

class kx_Vantor {
public:
    static thread_local float MusicVolume;
    // The runtime settings profile (the game data's working copy), or null without game data.
    static kx_RuntimeSettingsProfile* Settings();
    // The local player's hub (the game manager's), or null.
    static kx_PlayerReferences* LocalPlayerReferences();

    class LocalPlayer {
    public:
        // The local player's view id (whose hits are the local player's): -1 until the game
        // manager spawns the local player or its health starts listening.
        static int ViewID();
        static void SetViewID(int viewID);
        static thread_local std::shared_ptr<VantorPlayer> VantorActor;
        static thread_local Vantor::Team Team;

        static bool IsAlive();
        static void SetIsAlive(bool alive);
        // The local nickname, behind the clan tag and a blank for a clan member.
        static std::string FullNickName();
        // Kills the local player (false when not in a room, without a local
        // player, or when its health refuses). With increaseWarnings the
        // match's suicide count grows; past the game data's limit the player
        // is marked dead, "MaxSuicide" is stored and the room is left.
        static bool Suicide(bool increaseWarnings);
        // Registers a target with the local player's camera ray: its id, 0 without a local player.
        static std::uint8_t AddCameraRayDetection(const DetecableInfo& info);
        static void RemoveCameraDetection(const DetecableInfo& info);

        class Stats {
        public:
            // The signed-in account's total score, 0 when not signed in.
            static int GetAllTimeScore();
        };
    };

    class Network {
    public:
        static void SendNetworkCall(std::uint8_t code, const engine::net::NetHashtable& data);
    };

    class Coins {
    public:
        static const VantorCoin* GetCoinData(int coinID);
        static int GetIndexOfCoin(const VantorCoin& coin);
        static const std::vector<VantorCoin>* GetAllCoins();
    };

    class Utility {
    public:
        static bool IsLocalPlayer(int viewID) { return viewID == LocalPlayer::ViewID(); }
    };

    class GameData {
    public:
        static bool UsingWaitingRoom();
    };
};

}  // namespace Vantor
