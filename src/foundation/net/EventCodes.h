#pragma once
// The custom event codes of the system (one byte each). Each event's payload
// belongs to the feature that sends it.

#include <cstdint>

namespace Vantor::EventCodes {

constexpr std::uint8_t Kick = 101;               // to one player; handled by the facade
constexpr std::uint8_t WaitingRoomReady = 102;   // raised directly by the waiting room
constexpr std::uint8_t WaitingRoomInfo = 103;    // raised directly by the waiting room
constexpr std::uint8_t Chat = 105;
constexpr std::uint8_t KillFeed = 106;           // handed by the facade to the kill feed
constexpr std::uint8_t KillStreaks = 109;
constexpr std::uint8_t NetworkItemCreated = 111;
constexpr std::uint8_t NetworkItemChanged = 112;
constexpr std::uint8_t GunPickup = 113;
constexpr std::uint8_t KickVote = 114;
constexpr std::uint8_t Elimination = 115;
constexpr std::uint8_t CaptureTheFlag = 117;
constexpr std::uint8_t SupplyDrop = 118;
constexpr std::uint8_t Doors = 119;
constexpr std::uint8_t StartCountdown = 120;
constexpr std::uint8_t RadioCommand = 125;       // raised directly by the radio wheel
constexpr std::uint8_t TeamPings = 151;          // the ping component's default
constexpr std::uint8_t ZombieWaves = 190;
constexpr std::uint8_t PurchasableAreas = 191;
constexpr std::uint8_t Barricades = 192;

}  // namespace Vantor::EventCodes
