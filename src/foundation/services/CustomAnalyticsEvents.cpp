/*
 * Sends each event first to the analytics service and then to the attribution service, and writes
 * a log line for it. Analytics receives the event name itself, while attribution receives the id
 * that GetAttributionID finds in the configuration asset. Room events first pass through
 * RoomParameters, which turns raw room values into fixed labels. The only state that changes is a
 * per-thread list of button events already sent. Both low-level senders catch standard exceptions
 * themselves, so trouble in analytics does not keep the attribution call from running.
 */
#include "foundation/services/CustomAnalyticsEvents.h"

#include <exception>

#include "foundation/net/VantorRoomInfo.h"
#include "foundation/services/AttributionData.h"
#include "foundation/services/SdkServices.h"

namespace Vantor {

using Events = CustomAnalyticsEvents;

// GetAttributionID accepts only names in this list, so a constant left out here gets an empty id
// even if the asset has one for it. The size is part of the type and must match the header: too
// many names do not compile, while too few compile and leave empty views at the end.
const std::array<std::string_view, 43> CustomAnalyticsEvents::EventNames = {
    CLICK_BARRACKS, CLICK_WORKSHOP, CLICK_INVENTORY, CLICK_BATTLEPASS, CLICK_DAILYREWARD, CLICK_OBJECTIVES,
    CLICK_REFERRAL, CLICK_STORE, CLICK_PLAY, BACK_CLICK_PLAY, CLICK_START, CLICK_SERVER_LIST, CLICK_SETTING,
    CLICK_KORVANE_GUILDS, CLICK_BUY_COIN_FROM_SHOP, CLICK_BUY_COIN_FROM_MAINMENU, LEFT_MATCH, LEFT_MATCH_WAITING_ROOM,
    MATCH_COMPLETED, CHANGED_LOADOUT_MIDMATCH, CREATE_ROOM, ROOM_STARTED, JOIN_ROOM, CHANGED_LOADOUT,
    COLLECTED_DAILY_REWARDS, PURCHASED_BATTLEPASS, PURCHASED, PURCHASED_WEAPONS, PURCHASED_CAMOS, PURCHASED_EMBLEMS,
    CLICK_IAP_WATCH_AD, CLICK_IAP_FIRST, CLICK_IAP_SECOND, CLICK_IAP_THIRD, CLICK_IAP_FOUR, WATCHED_IAP_WATCH_AD,
    PURCHASED_IAP_FIRST, PURCHASED_IAP_SECOND, PURCHASED_IAP_THIRD, PURCHASED_IAP_FOUR, TUTORIAL_COMPLETED,
    TUTORIAL_SKIPPED, CREATE_ACCOUNT,
};

namespace {

// Each thread has its own list, which lasts as long as the thread. EventMapped returns the list
// itself, so a caller that clears it lets the button events be sent again.
thread_local std::vector<std::string> t_eventMapped;

using Parameters = std::vector<std::pair<std::string, std::string>>;

void SendAnalytics(const std::string& name, const engine::EventParameters& parameters) {
    try {
        const engine::SdkStatus status = SdkServices::Analytics().LogEvent(name, parameters);
        if (!status.ok) engine::Debug::Log("Analytics service: custom analytics error: " + status.error);
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("Analytics service: custom analytics error: ") + e.what());
    }
}

// The service knows the event by id, not by name. An empty id is not filtered out here: the event
// still goes to TrackEvent.
void SendAttribution(const std::string& id, const engine::EventParameters& parameters) {
    try {
        engine::AttributionEvent event;
        event.eventId = id;
        event.callbackParameters = parameters;
        const engine::SdkStatus status = SdkServices::Attribution().TrackEvent(event);
        if (!status.ok) engine::Debug::Log("Attribution service: custom analytics error: " + status.error);
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("Attribution service: custom analytics error: ") + e.what());
    }
}

// With the player table, "4" gives players_4. "5" is not listed, so it gives "UNKNOWN" when that
// is the fallback, and stays "5" when the fallback is empty.
std::string Lookup(const std::map<std::string, std::string_view>& table, const std::string& value,
                   const std::string& unknown) {
    auto it = table.find(value);
    if (it != table.end()) return std::string(it->second);
    return unknown.empty() ? value : unknown;
}

// Drops the keys and numbers the values by position from 1: room_game_mode, the first pair,
// becomes param1 and room_goal, the sixth, becomes param6. Changing the order in RoomParameters
// would therefore change what each number means to the attribution service.
engine::EventParameters AsParams(const Parameters& values) {
    engine::EventParameters out;
    for (std::size_t i = 0; i < values.size(); ++i) out.emplace_back("param" + std::to_string(i + 1), values[i].second);
    return out;
}

