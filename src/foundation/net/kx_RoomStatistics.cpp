/*
 * Drives the lobby's four count labels and its ping gauge. Enabling loads the localized templates,
 * subscribes to language changes and starts the Statistics coroutine, which rolls random numbers
 * and then writes the network service's real counts. Both paths meet in Show, which formats
 * whatever the count fields hold at that moment, so a language change can redraw the labels during
 * or after the roll. Disabling drops the subscription and stops the coroutine.
 */
#include "foundation/net/kx_RoomStatistics.h"

#include "foundation/localization/kx_Localization.h"
#include "foundation/net/kx_ServerPing.h"
#include "platform/math/Random.h"
#include "platform/net/NetworkService.h"
#include "platform/text/Format.h"
#include "platform/text/TextCase.h"

namespace Vantor {

// Upper-casing happens on the template, before the count goes in; the "{0}" placeholder has no
// letters, so it survives.
void kx_RoomStatistics::LoadTexts() {
    for (std::size_t i = 0; i < LocalizatedKeysID.size(); ++i)
        LocalizedTexts[i] = engine::ToUpper(kx_Localization::GetLocalizedText(LocalizatedKeysID[i]));
    Show();
}

void kx_RoomStatistics::OnEnable() {
    LoadTexts();
    // An id of 0 means not subscribed. The check keeps a second listener from being added, and
    // OnDisable sets the id back to 0 so that the next enable subscribes again.
    if (kx_Localization* localization = kx_Localization::Instance(); localization && languageListener_ == 0)
        languageListener_ =
            localization->OnLanguageChange.Add(this, [this](const kx_Localization::TextCache&) { LoadTexts(); });
    Refresh();
}

void kx_RoomStatistics::OnDisable() {
    if (kx_Localization* localization = kx_Localization::Instance(); localization && languageListener_ != 0)
        localization->OnLanguageChange.Remove(languageListener_);
    languageListener_ = 0;
    StopAllCoroutines();
}

void kx_RoomStatistics::Refresh() {
    // Stopping the named routine first keeps two rolls from writing the same count fields.
    StopCoroutine("Statistics");
    StartCoroutine(Statistics(), "Statistics");
}

void kx_RoomStatistics::Show() {
    const std::array<engine::ui::Text*, 4> labels = {AllRoomText.get(), AllPlayerText.get(), AllPlayerInRoomText.get(),
                                                     AllPlayerInLobbyText.get()};
    // Labels, counts and LocalizatedKeysID share one index order: rooms, players, playing, lobby.
    // Reordering one means reordering the others.
    const std::array<int, 4> counts = {AllRooms, AllPlayers, AllPlayerInRoom, AllPlayerInLobby};
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (labels[i]) labels[i]->SetText(engine::Format(LocalizedTexts[i], counts[i]));
}

void kx_RoomStatistics::GetPing() {
    const int ping = engine::net::Network().GetPing();
    if (PingImage) {
        PingImage->SetColor(kx_ServerPing::PingColor(ping));
        PingImage->SetFillAmount(kx_ServerPing::PingFill(ping));
    }
    if (PingText) PingText->SetText(std::to_string(ping));
}

engine::Routine kx_RoomStatistics::Statistics() {
    Started = true;
    // Frame times add up until RandomTime is reached: with 2 seconds and frames of 0.02, about 100
    // rolls. A RandomTime of 0 goes straight to the real counts.
    for (GetTime = 0; GetTime < RandomTime; GetTime += engine::Time::deltaTime()) {
        AllRooms = engine::Random::Range(0, 9999);
        AllPlayers = engine::Random::Range(0, 9999);
        AllPlayerInRoom = engine::Random::Range(0, 9999);
        AllPlayerInLobby = engine::Random::Range(0, 9999);
        Show();
        co_await engine::NextFrame();
    }
    const engine::net::NetworkService& network = engine::net::Network();
    AllRooms = network.CountOfRooms();
    AllPlayers = network.CountOfPlayers();
    AllPlayerInRoom = network.CountOfPlayersInRooms();
    AllPlayerInLobby = network.CountOfPlayersOnMaster();
    Show();
    GetPing();
}

}  // namespace Vantor
