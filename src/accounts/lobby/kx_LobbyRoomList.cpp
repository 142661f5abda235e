/*
 * Keeps the known rooms by name, draws rows for them and lets a row try to join its room.
 * SetRoomList merges an update into cachedRoomList, then Rebuild writes the rows, the lobby's list
 * of room names and the no-rooms notice from that cache. A row copies its RoomInfo in SetInfo, and
 * JoinRoom later decides from that copy, so it sees the room as of the last update. Room
 * properties are looked up by key and may be absent, which the row's texts mostly show as a
 * question mark.
 */
#include "accounts/lobby/kx_LobbyRoomList.h"

#include <exception>

#include "accounts/lobby/kx_Lobby.h"
#include "accounts/lobby/kx_LobbyUI.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/localization/kx_Localization.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/services/CustomAnalyticsEvents.h"
#include "foundation/services/zt_AssetDownloader.h"
#include "foundation/services/zt_AssetDownloaderData.h"
#include "foundation/types/SceneSingleton.h"
#include "foundation/ui/HudIcons.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkService.h"
#include "platform/text/TextCase.h"

namespace Vantor {

using PK = PropertiesKeys;
using engine::net::NetKey;
using engine::net::NetValue;
using engine::net::Network;

namespace {
thread_local engine::Ref<kx_LobbyRoomListBase> t_list;

const NetValue* Listed(const engine::net::RoomInfo& room, const char* key) {
    return room.customProperties.Find(NetKey(std::string(key)));
}
const std::string* ListedText(const engine::net::RoomInfo& room, const char* key) {
    const NetValue* value = Listed(room, key);
    return value ? value->Get<std::string>() : nullptr;
}
const std::int32_t* ListedInt(const engine::net::RoomInfo& room, const char* key) {
    const NetValue* value = Listed(room, key);
    return value ? value->Get<std::int32_t>() : nullptr;
}
void Write(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* live = label.get()) live->SetText(text);
}
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* live = object.get()) live->SetActive(shown);
}

const Internal::Structures::MapInfo* MapOfScene(const std::string& scene) {
    const kx_GameData* data = kx_GameData::Instance();
    if (!data) return nullptr;
    for (const auto& map : data->AllScenes)
        if (map.RealSceneName == scene) return &map;
    return nullptr;
}

// A maxPlayers of 0 means no limit, so such a room is never full; with a limit of 8, the eighth
// player fills it.
bool IsFull(const engine::net::RoomInfo& room) { return room.maxPlayers != 0 && room.playerCount >= room.maxPlayers; }

}  // namespace

kx_LobbyRoomListBase* kx_LobbyRoomListBase::Instance() { return FindCachedInScene(t_list); }

void kx_LobbyRoomList::Awake() {
    roomListHandler.PoolList = false;
    if (!roomListHandler.IsInitialize()) roomListHandler.Initialize();
}

// An update carries changes, not the whole set: rooms it does not name stay cached, and one that
// is closed, hidden or removed is erased.
void kx_LobbyRoomList::SetRoomList(const std::vector<engine::net::RoomInfo>& update) {
    // Rebuild only adds rows, so the old ones must go first or rooms would show twice.
    roomListHandler.Clear();
    for (const engine::net::RoomInfo& room : update) {
        if (room.isOpen && room.isVisible && !room.removedFromList)
            cachedRoomList[room.name] = room;
        else
            cachedRoomList.erase(room.name);
    }
    Rebuild();
}

void kx_LobbyRoomList::Rebuild() {
    kx_Lobby* lobby = kx_Lobby::Instance();
    if (lobby) lobby->roomLists.clear();
    if (cachedRoomList.empty()) {
        const std::string localized = kx_Localization::Instance() ? kx_Localization::GetLocalizedText("norooms") : "";
        // Three answers count as no translation: empty text, the key itself and text starting with
        // "No Defined".
        const bool missing = localized.empty() || localized == "norooms" || localized.rfind("No Defined", 0) == 0;
        Write(NoRoomText, missing ? std::string(kx_GameTexts::NoRoomsCreated) : localized);
    } else {
        Write(NoRoomText, "");
        for (const auto& [name, room] : cachedRoomList) {
            // The room just created is left out of both the rows and the lobby's name list.
            if (lobby && name == lobby->justCreatedRoomName) continue;
            if (lobby) lobby->roomLists.push_back(name);
            if (auto* row = roomListHandler.InstatiateAndGet<kx_RoomListItemUIBase>()) row->SetInfo(room);
        }
    }
    // Visibility follows the label's text, which is why both branches write it first.
    Show(NoRoomContainer, NoRoomText && !NoRoomText->text().empty());
}