// Analytics gets the descriptive keys, attribution the numbered ones from AsParams. The values are
// the same in both and in the log line, which is written after the two sends.
void SendRoomEvent(std::string_view name, const Parameters& parameters) {
    const std::string event(name);
    SendAnalytics(event, parameters);
    SendAttribution(Events::GetAttributionID(name), AsParams(parameters));
    std::string line = event + " EVENT IS TRIGGER";
    for (const auto& [key, value] : parameters) line += " " + value;
    engine::Debug::Log(line);
}

}  // namespace

std::vector<std::string>& CustomAnalyticsEvents::EventMapped() { return t_eventMapped; }

// The catalogue is checked before the asset is read, so an entry in EVENT_IDS under any other name
// has no effect. A catalogue name without an entry gives an empty id as well. Names are compared
// exactly, including case.
std::string CustomAnalyticsEvents::GetAttributionID(std::string_view eventName) {
    if (eventName == CLICK_SERVER_LIST) return {};
    bool known = false;
    for (std::string_view name : EventNames) known = known || name == eventName;
    if (!known) return {};
    const auto data = AttributionData::Instance();
    auto it = data->EVENT_IDS.find(std::string(eventName));
    return it == data->EVENT_IDS.end() ? std::string() : it->second;
}

void CustomAnalyticsEvents::SendEvent(std::string_view eventName) {
    if (eventName.empty()) return;
    const std::string name(eventName);
    engine::Debug::Log(name + " EVENT IS TRIGGER");
    SendAnalytics(name, {});
    SendAttribution(GetAttributionID(eventName), {});
}

// Sends a name once for each thread's list. Calling SendEvent directly neither checks nor fills
// that list, so the same name can still go out that way.
void CustomAnalyticsEvents::SendButtonEvent(std::string_view eventName) {
    if (eventName.empty()) return;
    for (const std::string& sent : t_eventMapped)
        if (sent == eventName) return;
    // Recorded before the send, so a failed send is not tried again on the next click.
    t_eventMapped.emplace_back(eventName);
    SendEvent(eventName);
}

void CustomAnalyticsEvents::SentEventWithParameter(std::string_view eventName,
                                                   const std::map<std::string, std::string>& data) {
    const std::string name(eventName);
    engine::Debug::Log(name + " EVENT IS TRIGGER");
    auto item = data.find("item");
    // Without an item neither service is called, and the log gets one line for each of them. Other
    // keys in the map are ignored.
    if (item == data.end()) {
        engine::Debug::Log("Analytics service: custom analytics error: the event " + name + " has no \"item\"");
        engine::Debug::Log("Attribution service: custom analytics error: the event " + name + " has no \"item\"");
        return;
    }
    // The same value travels under two keys: "item" for analytics and "param1" for attribution.
    SendAnalytics(name, {{"item", item->second}});
    SendAttribution(GetAttributionID(eventName), {{"param1", item->second}});
}

// Each table is keyed by text, so numbers must arrive as plain decimals. The tables are built on
// the first call and then reused. The order of the returned pairs matters, because AsParams
// numbers them by position.
Parameters CustomAnalyticsEvents::RoomParameters(const std::string& mode, const std::string& players,
                                                 const std::string& map, const std::string& time,
                                                 const std::string& camera, const std::string& goal,
                                                 const std::string& unknown) {
    static const std::map<std::string, std::string_view> kModes = {
        {"TDM", TDM}, {"FFA", FFA}, {"GR", GR}, {"ELIM", ELIM}, {"Tutorial", TUTORIAL}, {"ZM", ZM}};
    static const std::map<std::string, std::string_view> kPlayers = {
        {"2", PLAYERS2}, {"4", PLAYERS4}, {"6", PLAYERS6}, {"8", PLAYERS8}, {"10", PLAYERS10}};
    // Whole strings are compared: "Rang Manch" is recognised and "Range Manch" is not, and
    // "Emporium: DeadZone" does not fall back to "Emporium".
    static const std::map<std::string, std::string_view> kMaps = {{"Rang Manch", RANGE_MANCH},
                                                                  {"Emporium", EMPORIUM},
                                                                  {"The Rig", THE_RIG},
                                                                  {"Emporium: DeadZone", EMPORIUM_DEATH_ZONE}};
    // The keys are seconds and the labels minutes: "600" gives time_limit_10min.
    static const std::map<std::string, std::string_view> kTimes = {
        {"180", MIN3}, {"300", MIN5}, {"600", MIN10}, {"900", MIN15}, {"1200", MIN20}};
    static const std::map<std::string, std::string_view> kCameras = {{"FPP", FIRST_PERSON},
                                                                     {"First Person Perspective", FIRST_PERSON},
                                                                     {"TPP", THIRD_PERSON},
                                                                     {"Third Person Perspective", THIRD_PERSON}};
    // One table serves all modes: 3 to 11 give round labels, 25 to 200 give kill labels, and 0
    // gives last_player_stand. The mode is not consulted.
    static const std::map<std::string, std::string_view> kGoals = {
        {"0", ZERO},       {"3", ROUND3},     {"5", ROUND5},       {"7", ROUND7},        {"11", ROUND11},
        {"25", KILLS25},   {"50", KILLS50},   {"75", KILLS75},     {"100", KILLS100},    {"150", KILLS150},
        {"200", KILLS200}};
    return {{"room_game_mode", Lookup(kModes, mode, unknown)},   {"room_players", Lookup(kPlayers, players, unknown)},
            {"room_map", Lookup(kMaps, map, unknown)},           {"room_time", Lookup(kTimes, time, unknown)},
            {"room_camera_view", Lookup(kCameras, camera, unknown)}, {"room_goal", Lookup(kGoals, goal, unknown)}};
}

