/*
 * Builds a participant's record from a network view and answers questions about its owner and its
 * statistics. BuildFromView reads the team, and a bot's name, from the view's instantiation data,
 * whose layout differs between real players and bots. GetPlayerPropertie takes a real player's
 * numbers from the network player's properties, and a bot's from the record found through the
 * registered lookup.
 */
#include "foundation/net/VantorPlayer.h"

#include "foundation/net/kx_Extensions.h"
#include "foundation/types/VantorBotProperties.h"

namespace Vantor {

using engine::net::NetValue;
using engine::net::Network;

VantorPlayer::VantorPlayer(engine::net::NetworkView* view, bool realPlayer, bool alive) {
    BuildFromView(view, realPlayer, alive);
}

void VantorPlayer::SetActorView(engine::net::NetworkView* view) {
    m_actorView = view;
    m_viewID = view ? view->viewId() : 0;
}

VantorPlayer& VantorPlayer::BuildFromView(engine::net::NetworkView* view, bool realPlayer, bool alive) {
    isRealPlayer = realPlayer;
    isAlive = alive;
    // Without a view just the two flags change; without instantiation data the body and view are
    // set, but name and team keep their values.
    if (!view) return *this;
    Actor = view->transform();
    SetActorView(view);
    AimPosition = Actor;
    const auto& data = view->instantiationData();
    if (data.empty()) return *this;
    auto teamAt = [&](std::size_t i) {
        Vantor::Team t;
        if (const NetValue* v = data.At(i); v && v->GetEnum(kTeamNetTypeId, t)) Team = t;
    };
    if (realPlayer) {
        if (auto owner = view->owner(); owner && !owner->nickName().empty()) Name = owner->nickName();
        teamAt(0);
    } else {
        // A bot has its name at index 0 and its team at index 1; a real player has the team at 0
        // and is named by the view's owner.
        if (const std::string* name = data[0].Get<std::string>()) Name = *name;
        teamAt(1);
    }
    return *this;
}

int VantorPlayer::ActorNumber() const {
    auto* view = ActorView();
    if (!view) return -1;
    auto owner = view->owner();
    return owner ? owner->actorNumber() : -1;
}

engine::net::PlayerPtr VantorPlayer::GetNetworkPlayer() const {
    if (auto* view = ActorView()) return view->owner();
    if (!Network().InRoom()) return nullptr;
    // Without a view the player is searched by nickname, and the first match wins.
    for (const auto& p : Network().PlayerList())
        if (p->nickName() == Name) return p;
    return nullptr;
}

namespace {
// Per thread: a lookup registered on one thread is not seen on another.
thread_local VantorPlayer::BotStatsLookup t_botStatsLookup = nullptr;
}  // namespace

void VantorPlayer::SetBotStatsLookup(BotStatsLookup lookup) { t_botStatsLookup = lookup; }

VantorBotProperties* VantorPlayer::GetBotStats() const { return t_botStatsLookup ? t_botStatsLookup(Name) : nullptr; }

NetValue VantorPlayer::GetPlayerPropertie(const std::string& key, const NetValue& defaultValue) const {
    const bool known = key == "Kills" || key == "Deaths" || key == "Score";
    if (!known) {
        engine::Debug::LogWarning("Propertie " + key + " has not been setup yet.");
        return defaultValue;
    }
    if (isRealPlayer) {
        auto player = GetNetworkPlayer();
        if (!player) return defaultValue;
        if (key == "Kills") return NetValue(kx_Extensions::GetKills(player));
        if (key == "Deaths") return NetValue(kx_Extensions::GetDeaths(player));
        return NetValue(kx_Extensions::GetPlayerScore(player));
    }
    const VantorBotProperties* stats = GetBotStats();
    if (!stats) return defaultValue;
    if (key == "Kills") return NetValue(static_cast<std::int32_t>(stats->Kills));
    if (key == "Deaths") return NetValue(static_cast<std::int32_t>(stats->Deaths));
    return NetValue(static_cast<std::int32_t>(stats->Score));
}

}  // namespace Vantor
