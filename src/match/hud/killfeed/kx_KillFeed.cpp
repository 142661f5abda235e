/*
 * Sends join and leave notices to the room and turns received payloads into records for the feed
 * list. A payload passes through ReadMessage, which checks the type of each value it reads,
 * escapes the texts and gives either a complete record or nothing. OnMessageReceive then hands the
 * record to the list in the scene, or logs a warning and drops the message. The leave callback is
 * registered only while the component is enabled.
 */
#include "match/hud/killfeed/kx_KillFeed.h"

#include <cstdint>

#include "foundation/localization/kx_Localization.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/hud/killfeed/kx_KillFeedUIBase.h"
#include "platform/core/Log.h"
#include "platform/text/Format.h"

namespace Vantor {

using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {

// Reads `key` as T into `out`. Absent: `required` decides; present with another type: false.
template <class T>
bool Read(const NetHashtable& data, const char* key, T& out, bool required) {
    const NetValue* value = data.Find(key);
    // An absent optional value counts as success and leaves the output as it was, so the caller's
    // default stands.
    if (!value) return !required;
    const T* typed = value->Get<T>();
    if (!typed) return false;
    out = *typed;
    return true;
}

constexpr const char* kOpen = "<localized>";
constexpr const char* kClose = "</localized>";

}  // namespace

std::string kx_KillFeed::SafeText(const std::string& text, bool resolveLocalized) {
    if (!resolveLocalized) return kx_Extensions::EscapeRichText(text);
    const kx_Localization* localization = kx_Localization::Instance();
    const std::string open(kOpen), close(kClose);
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find(open, at);
        // A missing opening tag carries npos through to the end position, so one test below covers
        // both a missing opening and a missing closing tag.
        const std::size_t keyAt = start == std::string::npos ? start : start + open.size();
        const std::size_t end = start == std::string::npos ? start : text.find(close, keyAt);
        if (end == std::string::npos) break;
        // In "A <localized>x</localized> b" the tag starts at 2, the key at 13 and the closing tag
        // at 14. "A " is escaped here, x is looked up, and the scan resumes at 26 with " b" left
        // for the tail.
        out += kx_Extensions::EscapeRichText(text.substr(at, start - at));
        const std::string key = text.substr(keyAt, end - keyAt);
        std::string localized;
        // A key without a text, or a scene without localization, shows the key itself, escaped
        // because it came from the message.
        if (localization && localization->TryGetText(key, localized))
            out += localized;  // our own asset's text
        else
            out += kx_Extensions::EscapeRichText(key);
        at = end + close.size();
    }
    // The rest after the last complete pair, including an opening tag that was never closed, is
    // escaped as ordinary text.
    if (at < text.size()) out += kx_Extensions::EscapeRichText(text.substr(at));
    return out;
}

std::optional<KillFeed> kx_KillFeed::ReadMessage(const NetHashtable& data) {
    std::int32_t type = -1;
    if (!Read(data, "mt", type, true)) return std::nullopt;
    KillFeed feed;
    std::int32_t team = 0;
    switch (type) {
        case 0: {
            std::int32_t gun = 0;
            // The message text is optional for a weapon kill; any other value missing, or any of
            // them mistyped, rejects the whole record, so a half-filled one never reaches the
            // list.
            if (!Read(data, "killer", feed.Killer, true) || !Read(data, "killed", feed.Killed, true) ||
                !Read(data, "gunid", gun, true) || !Read(data, "headshot", feed.HeadShot, true) ||
                !Read(data, "team", team, true) || !Read(data, "message", feed.Message, false))
                return std::nullopt;
            feed.GunID = gun;
            feed.messageType = KillFeedMessageType::WeaponKillEvent;
            feed.Killer = SafeText(feed.Killer, false);
            feed.Killed = SafeText(feed.Killed, false);
            feed.Message = SafeText(feed.Message, false);
            break;
        }
        case 1:
            if (!Read(data, "killer", feed.Killer, true) || !Read(data, "message", feed.Message, true) ||
                !Read(data, "team", team, true))
                return std::nullopt;
            feed.messageType = KillFeedMessageType::TeamHighlightMessage;
            feed.Killer = SafeText(feed.Killer, false);
            feed.Message = SafeText(feed.Message, false);
            break;
        case 2:
            if (!Read(data, "message", feed.Message, true)) return std::nullopt;
            feed.messageType = KillFeedMessageType::Message;
            // Only this kind resolves localized tags. In the other two kinds a tag goes through
            // the escaping like any other text.
            feed.Message = SafeText(feed.Message, true);
            break;
        default:
            return std::nullopt;
    }
    feed.KillerTeam = static_cast<Team>(team);
    return feed;
}

void kx_KillFeed::OnMessageReceive(const NetHashtable& data) {
    std::optional<KillFeed> feed = ReadMessage(data);
    if (!feed) {
        engine::Debug::LogWarning("A kill feed message with missing or mistyped values was dropped.");
        return;
    }
    // Without a feed list in the scene the record is dropped silently.
    if (kx_KillFeedUIBase* ui = kx_KillFeedUIBase::Instance()) ui->SetKillFeed(*feed);
}

void kx_KillFeed::OnEnable() {
    kx_KillFeedBase::OnEnable();
    kx_RoomCallbacks::PlayerLeftRoom.Add(this, [this](const engine::net::PlayerPtr& player) { OnPlayerLeft(player); });
}

void kx_KillFeed::OnDisable() {
    kx_RoomCallbacks::PlayerLeftRoom.RemoveAll(this);
    kx_KillFeedBase::OnDisable();
}

void kx_KillFeed::Start() {
    // Outside a room there is nobody to tell, so neither the texts are loaded nor the join notice
    // sent.
    if (!kx_RoomNetwork::InRoom()) return;
    if (const kx_Localization* localization = kx_Localization::Instance())
        LocaleStrings = localization->GetTextArray(LocaleTextIDs);
    SendMessageEvent(engine::Format("{0} {1}", kx_RoomNetwork::NickName(), kx_Localization::AsCommand("joinmatch")),
                     false);
}

void kx_KillFeed::OnPlayerLeft(const engine::net::PlayerPtr& player) {
    if (!player) return;
    SendMessageEvent(engine::Format("{0} {1}", player->nickName(), kx_Extensions::Localized("left the match", 18)),
                     true);
}

}  // namespace Vantor
