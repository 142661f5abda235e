#pragma once
// The match's kill feed as the rest of the game sees it: the scene's one kill
// feed, reached through Instance(), sends kill, team-highlight and plain
// messages to the room (custom event 106) and takes every one received.
// Without a kill feed in the scene the static senders do nothing.

#include <map>
#include <string>

#include "foundation/update/kx_Behaviour.h"
#include "platform/net/NetValue.h"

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

    // The kill feed of the loaded scenes (searched once and cached), or null.
    static kx_KillFeedBase* Instance();

    // Payloads of event 106 (enumerations travel as ints; every message carries "mt").
    static engine::net::NetHashtable KillMessagePayload(const FeedData& feedData);
    static engine::net::NetHashtable TeamHighlightPayload(const std::string& teamHighlightMessage,
                                                          const std::string& normalMessage, Vantor::Team playerTeam);
    static engine::net::NetHashtable MessagePayload(const std::string& message);

    // Sent to the room, the sender included.
    virtual void SendKillMessageEvent(const FeedData& feedData);
    // localOnly: shown here only, never sent.
    virtual void SendMessageEvent(const std::string& message, bool localOnly);
    virtual void SendTeamHighlightMessage(const std::string& teamHighlightMessage, const std::string& normalMessage,
                                          Vantor::Team playerTeam);
    virtual void OnMessageReceive(const engine::net::NetHashtable& data) = 0;
};

}  // namespace Vantor