// The mode enum and the numbers become text first, to match the table keys. A time of 300 is sent
// as time_limit_5min, while 420 is not listed and is sent as "UNKNOWN".
void CustomAnalyticsEvents::SendCreateRoomEvent(const VantorRoomInfo& roomInfo) {
    const Parameters parameters = RoomParameters(
        std::string(GameModeName(roomInfo.gameMode)), std::to_string(roomInfo.maxPlayers), roomInfo.mapName,
        std::to_string(roomInfo.time), roomInfo.cameraViewType, std::to_string(roomInfo.goal), "UNKNOWN");
    SendRoomEvent(CREATE_ROOM, parameters);
}

void CustomAnalyticsEvents::SendJoinRoomEvent(const engine::net::RoomInfo& room) {
    const auto& properties = room.customProperties;
    // Both readers give "UNKNOWN" when the property is absent or Get yields no value of the
    // requested type, so a room with incomplete properties still produces all six parameters.
    auto text = [&](const char* key) {
        const engine::net::NetValue* value = properties.Find(key);
        const std::string* s = value ? value->Get<std::string>() : nullptr;
        return s ? *s : std::string("UNKNOWN");
    };
    auto number = [&](const char* key) {
        const engine::net::NetValue* value = properties.Find(key);
        const std::int32_t* n = value ? value->Get<std::int32_t>() : nullptr;
        return n ? std::to_string(*n) : std::string("UNKNOWN");
    };
    // The empty fallback keeps unlisted values as they are: a time of 420 is sent as "420", and an
    // "UNKNOWN" from the readers passes through unchanged.
    const Parameters parameters = RoomParameters(text("rGm"), std::to_string(room.maxPlayers), text("rCsn"),
                                                 number("rTr"), text("cVm"), number("rG"), std::string());
    SendRoomEvent(JOIN_ROOM, parameters);
}

// An empty coinID means the watch-ad offer. Otherwise the position in kProducts selects the name,
// so the three arrays must keep the same order: the second product gives click_iap_second, or
// purchased_iap_second when isPurchase is true.
void CustomAnalyticsEvents::IAPTracker(const std::string& coinID, bool isPurchase) {
    static const std::array<std::string_view, 4> kProducts = {"com.brentwick.korvane.5000", "com.brentwick.korvane.10000",
                                                              "com.brentwick.korvane.20000",
                                                              "com.brentwick.korvane.50000"};
    static const std::array<std::string_view, 4> kClicks = {CLICK_IAP_FIRST, CLICK_IAP_SECOND, CLICK_IAP_THIRD,
                                                            CLICK_IAP_FOUR};
    static const std::array<std::string_view, 4> kPurchases = {PURCHASED_IAP_FIRST, PURCHASED_IAP_SECOND,
                                                               PURCHASED_IAP_THIRD, PURCHASED_IAP_FOUR};
    std::string name;
    if (coinID.empty()) {
        name = std::string(isPurchase ? WATCHED_IAP_WATCH_AD : CLICK_IAP_WATCH_AD);
    } else {
        for (std::size_t i = 0; i < kProducts.size(); ++i)
            if (coinID == kProducts[i]) name = std::string(isPurchase ? kPurchases[i] : kClicks[i]);
    }
    const std::string id = GetAttributionID(name);
    engine::Debug::Log(name + " " + id + " EVENT IS TRIGGER");
    SendAnalytics(name, {});
    SendAttribution(id, {});
}

}  // namespace Vantor
