/*
 * Reads and changes match state kept in network properties, and looks things up in the game data,
 * the preferences and the localization. The property getters turn a missing player, room or value
 * into 0, Team::None or FFA, so a caller cannot tell an absent score from a zero one. Kills,
 * deaths and scores change through kx_PropertyWriter, as amounts to add rather than new totals,
 * while a player's team is written directly as a name.
 */
#include "foundation/net/kx_Extensions.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/localization/kx_Localization.h"
#include "foundation/net/kx_PropertyWriter.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "platform/app/Application.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Format.h"

namespace Vantor {

using engine::net::NetHashtable;
using engine::net::NetValue;
using engine::net::Network;
using PK = PropertiesKeys;

namespace {
int IntProperty(const kx_Extensions::PlayerPtr& player, const char* key) {
    return player ? player->customProperties().ValueOr<std::int32_t>(key, 0) : 0;
}

// The parameters are taken by value because a coroutine keeps those in its frame; references could
// dangle once the wait suspends and the caller returns.
engine::Routine WaitThenCall(float time, std::function<void()> callback) {
    co_await engine::WaitForSeconds(time);
    if (callback) callback();
}
}  // namespace

Team kx_Extensions::GetPlayerTeam(const PlayerPtr& player) {
    if (!player) return Team::None;
    const std::string* text = player->customProperties().Find(PK::TeamKey)
                                  ? player->customProperties().Find(PK::TeamKey)->Get<std::string>()
                                  : nullptr;
    // Absent, of another type, or not a known team name: all three read as None.
    if (!text) return Team::None;
    auto team = ParseTeam(*text);
    if (!team || *team == Team::None) return Team::None;
    return *team;
}

void kx_Extensions::SetPlayerTeam(const PlayerPtr& player, Team team) {
    // Stored as text, the form that GetPlayerTeam parses.
    if (player) player->SetCustomProperties(NetHashtable{{PK::TeamKey, NetValue(std::string(TeamName(team)))}});
}

int kx_Extensions::GetKills(const PlayerPtr& player) { return IntProperty(player, PK::KillsKey); }
int kx_Extensions::GetDeaths(const PlayerPtr& player) { return IntProperty(player, PK::DeathsKey); }
int kx_Extensions::GetPlayerScore(const PlayerPtr& player) { return IntProperty(player, PK::ScoreKey); }

void kx_Extensions::PostKill(const PlayerPtr& player, int kills) { kx_PropertyWriter::AddToPlayer(player, PK::KillsKey, kills); }
void kx_Extensions::PostDeaths(const PlayerPtr& player, int deaths) {
    kx_PropertyWriter::AddToPlayer(player, PK::DeathsKey, deaths);
}
void kx_Extensions::PostScore(const PlayerPtr& player, int score) { kx_PropertyWriter::AddToPlayer(player, PK::ScoreKey, score); }

std::string kx_Extensions::EscapeRichText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Replacing the opening bracket is enough to keep a nickname from forming a tag, and the
        // wide sign still looks much the same. Testing single bytes works in UTF-8, where 0x3C
        // does not occur inside a longer sequence.
        if (c == '<')
            out += "\xEF\xBC\x9C";  // U+FF1C FULLWIDTH LESS-THAN SIGN
        else
            out += c;
    }
    return out;
}

std::string kx_Extensions::NickNameAndRole(const PlayerPtr& player) {
    if (!player) return {};
    const std::string nick = EscapeRichText(player->nickName());
    const NetValue* role = player->customProperties().Find(PK::UserRole);
    const std::string* roleText = role ? role->Get<std::string>() : nullptr;
    // An empty role (a player without a staff role) shows the name alone.
    if (!roleText || roleText->empty()) return nick;
    // The role is the second argument but is printed first, in bold: nickname Al with role Mod
    // reads "Mod Al".
    return engine::Format("<b>{1}</b> {0}", nick, *roleText);
}

bool kx_Extensions::isTeamMate(const PlayerPtr& player) {
    // Two players who both read as None compare equal, so this is also true when neither has a
    // team.
    return GetPlayerTeam(player) == GetPlayerTeam(Network().LocalPlayer());
}

std::vector<kx_Extensions::PlayerPtr> kx_Extensions::GetPlayersInTeam(Team team) {
    std::vector<PlayerPtr> out;
    if (!Network().InRoom()) return out;
    // Asking for Team::None collects the players whose team is missing or unreadable.
    for (const auto& p : Network().PlayerList())
        if (GetPlayerTeam(p) == team) out.push_back(p);
    return out;
}

int kx_Extensions::GetRoomScore(const engine::net::RoomPtr& room, Team team) {
    if (!room) return 0;
    if (team == Team::Team1) return room->customProperties().ValueOr<std::int32_t>(PK::Team1Score, 0);
    if (team == Team::Team2) return room->customProperties().ValueOr<std::int32_t>(PK::Team2Score, 0);
    return 0;
}

