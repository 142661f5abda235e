#pragma once
// The client of the room service, one per engine (Network() reaches the
// current client's). Operations are sent at once; what the server answers is
// delivered in the inbound phase of a later frame (while the message queue
// runs), so no callback runs inside the call that caused it. The one
// exception: the sender's own copy of an All / AllBuffered remote call (and
// calls to itself) runs inside the call. Offline mode needs no server: the
// client is the master of a one-player room and everything succeeds locally.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/CallGame.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/Callbacks.h"
#include "platform/net/ClockEstimator.h"
#include "platform/net/NetworkView.h"
#include "platform/net/Packet.h"
#include "platform/net/Room.h"
#include "platform/net/Transport.h"

namespace engine::net {

// The server and the wire messages stay out of this header: game code sees
// the client API only. The net sources that encode messages include
// net/detail/ServiceSend.h.
class InProcessServer;
struct ChatInbox;
struct WireRoom;
struct WirePlayer;
struct WireInstantiation;
struct SetPropertiesOp;
struct AuthResultMsg;
struct JoinedLobbyMsg;
struct LeftLobbyMsg;
struct RoomListMsg;
struct LobbyStatsMsg;
struct JoinFailedMsg;
struct JoinedRoomMsg;
struct LeftRoomMsg;
struct PlayerJoinedMsg;
struct PlayerLeftMsg;
struct MasterChangedMsg;
struct PropertiesChangedMsg;
struct EventMsg;
struct RpcMsg;
struct InstantiatedMsg;
struct DestroyedMsg;
struct SerializedMsg;
struct OwnershipRequestedMsg;
struct OwnershipChangedMsg;
struct FriendListMsg;
struct PongMsg;
struct DisconnectedMsg;
struct ErrorInfoMsg;

struct AuthenticationValues {
    std::string userId;
    NetHashtable parameters;  // custom-authentication values, handed to the server's hook
};

struct RaiseEventOptions {
    RaiseEventOptions() = default;
    RaiseEventOptions(ReceiverGroup r, EventCaching c = EventCaching::DoNotCache) : receivers(r), caching(c) {}
    ReceiverGroup receivers = ReceiverGroup::Others;
    std::vector<std::int32_t> targetActors;  // overrides receivers when set
    EventCaching caching = EventCaching::DoNotCache;
};

struct SendOptions {
    bool reliable = true;
};

struct TrafficStats {
    std::uint64_t messagesIn = 0, messagesOut = 0, bytesIn = 0, bytesOut = 0, dropped = 0;
};

class NetworkService : public EngineService {
public:
    explicit NetworkService(Engine& engine);
    ~NetworkService() override;

    void OnInbound() override;
    void OnEndOfFrame() override;
    void OnApplicationQuit() override;

    // Where to connect ----------------------------------------------------------
    // Shares an in-process server (tests: one per test, all clients). Without
    // one, the client makes a private server of its own on first connect.
    void UseServer(std::shared_ptr<InProcessServer> server, int latencyMs = 0);
    // Another transport (a network connection); called on each connect.
    void UseTransportFactory(std::function<std::unique_ptr<ClientTransport>()> factory);
    // Round-trip latency of the in-process link (also while connected).
    void SetLatency(int latencyMs);

    // Connection ------------------------------------------------------------------
    std::string appVersion = "1.0";
    std::string region = "eu";
    // The client picks its region through the service's name server (a region selector is shown).
    bool useNameServer = false;
    // The room servers by region code ("eu" -> "host:port"): each region is a server of its own, so rooms
    // shard by region. Setting a table turns the name server on (an empty one turns it off).
    void SetRegions(std::map<std::string, std::string> endpoints);
    const std::map<std::string, std::string>& Regions() const { return regions_; }
    bool UsesNameServer() const { return useNameServer || !regions_.empty(); }
    // How a region's endpoint is reached (the network link sets it). Without one, the regions share the
    // transport or in-process server the client would use anyway.
    void UseRegionTransportFactory(std::function<std::unique_ptr<ClientTransport>(const std::string& endpoint)> factory);
    AuthenticationValues authValues;
    bool Connect();  // with appVersion, region and authValues
    // With a region table, an unknown code connects nowhere: OnDisconnected(InvalidRegion) follows.
    bool ConnectToRegion(const std::string& regionCode);
    void Disconnect();
    ClientState state() const { return state_; }
    bool IsConnected() const;
    bool IsConnectedAndReady() const;
    const std::string& cloudRegion() const { return region; }
    const std::string& NickName() const { return nickName_; }
    void SetNickName(const std::string& nick);
    const std::string& UserId() const { return userId_; }
    bool IsMessageQueueRunning() const { return queueRunning_; }
    void SetMessageQueueRunning(bool running) { queueRunning_ = running; }
    bool OfflineMode() const { return offline_; }
    void SetOfflineMode(bool offline);

