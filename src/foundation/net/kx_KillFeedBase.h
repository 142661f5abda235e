#pragma once
// The match's kill feed as the rest of the game sees it: the scene's one kill
// feed, reached through Instance(), sends kill, team-highlight and plain
// messages to the room (custom event 106) and takes every one received.
// Without a kill feed in the scene the static senders do nothing.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/MatchFacts.h"
#include "foundation/update/kx_Behaviour.h"
#include "platform/net/NetValue.h"
#include "platform/render/Sprite.h"

namespace Vantor {

class kx_KillFeedBase : public kx_Behaviour {
public:
    // One kill: killer (left), victim (right), the killer's team and extra
    // values ("gunid" int, "headshot" bool).
    class FeedData {
    public:
        std::string LeftText;
        std::string CenterText;  // not sent
        std::string RightText;
        Vantor::Team Team = Vantor::Team::None;
        std::map<std::string, engine::net::NetValue> Data;
        void AddData(const std::string& key, engine::net::NetValue value) { Data[key] = std::move(value); }
    };

    // An icon for a killer that is no catalogue weapon (a helicopter, a missile).
    // Such a kill carries gun id ~index (index 0 -> -1, index 2 -> -3).
    class CustomIcons {
    public:
        std::string Name;
        std::shared_ptr<engine::Sprite> Icon;
    };

    std::vector<CustomIcons> customIcons;

    // The kill feed of the loaded scenes (searched once and cached), or null.
    static kx_KillFeedBase* Instance();

    // The scene's kill feed hears every death first (kx_ListenerOrder::KillFeed).
    void OnEnable() override;
    void OnDisable() override;
    void OnPlayerDied(const PlayerDied& death);

    // Payloads of event 106 (enumerations travel as ints; every message carries "mt").
    static engine::net::NetHashtable KillMessagePayload(const FeedData& feedData);
    static engine::net::NetHashtable TeamHighlightPayload(const std::string& teamHighlightMessage,
                                                          const std::string& normalMessage, Vantor::Team playerTeam);
    static engine::net::NetHashtable MessagePayload(const std::string& message);

    // Sent to the room, the sender included.
    virtual void SendKillMessageEvent(const FeedData& feedData);
    // Sends the kill line "killer, victim" in `team`'s colour with the gun's icon ("gunid",
    // "headshot") through the scene's kill feed; nothing without one.
    static void SendKillLine(const std::string& killer, const std::string& victim, Vantor::Team team, int gunID,
                             bool headShot);
    // localOnly: shown here only, never sent.
    virtual void SendMessageEvent(const std::string& message, bool localOnly);
    virtual void SendTeamHighlightMessage(const std::string& teamHighlightMessage, const std::string& normalMessage,
                                          Vantor::Team playerTeam);
    virtual void OnMessageReceive(const engine::net::NetHashtable& data) = 0;
    // Adds the icon unless one of that name is listed.
    virtual void AddCustomIcon(const std::string& keyName, std::shared_ptr<engine::Sprite> icon);
    // Index of the first icon of that name, -1 when none.
    virtual int GetCustomIconIndex(const std::string& keyName) const;
    // The entry at the index, or null past the list (or below 0).
    virtual const CustomIcons* GetCustomIconByIndex(int index) const;
    // The named icon's sprite; null (with a warning) when not listed.
    virtual std::shared_ptr<engine::Sprite> GetCustomIcon(const std::string& keyName) const;
};

}  // namespace Vantor
