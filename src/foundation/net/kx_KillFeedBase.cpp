/*
 * Turns kills, highlights and plain texts into hashtables and sends them to the room under the
 * single event code KillFeed. Each payload builder writes an "mt" number (0 kill, 1 team
 * highlight, 2 plain message), so a receiver can tell which keys to expect. A local death enters
 * through the onPlayerDied listener, which is held between OnEnable and OnDisable, and leaves
 * through the same send methods as other messages. What is done with a received message is left to
 * the subclass in OnMessageReceive.
 */
#include "foundation/net/kx_KillFeedBase.h"

#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/net/EventCodes.h"
#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_KillFeedBase> t_instance;
}

kx_KillFeedBase* kx_KillFeedBase::Instance() {
    return FindCachedInScene(t_instance);
}

// CenterText is not copied. "gunid" and "headshot" are written even when the caller did not add
// them, as int 0 and false, so both keys are present in each kill payload with a typed value.
engine::net::NetHashtable kx_KillFeedBase::KillMessagePayload(const FeedData& feedData) {
    engine::net::NetHashtable table;
    table.Set("killer", feedData.LeftText);
    table.Set("killed", feedData.RightText);
    auto gun = feedData.Data.find("gunid");
    table.Set("gunid", gun != feedData.Data.end() ? gun->second : engine::net::NetValue(std::int32_t{0}));
    auto head = feedData.Data.find("headshot");
    table.Set("headshot", head != feedData.Data.end() ? head->second : engine::net::NetValue(false));
    table.Set("team", static_cast<std::int32_t>(feedData.Team));
    table.Set("mt", std::int32_t{0});
    return table;
}

// The highlighted text travels under "killer", the key that carries the killer's name in a kill
// message, and the rest of the sentence under "message". Only "mt" tells the two layouts apart, so
// a reader has to look at it first.
engine::net::NetHashtable kx_KillFeedBase::TeamHighlightPayload(const std::string& teamHighlightMessage,
                                                                const std::string& normalMessage, Team playerTeam) {
    engine::net::NetHashtable table;
    table.Set("killer", teamHighlightMessage);
    table.Set("team", static_cast<std::int32_t>(playerTeam));
    table.Set("message", normalMessage);
    table.Set("mt", std::int32_t{1});
    return table;
}

engine::net::NetHashtable kx_KillFeedBase::MessagePayload(const std::string& message) {
    engine::net::NetHashtable table;
    table.Set("message", message);
    table.Set("mt", std::int32_t{2});
    return table;
}

void kx_KillFeedBase::SendKillMessageEvent(const FeedData& feedData) {
    kx_Vantor::Network::SendNetworkCall(EventCodes::KillFeed, KillMessagePayload(feedData));
}

void kx_KillFeedBase::SendKillLine(const std::string& killer, const std::string& victim, Team team, int gunID,
                                   bool headShot) {
    kx_KillFeedBase* feed = Instance();
    if (!feed) return;
    FeedData line;
    line.LeftText = killer;
    line.RightText = victim;
    line.Team = team;
    // The cast fixes the stored type as a 32-bit integer, the same type as the default in
    // KillMessagePayload.
    line.AddData("gunid", static_cast<std::int32_t>(gunID));
    line.AddData("headshot", headShot);
    feed->SendKillMessageEvent(line);
}

void kx_KillFeedBase::SendMessageEvent(const std::string& message, bool localOnly) {
    // The local branch hands the same payload straight to OnMessageReceive, so a local message and
    // a sent one reach the subclass in one format.
    if (localOnly)
        OnMessageReceive(MessagePayload(message));
    else
        kx_Vantor::Network::SendNetworkCall(EventCodes::KillFeed, MessagePayload(message));
}

void kx_KillFeedBase::SendTeamHighlightMessage(const std::string& teamHighlightMessage,
                                               const std::string& normalMessage, Team playerTeam) {
    kx_Vantor::Network::SendNetworkCall(EventCodes::KillFeed,
                                        TeamHighlightPayload(teamHighlightMessage, normalMessage, playerTeam));
}

// A second icon under a listed name is dropped and the first sprite stays. New entries go to the
// end, which keeps earlier indexes valid; gun ids of the form ~index depend on that, for example
// ~(-3) gives entry 2.
void kx_KillFeedBase::AddCustomIcon(const std::string& keyName, std::shared_ptr<engine::Sprite> icon) {
    if (GetCustomIconIndex(keyName) >= 0) return;
    CustomIcons entry;
    entry.Name = keyName;
    entry.Icon = std::move(icon);
    customIcons.push_back(std::move(entry));
}

int kx_KillFeedBase::GetCustomIconIndex(const std::string& keyName) const {
    for (std::size_t i = 0; i < customIcons.size(); ++i)
        if (customIcons[i].Name == keyName) return static_cast<int>(i);
    return -1;
}

// The pointer refers into the vector itself, so use it at once: a later AddCustomIcon may
// reallocate the list and leave it dangling.
const kx_KillFeedBase::CustomIcons* kx_KillFeedBase::GetCustomIconByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(customIcons.size())) return nullptr;
    return &customIcons[static_cast<std::size_t>(index)];
}

std::shared_ptr<engine::Sprite> kx_KillFeedBase::GetCustomIcon(const std::string& keyName) const {
    const int index = GetCustomIconIndex(keyName);
    if (index < 0) {
        engine::Debug::LogWarning("Custom icon " + keyName + " has not been register in the custom icons list");
        return nullptr;
    }
    return customIcons[static_cast<std::size_t>(index)].Icon;
}

void kx_KillFeedBase::OnEnable() {
    kx_Behaviour::OnEnable();
    // The listener captures this object, and registering it under the same pointer is what lets
    // RemoveAll(this) in OnDisable find it again.
    kx_EventHandler::onPlayerDied.Add(this, kx_ListenerOrder::KillFeed,
                                      [this](const PlayerDied& death) { OnPlayerDied(death); });
}

void kx_KillFeedBase::OnDisable() {
    kx_EventHandler::onPlayerDied.RemoveAll(this);
    kx_Behaviour::OnDisable();
}

// The local player's own death: a suicide or a fall is told to the room, and a bot's kill has its
// line sent from here (a player's kill line comes from the killer's machine with its credit).
void kx_KillFeedBase::OnPlayerDied(const PlayerDied& death) {
    // Requiring a local death leaves the sending to the machine of the player who died, so the
    // room does not get one line per client. The Instance() test keeps a second enabled kill feed
    // from sending the same death again.
    if (!death.local || Instance() != this) return;
    const std::string localName = kx_RoomNetwork::NickName();
    if (death.killer == localName)
        SendTeamHighlightMessage(localName,
                                 death.cause == DamageCause::FallDamage
                                     ? kx_Extensions::Localized(kx_GameTexts::DeathByFall, 20)
                                     : kx_Extensions::Localized(kx_GameTexts::CommittedSuicide, 19),
                                 kx_Vantor::LocalPlayer::Team);
    if (death.cause == DamageCause::Bot)
        SendKillLine(death.killer, death.victim, kx_Vantor::LocalPlayer::Team, death.gunID, death.headShot);
}

}  // namespace Vantor