    void AddCallbackTarget(Component* target);
    void RemoveCallbackTarget(Component* target);

    // Lobby -----------------------------------------------------------------------
    bool JoinLobby(const LobbyRef& lobby = {});
    bool LeaveLobby();
    bool InLobby() const { return state_ == ClientState::JoinedLobby; }
    const LobbyRef& CurrentLobby() const { return lobby_; }
    // The rooms of the lobby as last listed (hidden / removed ones left out).
    std::vector<RoomInfo> RoomList() const;
    const LobbyStats& lobbyStats() const { return stats_; }
    int CountOfRooms() const { return static_cast<int>(stats_.rooms); }
    int CountOfPlayers() const { return static_cast<int>(stats_.players); }
    int CountOfPlayersInRooms() const { return static_cast<int>(stats_.playersInRooms); }
    int CountOfPlayersOnMaster() const { return static_cast<int>(stats_.playersInLobby); }
    bool RequestLobbyStats();

    // Rooms -----------------------------------------------------------------------
    bool CreateRoom(const std::string& name, const RoomOptions& options = {}, const LobbyRef& lobby = {});
    bool JoinRoom(const std::string& name);
    // A protected room: its RoomPasswordDigest. The server compares it; a wrong or missing one fails with
    // ErrorCode::WrongPassword.
    bool JoinRoom(const std::string& name, const std::string& passwordDigest);
    bool RejoinRoom(const std::string& name);
    bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options = {}, const LobbyRef& lobby = {});
    bool JoinRandomRoom(const NetHashtable& expectedProperties = {}, std::uint8_t expectedMaxPlayers = 0,
                        const LobbyRef& lobby = {}, const std::string& sqlFilter = {});
    bool JoinRandomOrCreateRoom(const NetHashtable& expectedProperties, std::uint8_t expectedMaxPlayers,
                                const std::string& name, const RoomOptions& options, const LobbyRef& lobby = {},
                                const std::string& sqlFilter = {});
    bool LeaveRoom(bool becomeInactive = true);
    bool InRoom() const { return state_ == ClientState::Joined && room_ != nullptr; }
    const RoomPtr& CurrentRoom() const { return room_; }
    // While the room and player property callbacks run: the actor number of the
    // player whose write they report (the server's word, not the payload's); 0 otherwise.
    std::int32_t PropertiesWriter() const { return propertiesWriter_; }

    // Players ---------------------------------------------------------------------
    const PlayerPtr& LocalPlayer() const { return local_; }
    // The room's players by actor number, and the same without the local one.
    std::vector<PlayerPtr> PlayerList() const;
    std::vector<PlayerPtr> PlayerListOthers() const;
    PlayerPtr MasterClient() const;
    bool IsMasterClient() const;
    bool SetMasterClient(const PlayerPtr& player);
    bool CloseConnection(const PlayerPtr& player);
    PlayerPtr FindPlayer(std::int32_t actorNumber) const;
    // The room's player a wire player reference names, or none.
    PlayerPtr ResolvePlayer(const NetValue& value) const;

    // Events ----------------------------------------------------------------------
    bool RaiseEvent(std::uint8_t code, const NetValue& payload, const RaiseEventOptions& options = {},
                    const SendOptions& send = {});