void kx_Extensions::SetTeamScore(const engine::net::RoomPtr& room, Team team, int scoreToAdd) {
    if (!room || team == Team::None || team == Team::Spectator) return;
    // None and Spectator are already turned away, so the amount goes to Team1's key or else to
    // Team2's. The room argument serves only as a null check; AddToRoom is not given it.
    kx_PropertyWriter::AddToRoom(team == Team::Team1 ? PK::Team1Score : PK::Team2Score, scoreToAdd);
}

GameMode kx_Extensions::GetGameMode(const engine::net::RoomInfo& roomInfo) {
    const NetValue* v = roomInfo.customProperties.Find(PK::GameMode);
    const std::string* name = v ? v->Get<std::string>() : nullptr;
    if (!name) return GameMode::FFA;
    // An unknown name falls back to FFA without a warning, unlike in VantorRoomInfo::Decode.
    return ParseGameMode(*name).value_or(GameMode::FFA);
}

VantorRoomInfo kx_Extensions::GetRoomInfo(const engine::net::RoomPtr& room) { return VantorRoomInfo(room); }

void kx_Extensions::SavePlayerClass(PlayerClass playerClass) {
    engine::PlayerPrefs::SetInt(engine::Application::productName() + ".playerclass", static_cast<int>(playerClass));
}

PlayerClass kx_Extensions::GetSavePlayerClass() {
    const int stored = engine::PlayerPrefs::GetInt(engine::Application::productName() + ".playerclass", 0);
    // Only 0 to 3 are cast; a stored 5 or -1 gives Assault.
    return stored >= 0 && stored <= 3 ? static_cast<PlayerClass>(stored) : PlayerClass::Assault;
}

const GameModeSettings* kx_Extensions::GetModeInfo(GameMode mode) {
    const kx_GameData* data = kx_GameData::Instance();
    if (!data) return nullptr;
    // The result points into the game data's list, so callers must not keep it past a change of
    // that list.
    for (const auto& m : data->gameModes)
        if (m.gameMode == mode) return &m;
    return nullptr;
}

std::string kx_Extensions::GetName(GameMode mode) {
    if (const GameModeSettings* info = GetModeInfo(mode)) return info->ModeName;
    return "Not define: " + std::string(GameModeName(mode));
}

std::string kx_Extensions::GetAudioClip(GameMode mode) {
    const GameModeSettings* info = GetModeInfo(mode);
    return info ? info->audioClip : std::string();
}

std::string kx_Extensions::GetTeamName(Team team) {
    const kx_GameData* data = kx_GameData::Instance();
    switch (team) {
        case Team::Team1: return data ? data->Team1Name : "Team1";
        case Team::Team2: return data ? data->Team2Name : "Team2";
        case Team::Spectator: return data ? data->Spectator : "Spectator";
        default: return "Solo";
    }
}

KitColor kx_Extensions::GetTeamColor(Team team, float alpha) {
    const kx_GameData* data = kx_GameData::Instance();
    KitColor color = engine::Color::white();
    if (data) {
        if (team == Team::Team1) color = data->Team1Color;
        if (team == Team::Team2) color = data->Team2Color;
        if (team == Team::Spectator) color = data->SpectatorColor;
    }
    // Zero or less keeps the configured opacity, so an alpha of 0 does not give a transparent
    // colour; 0.5 sets it to 0.5.
    if (alpha > 0) color.a = alpha;
    return color;
}

bool kx_Extensions::isLocalPlayerCollider(const engine::Component* collider) {
    return collider && collider->CompareTag("Player");
}

void kx_Extensions::InvokeAfter(engine::Behaviour* component, float time, std::function<void()> callback) {
    // The routine is started on the component, and the callback is moved into it. Without a
    // component the callback is dropped and never called.
    if (component) component->StartCoroutine(WaitThenCall(time, std::move(callback)));
}

std::vector<std::string> kx_Extensions::AsStringArray(const std::vector<int>& numbers, const std::string& suffix) {
    std::vector<std::string> out;
    out.reserve(numbers.size());
    // Numbers 5 and 10 with the suffix "s" give "5s" and "10s".
    for (int n : numbers) out.push_back(std::to_string(n) + suffix);
    return out;
}

std::string kx_Extensions::Localized(std::string_view /*text*/, std::string_view key, bool plural) {
    kx_Localization* localization = kx_Localization::Instance();
    // Without a localization the static call returns the "No Defined" message with the key; plural
    // has no effect then, and the text argument is unused in both cases.
    if (!localization) return kx_Localization::GetLocalizedText(key);
    return plural ? localization->GetTextPlural(key) : localization->GetText(key);
}

std::string kx_Extensions::Localized(std::string_view /*text*/, int id, bool plural) {
    kx_Localization* localization = kx_Localization::Instance();
    // The same fallback by id, with the "No located ID" message.
    if (!localization) return kx_Localization::GetLocalizedText(id);
    return plural ? localization->GetTextPlural(id) : localization->GetText(id);
}

}  // namespace Vantor
