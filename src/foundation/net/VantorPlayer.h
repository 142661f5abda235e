#pragma once
// The record of one participant of a match, real player or bot, on every
// machine: name, body, team, network view, alive flag.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/types/KitEnums.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkService.h"

namespace Vantor {

class VantorBotProperties;

class VantorPlayer {
public:
    std::string Name;
    engine::Ref<engine::Transform> Actor;
    bool isRealPlayer = true;
    bool isAlive = true;
    Vantor::Team Team = Vantor::Team::None;
    engine::Ref<engine::Transform> AimPosition;

    VantorPlayer() = default;
    VantorPlayer(engine::net::NetworkView* view, bool realPlayer, bool alive);
    VantorPlayer& BuildFromView(engine::net::NetworkView* view, bool realPlayer, bool alive);

    engine::net::NetworkView* ActorView() const { return m_actorView.get(); }
    void SetActorView(engine::net::NetworkView* view);
    int ActorViewID() const { return m_viewID; }
    void SetActorViewID(int id) { m_viewID = id; }

    // The actor number of the view's owner; -1 without a view or owner (bots).
    int ActorNumber() const;
    engine::net::PlayerPtr GetNetworkPlayer() const;
    // The bot's scoreboard record, by name, through the bot lookup; null without one or for a stranger.
    VantorBotProperties* GetBotStats() const;
    // The bot manager registers how a bot's record is found (foundation knows no bots).
    using BotStatsLookup = VantorBotProperties* (*)(const std::string& name);
    static void SetBotStatsLookup(BotStatsLookup lookup);
    // "Kills", "Deaths" or "Score" of the player or bot; any other key logs and gives the default.
    engine::net::NetValue GetPlayerPropertie(const std::string& key, const engine::net::NetValue& defaultValue) const;

private:
    engine::Ref<engine::net::NetworkView> m_actorView;
    int m_viewID = 0;
};

using VantorPlayerPtr = std::shared_ptr<VantorPlayer>;

}  // namespace Vantor