// Also forgets the cached rooms, so the next update starts from nothing, whereas SetRoomList
// builds on them.
void kx_LobbyRoomList::ClearList() {
    cachedRoomList.clear();
    roomListHandler.Clear();
}

void kx_RoomListItemUI::SetInfo(const engine::net::RoomInfo& room) {
    cacheInfo = room;
    Write(RoomNameText, room.name);
    const std::string* scene = ListedText(room, PK::SceneName);
    const Internal::Structures::MapInfo* map = scene ? MapOfScene(*scene) : nullptr;
    // Kept for JoinRoom, which refuses a room whose map was not found.
    mapKnown_ = map != nullptr;
    if (map) {
        Write(MapNameText, map->ShowName);
        if (engine::ui::Image* image = MapImage.get()) image->SetSprite(HudIcons::Named(map->Preview));
    } else {
        // A map this device does not have: the room's own name for it, no picture.
        const std::string* shown = ListedText(room, PK::MapName);
        Write(MapNameText, shown ? *shown : std::string("?"));
        if (engine::ui::Image* image = MapImage.get()) image->SetSprite(nullptr);
    }
    const std::string* mode = ListedText(room, PK::GameMode);
    std::string modeText = mode ? *mode : std::string("?");
    // The listed view is compared with the display text for third person; a different text counts
    // as first person, and a room without the property gets no tag.
    if (const std::string* view = ListedText(room, PK::CameraViewMode))
        modeText += *view == kx_GameTexts::TPP ? " [TPP]" : " [FPP]";
    else
        engine::Debug::Log("Old Version");
    Write(GameModeText, modeText);
    Write(PlayersText, std::to_string(room.playerCount) + "/" + std::to_string(room.maxPlayers));
    std::string goalName;
    // The room lists only the mode's name, so the goal word comes from the configured mode of that
    // name; without a match it stays empty.
    if (mode)
        if (const kx_GameData* data = kx_GameData::Instance())
            for (const GameModeSettings& settings : data->gameModes)
                if (GameModeName(settings.gameMode) == *mode) goalName = settings.GoalName;
    const std::int32_t* goal = ListedInt(room, PK::RoomGoal);
    Write(MaxKillText, (goal ? std::to_string(*goal) : std::string("?")) + " " + goalName);
    const std::int32_t* ping = ListedInt(room, PK::MaxPing);
    Write(PingText, (ping ? std::to_string(*ping) : std::string("?")) + " ms");
    const std::string* password = ListedText(room, PK::RoomPassword);
    Show(PrivateUI, password && !password->empty());
    Show(JoinButton, !IsFull(room));
    Show(FullText, IsFull(room));
}

// The checks run in order and the first that fails ends the attempt: known map, downloaded map,
// ping, password, free place. Only then does the screen fade and the network join start.
void kx_RoomListItemUI::JoinRoom() {
    const engine::net::RoomInfo& room = cacheInfo;
    if (!mapKnown_) {
        kx_LobbyUI::ShowMessage(kMapNotOnDevice);
        return;
    }
    const std::string* scene = ListedText(room, PK::SceneName);
    const auto downloads = zt_AssetDownloaderData::Instance();
    if (downloads && downloads->isEnable && scene && !zt_AssetDownloader::IsAssetBundleLoadedProperly(engine::ToLower(*scene))) {
        kx_LobbyUI::ShowMessage(kx_Lobby::kMapNotDownloaded);
        return;
    }
    const std::int32_t* maxPing = ListedInt(room, PK::MaxPing);
    // The limit itself is already too high: with 120 allowed, a ping of 119 passes and 120 opens
    // the popup.
    if (Network().GetPing() >= (maxPing ? *maxPing : 0)) {
        if (kx_LobbyUI* ui = kx_LobbyUI::Instance()) ui->ShowPopUpWindow("max room ping");
        return;
    }
    const std::string* password = ListedText(room, PK::RoomPassword);
    // A room with a password is handed to CheckRoomPassword, and this method does not join it.
    if (password && !password->empty()) {
        if (kx_LobbyUI* ui = kx_LobbyUI::Instance()) ui->CheckRoomPassword(room);
        return;
    }
    if (IsFull(room)) return;
    if (kx_LobbyUI* ui = kx_LobbyUI::Instance(); ui && ui->blackScreenFader) ui->blackScreenFader->FadeIn(1.0f);
    // A failed analytics event is logged and must not stop the join.
    try {
        CustomAnalyticsEvents::SendJoinRoomEvent(room);
    } catch (const std::exception&) {
        engine::Debug::LogError("FAILED TO SEND " + std::string(CustomAnalyticsEvents::JOIN_ROOM) + " EVENT");
    }
    Network().JoinRoom(room.name);
}

}  // namespace Vantor