    // Network objects ---------------------------------------------------------------
    GameObject* Instantiate(const std::string& templateName, const Vector3& position, const Quaternion& rotation,
                            std::uint8_t group = 0, const NetArray& data = {});
    // Owned by the room, controlled by the master client (master only).
    GameObject* InstantiateRoomObject(const std::string& templateName, const Vector3& position,
                                      const Quaternion& rotation, std::uint8_t group = 0, const NetArray& data = {});
    // Removes a networked object on every client, with its buffered calls.
    bool Destroy(GameObject* object);
    bool Destroy(NetworkView* view);
    NetworkView* GetView(std::int32_t viewId) const;
    std::int32_t AllocateViewId();       // for the local player's objects
    std::int32_t AllocateRoomViewId();   // for room / scene objects (master)
    // Buffered calls (and with events, cached events) of a player go from the room.
    bool RemoveRPCs(const PlayerPtr& player, bool alsoCachedEvents = false);
    bool RemoveRPCs(NetworkView* view);
    // The local player's buffered calls and cached events.
    bool CleanBuffer();

    // Streams ---------------------------------------------------------------------
    int SendRate() const { return sendRate_; }
    void SetSendRate(int perSecond);
    int SerializationRate() const { return serializationRate_; }
    void SetSerializationRate(int perSecond);

    // Time ------------------------------------------------------------------------
    // Server clock in seconds, the same on every client up to latency.
    double Time() const;
    std::uint32_t ServerTimestamp() const;
    // Round-trip time to the server in milliseconds (0 offline).
    int GetPing() const { return offline_ ? 0 : pingMs_; }

    // Friends ---------------------------------------------------------------------
    bool FindFriends(const std::vector<std::string>& userIds);

    const TrafficStats& traffic() const { return traffic_; }

    // The chat client's side of this connection: chat messages the server
    // sends go to the attached inbox (none: dropped); SendChat is false when
    // the connection is not ready.
    void AttachChat(std::weak_ptr<ChatInbox> inbox) { chatInbox_ = std::move(inbox); }
    bool SendChat(const Packet& packet);

    // Used by NetworkView ------------------------------------------------------------
    void RegisterView(NetworkView* view);
    void UnregisterView(NetworkView* view);
    void SendRpc(NetworkView& view, std::string_view method, RpcTarget target, std::int32_t targetActor,
                 const NetArray& args);
    void SendOwnershipRequest(NetworkView& view);
    void SendOwnershipTransfer(NetworkView& view, std::int32_t newOwner);
    bool IsControlledLocally(std::int32_t owner) const;
    // A view being built by a network instantiation takes its id here.
    void ClaimInstantiationId(NetworkView& view);

private:
    struct Building;  // a network instantiation in progress

    // Defined in net/detail/ServiceSend.h.
    template <class M>
    void Send(const M& message, bool reliable = true);
    void SendRaw(const Packet& packet, bool reliable);
    // Delivered at the next inbound phase as if the server had sent it (offline mode).
    template <class M>
    void Loopback(const M& message);
    void Defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }
    std::uint32_t NowMs() const;
    double LocalClock() const;
    bool CanOperate(const char* what, bool needRoom) const;

    template <class I, class F>
    void Notify(F&& call);

    // Inbound.
    void Pump();
    void Handle(const Packet& packet);
    // One handler per server message, called with the decoded message.
    void On(const AuthResultMsg& m);
    void On(const JoinedLobbyMsg& m);
    void On(const LeftLobbyMsg& m);
    void On(const RoomListMsg& m);
    void On(const LobbyStatsMsg& m);
    void On(const JoinFailedMsg& m);
    void On(const JoinedRoomMsg& m);
    void On(const LeftRoomMsg& m);
    void On(const PlayerJoinedMsg& m);
    void On(const PlayerLeftMsg& m);
    void On(const MasterChangedMsg& m);
    void On(const PropertiesChangedMsg& m);
    void On(const EventMsg& m);
    void On(const RpcMsg& m);
    void On(const InstantiatedMsg& m);
    void On(const DestroyedMsg& m);
    void On(const SerializedMsg& m);
    void On(const OwnershipRequestedMsg& m);
    void On(const OwnershipChangedMsg& m);
    void On(const FriendListMsg& m);
    void On(const PongMsg& m);
    void On(const DisconnectedMsg& m);
    void On(const ErrorInfoMsg& m);
    void ConnectionLost(DisconnectCause cause);

    // Rooms.
    bool StartJoin(const char* what);
    void EnterOfflineRoom(const std::string& name, const RoomOptions& options, bool created);
    void EnterRoom(const WireRoom& room, std::int32_t localActor, bool created, double serverTime);
    void LeftRoomCleanup();
    PlayerPtr MakePlayer(const WirePlayer& w);
    friend class Room;
    friend class Player;

