#include "accounts/lobby/kx_Lobby.h"

#include <algorithm>
#include <exception>

#include "accounts/lobby/kx_LobbyRoomCreator.h"
#include "accounts/lobby/kx_LobbyRoomCreatorUI.h"
#include "accounts/lobby/kx_LobbyUI.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/services/CustomAnalyticsEvents.h"
#include "foundation/services/zt_AssetDownloader.h"
#include "foundation/services/zt_AssetDownloaderData.h"
#include "foundation/types/SceneSingleton.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/net/NetworkService.h"
#include "platform/text/TextCase.h"

namespace Vantor {

using PK = PropertiesKeys;

namespace {
thread_local engine::Ref<kx_Lobby> t_instance;

bool NameTaken(const std::vector<engine::net::RoomInfo>& rooms, const std::string& name) {
    return std::any_of(rooms.begin(), rooms.end(), [&](const auto& room) { return room.name == name; });
}

// A city name no listed room has, drawn at random; with every name taken, the drawn one and a number.
std::string FreeRandomName(const std::vector<engine::net::RoomInfo>& rooms) {
    const auto& names = kx_GameTexts::RandomRoomNames;
    const int count = static_cast<int>(names.size());
    const int start = engine::Random::Range(0, count);
    for (int i = 0; i < count; ++i) {
        const std::string name(names[static_cast<std::size_t>((start + i) % count)]);
        if (!NameTaken(rooms, name)) return name;
    }
    const std::string base(names[static_cast<std::size_t>(start)]);
    for (int n = 2;; ++n)
        if (std::string name = base + " " + std::to_string(n); !NameTaken(rooms, name)) return name;
}

}  // namespace

kx_Lobby* kx_Lobby::Instance() { return FindCachedInScene(t_instance); }

void kx_Lobby::Awake() { LoadGameModes(); }

void kx_Lobby::Start() { ResetValues(); }

void kx_Lobby::LoadGameModes() {
    const kx_GameData* data = kx_GameData::Instance();
    if (!data) return;
    GameModes.clear();
    for (const GameModeSettings& mode : data->gameModes)
        if (mode.isEnabled) GameModes.push_back(mode);
}

void kx_Lobby::ResetValues() {
    if (kx_LobbyRoomCreatorUI* form = kx_LobbyRoomCreatorUI::Instance()) form->SetupSelectors();
}

const std::vector<std::string>& kx_Lobby::LobbyListedKeys() {
    static const std::vector<std::string> keys = {
        PK::RoomTime, PK::GameMode,       PK::SceneName, PK::RoundStyle,     PK::AutoTeamSelection,
        PK::MapName,  PK::RoomGoal,       PK::RoomFriendlyFire, PK::MaxPing, PK::RoomPassword,
        PK::WithBots, PK::WithSpectators, PK::WithVehicles, PK::CameraViewMode};
    return keys;
}

std::string kx_Lobby::GetUniqueNonExistsRoomName(const std::string& name, RandomStatus status) {
    const std::vector<engine::net::RoomInfo> rooms = engine::net::Network().RoomList();
    switch (status) {
        case RandomStatus::CHECK_FOR_UNIQUE_AND_GENERATE:
            return NameTaken(rooms, name) ? FreeRandomName(rooms) : name;
        case RandomStatus::GENERATE_UNIQUE_RANDOM:
            return FreeRandomName(rooms);
    }
    return name;
}

bool kx_Lobby::CreateRoom() {
    const kx_LobbyRoomCreator* creator = kx_LobbyRoomCreator::Instance();
    if (!creator) {
        engine::Debug::LogWarning("The lobby has no room creator: no room was created.");
        return false;
    }
    const VantorRoomInfo info = creator->BuildRoomInfo();
    try {
        CustomAnalyticsEvents::SendCreateRoomEvent(info);
    } catch (const std::exception&) {
        engine::Debug::LogError("FAILED TO SEND " + std::string(CustomAnalyticsEvents::CREATE_ROOM) + " EVENT");
    }
    // The waiting room loads the map from the bundle named like its scene in lower case.
    const auto downloads = zt_AssetDownloaderData::Instance();
    if (downloads && downloads->isEnable &&
        !zt_AssetDownloader::IsAssetBundleLoadedProperly(engine::ToLower(info.sceneName))) {
        kx_LobbyUI::ShowMessage(kMapNotDownloaded);
        return false;
    }
    return CreateRoom(info);
}

bool kx_Lobby::CreateRoom(const VantorRoomInfo& info, bool isOpen, bool isVisible) {
    justCreatedRoomName = info.roomName;
    engine::net::RoomOptions options;
    options.maxPlayers = static_cast<std::uint8_t>(std::clamp(info.maxPlayers, 0, 255));
    options.isOpen = isOpen;
    options.isVisible = isVisible;
    options.emptyRoomTtl = 0;
    options.cleanupCacheOnLeave = true;
    options.publishUserId = true;
    options.customRoomProperties = info.ToRoomProperties();
    options.customRoomPropertiesForLobby = LobbyListedKeys();
    const bool asked = engine::net::Network().CreateRoom(info.roomName, options);
    engine::Debug::Log(std::string("Created room with spectator -->  ") + (info.withSpectator ? "True" : "False"));
    engine::Debug::Log(std::string("Created room with vehicles -->  ") + (info.withVehicles ? "True" : "False"));
    engine::Debug::Log("Camera View Mode -->  " + info.cameraViewType);
    if (kx_LobbyUI* lobby = kx_LobbyUI::Instance(); asked && lobby && lobby->blackScreenFader)
        lobby->blackScreenFader->FadeIn(0.3f);
    return asked;
}

}  // namespace Vantor
