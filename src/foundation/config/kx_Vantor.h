#pragma once
// The kit's facade of class-level functions: short paths to the local player, the coins, the
// game data, the runtime settings and the network call.

#include <memory>
#include <string>
#include <vector>

#include "foundation/types/KitEnums.h"
#include "platform/data/Json.h"
#include "platform/net/NetValue.h"

namespace Vantor {

class VantorPlayer;
class VantorCoin;

class kx_Vantor {
public:
    static thread_local float MusicVolume;
    static engine::Json* Settings();

    class LocalPlayer {
    public:
        // Set by the game manager when the local player spawns.
        static thread_local int ViewID;
        static thread_local std::shared_ptr<VantorPlayer> VantorActor;
        static thread_local Vantor::Team Team;

        static bool IsAlive();
        static void SetIsAlive(bool alive);
        // The local nickname, behind the clan tag and a blank for a clan member.
        static std::string FullNickName();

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
        static bool IsLocalPlayer(int viewID) { return viewID == LocalPlayer::ViewID; }
    };

    class GameData {
    public:
        static bool UsingWaitingRoom();
    };
};

}  // namespace Vantor