public:
    // Used by Room and Player: property writes and the master's room options.
    bool SetProperties(std::int32_t actor, const NetHashtable& props, const NetHashtable& expected,
                       std::uint8_t flags = 0, const SetPropertiesOp* extra = nullptr);
    bool SetRoomOptions(std::uint8_t flag, const SetPropertiesOp& values);

private:

    // Objects.
    GameObject* InstantiateLocal(const std::string& templateName, const Vector3& position, const Quaternion& rotation,
                                 std::uint8_t group, const NetArray& data, bool roomObject);
    GameObject* BuildNetworkObject(const WireInstantiation& record, std::int32_t sender, double timestamp,
                                   bool allocate, std::vector<std::int32_t>* allocated);
    void DestroyLocally(NetworkView& view);
    void DestroyObjectsOf(std::int32_t actor);
    void DestroyAllInstantiated();
    void RunLocalRpc(NetworkView& view, std::string_view method, const NetArray& args);
    void Serialize();
    MessageInfo InfoFor(std::int32_t sender, NetworkView* view, double timestamp) const;

    // Transport.
    std::shared_ptr<InProcessServer> server_;
    std::function<std::unique_ptr<ClientTransport>()> factory_;
    std::map<std::string, std::string> regions_;
    std::function<std::unique_ptr<ClientTransport>(const std::string&)> regionFactory_;
    std::unique_ptr<ClientTransport> transport_;
    int latencyMs_ = 0;

    ClientState state_ = ClientState::PeerCreated;
    bool offline_ = false;
    bool queueRunning_ = true;
    std::int32_t propertiesWriter_ = 0;
    bool serverSaidGoodbye_ = false;
    DisconnectCause pendingCause_ = DisconnectCause::None;
    std::string nickName_;
    std::string userId_;
    LobbyRef lobby_;
    std::map<std::string, RoomInfo> roomList_;
    LobbyStats stats_;
    RoomPtr room_;
    PlayerPtr local_;
    std::int32_t localActor_ = -1;
    bool joinedFromLobby_ = false;
    std::vector<Packet> inbox_;
    std::vector<Packet> offlineInbox_;
    std::vector<std::function<void()>> deferred_;
    std::vector<Ref<Component>> targets_;

    std::unordered_map<std::int32_t, Ref<NetworkView>> views_;
    std::int32_t lastViewNumber_ = 0, lastRoomViewNumber_ = 0;
    Building* building_ = nullptr;

    int sendRate_ = 30, serializationRate_ = 10;
    double lastSerialize_ = -1e9;
    double clockOffset_ = 0;
    ClockEstimator clock_{8};  // best of the last round trips
    double lastPingSent_ = -1e9;
    int pingsSinceConnect_ = 0;
    int pingMs_ = 0;
    TrafficStats traffic_;
    std::weak_ptr<ChatInbox> chatInbox_;
};


// ---- template members ----

template <class I, class F>
inline void NetworkService::Notify(F&& call) {
    GamePass pass;
    auto targets = targets_;  // callbacks may add or remove targets
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c || c->isDestroying() || std::find(targets_.begin(), targets_.end(), ref) == targets_.end()) continue;
        auto* target = dynamic_cast<I*>(c);
        if (!target) continue;
        CallGame("a room-service callback", c, [&] { call(*target); });
    }
    std::erase_if(targets_, [](const Ref<Component>& r) { return !r; });
}

// The current client's room service.
inline NetworkService& Network() { return Engine::Current().GetService<NetworkService>(); }

}  // namespace engine::net
