#pragma once
// Free for all: the player or bot with most kills leads; the round ends when
// the leader's kills reach the room's goal. In offline play the local player
// reaching the goal does not end the match, a bot does.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/events/kx_Event.h"
#include "foundation/net/VantorPlayer.h"
#include "modes/IGameMode.h"
#include "platform/core/Engine.h"

namespace Vantor {

class kx_FreeForAll : public engine::Behaviour, public IGameMode {
public:
    // Sorts in place, stable, with `compare(a, b)` > 0 meaning b goes before a. Terminates and
    // keeps every element for any comparison, however inconsistent (actors whose kills cannot be
    // read compare as equal to everyone).
    template <class T, class Compare>
    static void StableInsertionSort(std::vector<T>& list, Compare compare) {
        for (std::size_t i = 1; i < list.size(); ++i)
            for (std::size_t j = i; j > 0 && compare(list[j - 1], list[j]) > 0; --j) std::swap(list[j - 1], list[j]);
    }
    // Kills of b minus kills of a; 0 when either cannot be read.
    static int CompareByKills(const VantorPlayerPtr& a, const VantorPlayerPtr& b);
    // The actor's kills, nothing when they cannot be read.
    static std::optional<int> KillsOf(const VantorPlayer& actor);

    bool isSub = false;
    std::vector<VantorPlayerPtr> FFAPlayerSort;

    // Claims the match when created in a room (before the match timer starts).
    void Awake() override;
    void OnDisable() override;

    // The goal check, whenever a player's "Kills" change.
    void CheckScore();
    // The first of the last sort, or the local actor.
    VantorPlayerPtr GetBestPlayer() const;
    bool claimed() const { return claimed_; }

    void OnFinishTime(bool gameOver) override;
    void OnLocalPoint(int, Team) override {}
    void OnLocalPlayerKill() override {}
    void OnLocalPlayerDeath() override {}
    void OnOtherPlayerEnter(const engine::net::PlayerPtr&) override {}
    void OnOtherPlayerLeave(const engine::net::PlayerPtr&) override {}
    void OnRoomPropertiesUpdate(const engine::net::NetHashtable&) override {}
    bool isLocalPlayerWinner() const override;

private:
    // Rebuilds FFAPlayerSort: the actors whose kills can be read, most first, then the others.
    void SortPlayers();
    void OnPlayerPropertiesUpdate(const engine::net::NetHashtable& changed);
    static void FinishRound();

    bool claimed_ = false;
    kx_ListenerId propertiesListener_ = 0;
};

}  // namespace Vantor
