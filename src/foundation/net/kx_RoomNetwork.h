#pragma once
// The kit's one persistent object between the game and the room service
// (object "Vantor Network", kept across scene changes): connection and room
// state under short names, custom events to the room or one player, and the
// dispatch of every received custom event to the callbacks registered for its
// code (one event of the bus per code; each callback gets the payload and the
// sender's actor number). It handles 101 (kick) and 106 (kill feed) itself.

#include <cstdint>
#include <functional>
#include <map>

#include "foundation/events/kx_Event.h"
#include "foundation/net/ServiceListener.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "platform/net/NetworkService.h"

namespace Vantor {

class kx_RoomNetwork : public kx_NetworkHelper,
                       public engine::net::IOnEventCallback,
                       public engine::net::IInRoomCallbacks,
                       public engine::net::IMatchmakingCallbacks {
public:
    // A received custom event's payload and the actor number of its sender.
    using Callback = std::function<void(const engine::net::NetHashtable& data, std::int32_t sender)>;
    using CallbackId = kx_ListenerId;
    using CodeEvent = kx_Event<const engine::net::NetHashtable&, std::int32_t>;

    bool hasPingKick = false;
    bool hasAFKKick = false;

    static kx_RoomNetwork* Instance();

    // Registration: `owner` (usually the registering component) ends the
    // registration when destroyed; null registers for the whole run.
    CallbackId AddCallback(std::uint8_t code, const engine::Object* owner, Callback callback);
    static CallbackId AddNetworkCallback(std::uint8_t code, const engine::Object* owner, Callback callback);
    void RemoveCallback(CallbackId id);
    static void RemoveNetworkCallback(CallbackId id);
    // Every registration of the owner.
    void RemoveCallbacks(const engine::Object* owner);
    std::size_t CallbackCount(std::uint8_t code) const;

    // Sending (to every player of the room, the sender too; unreliable, not cached).
    void SendDataOverNetwork(std::uint8_t code, const engine::net::NetHashtable& data);
    void SendDataOverNetworkToPlayer(std::uint8_t code, const engine::net::NetHashtable& data,
                                     const engine::net::PlayerPtr& targetPlayer);
    void KickPlayer(const engine::net::PlayerPtr& player);
    void OnPingKick() { hasPingKick = true; }
    // The master announced that a kick vote against the local player passed:
    // the next kick is obeyed whoever sends it.
    void NotifyKickVotePassed() { kickVotePassed_ = true; }

    // Pass-through state of the room service.
    static engine::net::PlayerPtr LocalPlayer();
    static std::string NickName();
    static void SetNickName(const std::string& name);
    static bool IsConnected();
    static bool IsConnectedInRoom();
    static bool IsMasterClient();
    static bool InRoom();
    static engine::net::RoomPtr CurrentRoom();
    static std::vector<engine::net::PlayerPtr> PlayerList();
    static std::vector<engine::net::PlayerPtr> PlayerListOthers();
    static double Time();
    static bool OfflineMode();
    static void SetOfflineMode(bool offline);
    static bool IsMessageQueueRunning();
    static void SetIsMessageQueueRunning(bool running);
    static bool LeaveRoom(bool becomeInactive = true);
    // The current room's properties, read in place (an empty table outside a room);
    // valid until the room changes.
    static const engine::net::NetHashtable& GetRoomProperties();
    static bool SetRoomProperties(const engine::net::NetHashtable& propertiesToSet,
                                  const engine::net::NetHashtable& expectedProperties = {});
    static int GetPing();
    static bool Destroy(engine::GameObject* object);
    static bool CleanBuffer();

    // Engine and service hooks.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void OnEvent(const engine::net::EventData& event) override;
    void OnRoomPropertiesUpdate(const engine::net::NetHashtable& changed) override;
    void OnPlayerPropertiesUpdate(const engine::net::PlayerPtr& player,
                                  const engine::net::NetHashtable& changed) override;
    void OnLeftRoom() override;

private:
    void OnKick(std::int32_t sender);

    // Made on first use; the listener lists purge themselves when counted.
    mutable std::map<std::uint8_t, CodeEvent> events_;
    bool kickVotePassed_ = false;
    ServiceListener listener_;
};

}  // namespace Vantor
