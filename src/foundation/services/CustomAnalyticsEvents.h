/*
 * Defines two groups of fixed strings and the static functions that send them. The first group
 * holds event names, which are also the keys of the attribution ids in the configuration asset;
 * the second holds labels that RoomParameters puts in place of raw room values. Callers choose a
 * function by the data they have: a bare name, a name with an item, a room, or a product id. No
 * object is needed, as the struct has no instance fields.
 */
#pragma once
// The analytics sender (class-level functions): a fixed catalogue of event names sent to the
// analytics service and, with each name's attribution id, to the attribution
// service. Every send is fire-and-forget: failures are logged, never raised.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/Room.h"

namespace Vantor {

// The header uses this type only by reference, so the declaration is enough here; the source file
// includes the full class.
class VantorRoomInfo;

// The constants view string literals and stay valid for the whole run. A caller may also pass a
// view of a temporary string, because the senders copy the name before they forward or record it.
struct CustomAnalyticsEvents {
    // The text, not the identifier, is what analytics receives and what EVENT_IDS is searched for.
    // Changing a text therefore requires the same change to the asset's key, or the attribution id
    // comes back empty. A new name must also be added to EventNames.
    static constexpr std::string_view CLICK_BARRACKS = "click_barracks";
    static constexpr std::string_view CLICK_WORKSHOP = "click_workshop";
    static constexpr std::string_view CLICK_INVENTORY = "click_inventory";
    static constexpr std::string_view CLICK_BATTLEPASS = "click_battlepass";
    static constexpr std::string_view CLICK_DAILYREWARD = "click_daily_reward";
    static constexpr std::string_view CLICK_OBJECTIVES = "click_objectives";
    static constexpr std::string_view CLICK_REFERRAL = "click_referral";
    static constexpr std::string_view CLICK_STORE = "click_store";
    static constexpr std::string_view CLICK_PLAY = "click_play";
    static constexpr std::string_view BACK_CLICK_PLAY = "back_click_play";
    static constexpr std::string_view CLICK_START = "click_start";
    // An id configured for this name is never used, because GetAttributionID returns before it
    // reads the asset. Analytics still receives the event.
    static constexpr std::string_view CLICK_SERVER_LIST = "click_server_list";
    static constexpr std::string_view CLICK_SETTING = "click_setting";
    static constexpr std::string_view CLICK_KORVANE_GUILDS = "click_korvane_guilds";
    // Identifier and text differ here: the asset's key must be click_buy_coins_shop.
    static constexpr std::string_view CLICK_BUY_COIN_FROM_SHOP = "click_buy_coins_shop";
    static constexpr std::string_view CLICK_BUY_COIN_FROM_MAINMENU = "click_buy_coins_mainmenu";
    static constexpr std::string_view LEFT_MATCH = "left_match";
    static constexpr std::string_view LEFT_MATCH_WAITING_ROOM = "left_match_waiting_room";
    static constexpr std::string_view MATCH_COMPLETED = "match_completed";
    static constexpr std::string_view CHANGED_LOADOUT_MIDMATCH = "changed_loadout_midmatch";
    static constexpr std::string_view CREATE_ROOM = "create_room";
    static constexpr std::string_view ROOM_STARTED = "room_started_successfully";
    static constexpr std::string_view JOIN_ROOM = "join_room";
    static constexpr std::string_view CHANGED_LOADOUT = "changed_loadout";
    static constexpr std::string_view COLLECTED_DAILY_REWARDS = "collected_daily_rewards";
    static constexpr std::string_view PURCHASED_BATTLEPASS = "purchased_battlepass";
    static constexpr std::string_view PURCHASED = "purchased";
    static constexpr std::string_view PURCHASED_WEAPONS = "purchased_weapons";
    static constexpr std::string_view PURCHASED_CAMOS = "purchased_camos";
    static constexpr std::string_view PURCHASED_EMBLEMS = "purchased_emblems";
    // IAPTracker chooses among the click names when isPurchase is false: this one for an empty
    // coinID, the next four by the product's position.
    static constexpr std::string_view CLICK_IAP_WATCH_AD = "click_iap_watch_ad";
    static constexpr std::string_view CLICK_IAP_FIRST = "click_iap_first";
    static constexpr std::string_view CLICK_IAP_SECOND = "click_iap_second";
    static constexpr std::string_view CLICK_IAP_THIRD = "click_iap_third";
    static constexpr std::string_view CLICK_IAP_FOUR = "click_iap_four";
    // The counterparts for isPurchase true, chosen by the same rule: an empty coinID gives this
    // name, the third product gives purchased_iap_third.
    static constexpr std::string_view WATCHED_IAP_WATCH_AD = "watched_iap_watch_ad";
    static constexpr std::string_view PURCHASED_IAP_FIRST = "purchased_iap_first";
    static constexpr std::string_view PURCHASED_IAP_SECOND = "purchased_iap_second";
    static constexpr std::string_view PURCHASED_IAP_THIRD = "purchased_iap_third";
    static constexpr std::string_view PURCHASED_IAP_FOUR = "purchased_iap_four";
    static constexpr std::string_view TUTORIAL_COMPLETED = "tutorial_completed";
    static constexpr std::string_view TUTORIAL_SKIPPED = "tutorial_skipped";
    // The text reverses the identifier's word order, so an asset entry under create_account would
    // not be found.
    static constexpr std::string_view CREATE_ACCOUNT = "account_created";

