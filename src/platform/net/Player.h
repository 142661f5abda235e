#pragma once
// A player of the current room as this client knows it. Players are shared:
// a handle kept after the player left still reads (its last state) and says
// so through inRoom().

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/NetValue.h"

namespace engine::net {

class Player;
using PlayerPtr = std::shared_ptr<Player>;

class Player {
public:
    Player(std::int32_t actorNumber, bool isLocal) : actorNumber_(actorNumber), isLocal_(isLocal) {}

    std::int32_t actorNumber() const { return actorNumber_; }
    const std::string& nickName() const { return nickName_; }
    const std::string& userId() const { return userId_; }
    bool isLocal() const { return isLocal_; }
    bool isInactive() const { return inactive_; }
    // Still a player of the room this client is in.
    bool inRoom() const { return inRoom_; }
    bool isMasterClient() const;
    const NetHashtable& customProperties() const { return properties_; }

    // Writes properties through the server (compare-and-set with expected);
    // the local copy changes when the server reports the change. False when
    // the player is not in the current room.
    bool SetCustomProperties(const NetHashtable& properties, const NetHashtable& expected = {});
    // The nickname of the local player (use Network::SetNickName).
    std::string ToString() const;

    // The service's per-player score, carried as the player property "score"
    // and reported like any other. A write this client made counts at once:
    // additions made before the server reports the last one are not lost.
    static constexpr const char* kScoreKey = "score";
    std::int32_t GetScore() const;
    bool SetScore(std::int32_t score);
    bool AddScore(std::int32_t amount);

private:
    friend class NetworkService;
    std::int32_t actorNumber_;
    bool isLocal_;
    std::string nickName_;
    std::string userId_;
    NetHashtable properties_;
    bool inactive_ = false;
    bool inRoom_ = true;
    // The score this client wrote last and the server has not reported yet.
    std::optional<std::int32_t> writtenScore_;

    // Told of every property change the server reports for this player.
    void OnPropertiesReported(const NetHashtable& changed);
};

}  // namespace engine::net