    // Every event name, in declaration order.
    static const std::array<std::string_view, 43> EventNames;

    // From here on the strings are parameter values, not event names. They are absent from
    // EventNames, so GetAttributionID returns an empty id for them. Both the short and the long
    // spelling of a camera view lead to the same label.
    static constexpr std::string_view THIRD_PERSON = "third_person_view";
    static constexpr std::string_view FIRST_PERSON = "first_person_view";
    static constexpr std::string_view TDM = "game_mode_tdm";
    static constexpr std::string_view FFA = "game_mode_ffa";
    static constexpr std::string_view ELIM = "game_mode_elimination";
    static constexpr std::string_view GR = "game_mode_gun_race";
    static constexpr std::string_view TUTORIAL = "game_mode_tutorial";
    static constexpr std::string_view ZM = "game_mode_zombie";
    // Chosen from a time in seconds: 180 / 60 = 3, so "180" gives this label. Times between the
    // listed steps are not rounded to the nearest one.
    static constexpr std::string_view MIN3 = "time_limit_3min";
    static constexpr std::string_view MIN5 = "time_limit_5min";
    static constexpr std::string_view MIN10 = "time_limit_10min";
    static constexpr std::string_view MIN15 = "time_limit_15min";
    static constexpr std::string_view MIN20 = "time_limit_20min";
    static constexpr std::string_view RANGE_MANCH = "map_range_manch";
    static constexpr std::string_view EMPORIUM = "map_emporium";
    static constexpr std::string_view THE_RIG = "map_the_rig";
    // Chosen for the raw map name "Emporium: DeadZone"; the label spells it differently.
    static constexpr std::string_view EMPORIUM_DEATH_ZONE = "map_emporium_death_zone";
    // Only the listed even sizes have labels. A room for 5 is reported as "UNKNOWN" on creation
    // and as "5" on joining.
    static constexpr std::string_view PLAYERS2 = "players_2";
    static constexpr std::string_view PLAYERS4 = "players_4";
    static constexpr std::string_view PLAYERS6 = "players_6";
    static constexpr std::string_view PLAYERS8 = "players_8";
    static constexpr std::string_view PLAYERS10 = "players_10";
    // Kill and round labels come from the same goal table, chosen by the number alone: "25" gives
    // kills_25 and "11" gives round_11 in whatever mode.
    static constexpr std::string_view KILLS25 = "kills_25";
    static constexpr std::string_view KILLS50 = "kills_50";
    static constexpr std::string_view KILLS75 = "kills_75";
    static constexpr std::string_view KILLS100 = "kills_100";
    static constexpr std::string_view KILLS150 = "kills_150";
    static constexpr std::string_view KILLS200 = "kills_200";
    static constexpr std::string_view ROUND3 = "round_3";
    static constexpr std::string_view ROUND5 = "round_5";
    static constexpr std::string_view ROUND7 = "round_7";
    static constexpr std::string_view ROUND11 = "round_11";
    // The label for a goal of "0", which the table treats as a setting of its own and not as a
    // missing value.
    static constexpr std::string_view ZERO = "last_player_stand";

    // Does nothing for an empty name. A name outside the catalogue still goes to analytics, and to
    // attribution with an empty id.
    static void SendEvent(std::string_view eventName);
    static void SendButtonEvent(std::string_view eventName);
    // The map must contain "item"; otherwise the call only logs.
    static void SentEventWithParameter(std::string_view eventName, const std::map<std::string, std::string>& data);
    // Room values outside the tables are reported as "UNKNOWN".
    static void SendCreateRoomEvent(const VantorRoomInfo& roomInfo);
    // Unlike the create event, this one reports unlisted room values as their raw text, so the two
    // can differ for the same room.
    static void SendJoinRoomEvent(const engine::net::RoomInfo& room);
    static void IAPTracker(const std::string& coinID, bool isPurchase);
    // The attribution id of an event name; empty outside the catalogue and for "click_server_list".
    static std::string GetAttributionID(std::string_view eventName);

    // The names already sent through SendButtonEvent in this run.
    static std::vector<std::string>& EventMapped();

    // The six room parameters in their order, from raw texts: values outside
    // the tables become `unknown` (empty: the raw text itself).
    static std::vector<std::pair<std::string, std::string>> RoomParameters(
        const std::string& mode, const std::string& players, const std::string& map, const std::string& time,
        const std::string& camera, const std::string& goal, const std::string& unknown);
};

}  // namespace Vantor
