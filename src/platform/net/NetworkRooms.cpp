// Rooms of the client: creating, joining and leaving them, their players,
// master client and properties.

#include "platform/net/NetworkService.h"

#include "platform/core/CallGame.h"
#include "platform/net/PropertyGate.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/net/detail/ServiceSend.h"
#include "platform/net/detail/WireConvert.h"

namespace engine::net {

namespace {
// Moves the client into and out of rooms and keeps its local copy of the room, its players and
// their properties. Online, a join method passes StartJoin and sends a request; the answer reaches
// EnterRoom, or On(JoinFailedMsg), which puts the earlier state back. Offline, a room of one
// player is built in place and goes through the same EnterRoom. Property writes leave the local
// copy alone until a PropertiesChangedMsg comes back, from the server or through Loopback. room_,
// localActor_, local_ and state_ are shared by all these steps and must agree before callbacks
// run.
thread_local PropertyGate t_propertyGate;  // one client per thread
}  // namespace

// The gate belongs to the calling thread, so it has to be set on the thread that handles the
// client's inbound messages. It replaces the previous gate, and an empty one turns the filtering
// off.
void SetPropertyGate(PropertyGate gate) { t_propertyGate = std::move(gate); }

using detail::FromWire;
using detail::ToInfo;
using detail::ToWire;

// Guards the online joins: they may start only on the master server or in a lobby. Since success
// moves state_ to Joining, a second join before the answer is refused here.
bool NetworkService::StartJoin(const char* what) {
    if (state_ != ClientState::ConnectedToMasterServer && state_ != ClientState::JoinedLobby) {
        Debug::LogError(std::string(what) + " failed: the client is not ready to join (state " +
                        ClientStateName(state_) + ").");
        return false;
    }
    // Must be read before state_ is overwritten; a failed join uses it to choose the state to go
    // back to.
    joinedFromLobby_ = state_ == ClientState::JoinedLobby;
    state_ = ClientState::Joining;
    return true;
}

bool NetworkService::CreateRoom(const std::string& name, const RoomOptions& options, const LobbyRef& lobby) {
    if (offline_) {
        if (room_) return false;
        // The offline room is entered inside this call, so OnCreatedRoom and OnJoinedRoom run
        // before CreateRoom returns.
        EnterOfflineRoom(name, options, true);
        return true;
    }
    if (!StartJoin("CreateRoom")) return false;
    Send(CreateRoomOp{name, ToWire(options), ToWire(lobby)});
    return true;
}

bool NetworkService::JoinRoom(const std::string& name) {
    if (offline_) {
        if (room_) return false;
        // Offline, any name is accepted without looking for an existing room. Passing false for
        // created leaves OnJoinedRoom as the only room callback.
        EnterOfflineRoom(name, {}, false);
        return true;
    }
    if (!StartJoin("JoinRoom")) return false;
    // The first flag asks for the room to be created if it is missing, the second for a rejoin. A
    // plain join sets neither, so the options and lobby stay empty.
    Send(JoinRoomOp{name, false, false, {}, {}});
    return true;
}

bool NetworkService::RejoinRoom(const std::string& name) {
    if (offline_) return JoinRoom(name);
    if (!StartJoin("RejoinRoom")) return false;
    Send(JoinRoomOp{name, false, true, {}, {}});
    return true;
}

bool NetworkService::JoinOrCreateRoom(const std::string& name, const RoomOptions& options, const LobbyRef& lobby) {
    if (offline_) {
        if (room_) return false;
        EnterOfflineRoom(name, options, true);
        return true;
    }
    if (!StartJoin("JoinOrCreateRoom")) return false;
    Send(JoinRoomOp{name, true, false, ToWire(options), ToWire(lobby)});
    return true;
}

namespace {
// Both random joins build their request here, so they match rooms by the same criteria; creation
// stays at the operation's default unless the caller changes it.
JoinRandomOp RandomJoin(const NetHashtable& expected, std::uint8_t maxPlayers, const LobbyRef& lobby,
                        const std::string& sqlFilter) {
    JoinRandomOp op;
    op.expectedProperties = expected;
    op.expectedMaxPlayers = maxPlayers;
    op.lobby = ToWire(lobby);
    op.sqlFilter = sqlFilter;
    return op;
}
}  // namespace

bool NetworkService::JoinRandomRoom(const NetHashtable& expected, std::uint8_t maxPlayers, const LobbyRef& lobby,
                                    const std::string& sqlFilter) {
    if (offline_) {
        if (room_) return false;
        // There is nothing to match offline, so the filters are ignored and a fresh room is made.
        // The empty name becomes "offline room" in EnterOfflineRoom.
        EnterOfflineRoom({}, {}, true);
        return true;
    }
    if (!StartJoin("JoinRandomRoom")) return false;
    Send(RandomJoin(expected, maxPlayers, lobby, sqlFilter));
    return true;
}

bool NetworkService::JoinRandomOrCreateRoom(const NetHashtable& expected, std::uint8_t maxPlayers,
                                            const std::string& name, const RoomOptions& options,
                                            const LobbyRef& lobby, const std::string& sqlFilter) {
    // With no rooms to search offline, only the creation half is left, and CreateRoom does the
    // check for a room already entered.
    if (offline_) return CreateRoom(name, options, lobby);
    if (!StartJoin("JoinRandomOrCreateRoom")) return false;
    JoinRandomOp op = RandomJoin(expected, maxPlayers, lobby, sqlFilter);
    op.createIfNone = true;
    op.createName = name;
    op.createOptions = ToWire(options);
    Send(op);
    return true;
}

// Online this only starts the departure: InRoom() turns false at once because state_ is Leaving,
// but room_ stays until On(LeftRoomMsg) cleans up. Offline the whole departure, callback included,
// happens inside the call.
bool NetworkService::LeaveRoom(bool becomeInactive) {
    if (!InRoom()) {
        Debug::LogWarning("LeaveRoom: not in a room.");
        return false;
    }
    if (offline_) {
        // Cleanup and the new state come before the callback, so OnLeftRoom sees no room and may
        // enter another one straight away.
        LeftRoomCleanup();
        state_ = ClientState::ConnectedToMasterServer;
        Notify<IMatchmakingCallbacks>([](auto& t) { t.OnLeftRoom(); });
        return true;
    }
    state_ = ClientState::Leaving;
    Send(LeaveRoomOp{becomeInactive});
    return true;
}

void NetworkService::On(const JoinFailedMsg& m) {
    // The state is restored before the callbacks, so a handler can try again at once, for example
    // call CreateRoom from OnJoinRandomFailed and pass StartJoin. A failure that arrives in
    // another state leaves that state alone.
    if (state_ == ClientState::Joining)
        state_ = joinedFromLobby_ ? ClientState::JoinedLobby : ClientState::ConnectedToMasterServer;
    switch (static_cast<JoinOperation>(m.operation)) {
        case JoinOperation::Create:
            Notify<IMatchmakingCallbacks>([&](auto& t) { t.OnCreateRoomFailed(m.code, m.message); });
            break;
        case JoinOperation::Join:
            Notify<IMatchmakingCallbacks>([&](auto& t) { t.OnJoinRoomFailed(m.code, m.message); });
            break;
        case JoinOperation::JoinRandom:
            Notify<IMatchmakingCallbacks>([&](auto& t) { t.OnJoinRandomFailed(m.code, m.message); });
            break;
    }
}

PlayerPtr NetworkService::MakePlayer(const WirePlayer& w) {
    // Depends on room_ and localActor_ already describing the room being entered; otherwise the
    // client's own player would not be marked local.
    bool isLocal = room_ && w.actor == localActor_;
    auto p = std::make_shared<Player>(w.actor, isLocal);
    p->nickName_ = w.nickname;
    p->userId_ = w.userId;
    p->properties_ = w.properties;
    p->inactive_ = w.inactive;
    return p;
}

void NetworkService::EnterRoom(const WireRoom& w, std::int32_t localActor, bool created, double serverTime) {
    auto room = std::make_shared<Room>();
    room->name_ = w.name;
    room->lobby_ = FromWire(w.lobby);
    room->settings_ = w.settings();
    room->master_ = w.masterActor;
    room->properties_ = w.properties;
    room->lobbyKeys_ = w.lobbyKeys;
    // room_ and localActor_ are set before the player loop because MakePlayer compares against
    // them.
    room_ = room;
    localActor_ = localActor;
    for (auto& p : w.players) room->players_[p.actor] = MakePlayer(p);
    local_ = room->GetPlayer(localActor);
    // The received list may lack the client's own actor. Adding it keeps local_ non-null and makes
    // it the same object as the entry in players_.
    if (!local_) {
        local_ = std::make_shared<Player>(localActor, true);
        room->players_[localActor] = local_;
    }
    // The client's own nickname and user id win over what the room message says about this player.
    local_->nickName_ = nickName_;
    local_->userId_ = userId_;
    // The join message gives a rough offset, used only until the estimator has one of its own.
    // With a server time of 105.0 and a local clock of 5.0 the offset is 100.0.
    if (!offline_ && !clock_.HasEstimate()) clockOffset_ = serverTime - LocalClock();
    // View numbering starts afresh in each room entered.
    lastViewNumber_ = 0;
    lastRoomViewNumber_ = 0;
    // Set before the callbacks so that InRoom() is already true inside them. A creator gets
    // OnCreatedRoom first, then OnJoinedRoom.
    state_ = ClientState::Joined;
    if (created) Notify<IMatchmakingCallbacks>([](auto& t) { t.OnCreatedRoom(); });
    Notify<IMatchmakingCallbacks>([](auto& t) { t.OnJoinedRoom(); });
}

void NetworkService::On(const LeftRoomMsg&) {
    if (room_) LeftRoomCleanup();
    // The client lands on the master server even if it had joined from a lobby; joinedFromLobby_
    // matters only to failed joins.
    state_ = ClientState::ConnectedToMasterServer;
    Notify<IMatchmakingCallbacks>([](auto& t) { t.OnLeftRoom(); });
}

void NetworkService::On(const JoinedRoomMsg& m) {
    EnterRoom(m.room, m.localActor, m.created, m.serverTime);
}

// Builds the message a server would have sent, with actor 1 as both sole player and master, so
// that offline rooms share EnterRoom with online ones.
void NetworkService::EnterOfflineRoom(const std::string& name, const RoomOptions& options, bool created) {
    WireRoom w;
    w.name = name.empty() ? "offline room" : name;
    w.settings() = options.settings();
    w.properties = options.customRoomProperties;
    w.lobbyKeys = options.customRoomPropertiesForLobby;
    w.masterActor = 1;
    w.players.push_back(WirePlayer{1, nickName_, userId_, {}, false});
    EnterRoom(w, 1, created, LocalClock());
}

// Tears down the room but leaves state_ and the notification to the caller, since each way out
// ends in a different state.
void NetworkService::LeftRoomCleanup() {
    // Objects are destroyed first, while room_ and the local player still exist.
    DestroyAllInstantiated();
    // Game code may still hold these players after the room is gone, so each is marked as out of
    // it.
    if (room_)
        for (auto& [n, p] : room_->players_) p->inRoom_ = false;
    room_.reset();
    localActor_ = -1;
    // A new placeholder with actor -1 keeps LocalPlayer() non-null outside rooms. Code holding the
    // old local player keeps that old object.
    local_ = std::make_shared<Player>(-1, true);
    local_->nickName_ = nickName_;
    local_->userId_ = userId_;
}

void NetworkService::On(const PlayerJoinedMsg& m) {
    PlayerPtr p = room_->GetPlayer(m.player.actor);
    // A player already listed, such as one returning from inactivity, keeps the same Player
    // object, so pointers held by game code stay valid. The properties are replaced as a whole
    // here, not merged.
    if (p) {
        p->inactive_ = false;
        p->nickName_ = m.player.nickname;
        p->properties_ = m.player.properties;
    } else {
        p = MakePlayer(m.player);
        room_->players_[p->actorNumber()] = p;
    }
    Notify<IInRoomCallbacks>([&](auto& t) { t.OnPlayerEnteredRoom(p); });
}

void NetworkService::On(const PlayerLeftMsg& m) {
    PlayerPtr p = room_->GetPlayer(m.actor);
    if (!p) return;
    // Keeps a departure from being announced twice. If actor 3 goes inactive, OnPlayerLeftRoom
    // runs; when a later message removes actor 3 for good, the entry is erased without a second
    // callback.
    bool wasActive = !p->inactive_;
    if (m.inactive) {
        p->inactive_ = true;
    } else {
        // p still shares ownership, so the player outlives the erase and can be passed to the
        // callback.
        room_->players_.erase(m.actor);
        p->inRoom_ = false;
    }
    if (wasActive) Notify<IInRoomCallbacks>([&](auto& t) { t.OnPlayerLeftRoom(p); });
    // Runs after the callback, which can still see the player's objects. room_ is tested again
    // because the callback may have left the room. An inactive player's objects stay.
    if (!m.inactive && room_ && room_->settings_.cleanupCacheOnLeave) DestroyObjectsOf(m.actor);
}

void NetworkService::On(const MasterChangedMsg& m) {
    // Updated before the callbacks, so MasterClient() and IsMasterClient() already answer for the
    // new master inside them.
    room_->master_ = m.actor;
    PlayerPtr p = room_->GetPlayer(m.actor);
    Notify<IInRoomCallbacks>([&](auto& t) { t.OnMasterClientSwitched(p); });
}

void NetworkService::On(const PropertiesChangedMsg& m) {
    // Restores the previous writer on every return path. Saving the old value instead of writing 0
    // keeps an outer report correct if reports nest.
    struct Writer {
        std::int32_t& slot;
        std::int32_t before;
        ~Writer() { slot = before; }
    } writer{propertiesWriter_, propertiesWriter_};
    propertiesWriter_ = m.sender;
    NetHashtable gated;
    const NetHashtable* properties = &m.properties;
    // The gate edits a copy, since the message is const, and what remains is what gets merged and
    // reported. A message that carried flags, or had no properties to begin with, goes on even
    // when the copy is empty, so a change of room options is not lost.
    if (t_propertyGate) {
        gated = m.properties;
        CallGame("the property gate", "room properties", [&] { t_propertyGate(m.actor, m.sender, gated); });
        properties = &gated;
        // The gate is game code and may have left the room.
        if (!room_) return;
        // Nothing left of the write: no copy changed, nobody is told.
        if (gated.empty() && !m.properties.empty() && m.flags == 0) return;
    }
    // Actor 0 stands for the room itself. Merge leaves unlisted keys in place, and a setting is
    // copied only when its flag is set, because the other fields of the message carry no news.
    if (m.actor == 0) {
        room_->properties_.Merge(*properties);
        if (m.flags & SetPropertiesOp::kOpen) room_->settings_.isOpen = m.isOpen;
        if (m.flags & SetPropertiesOp::kVisible) room_->settings_.isVisible = m.isVisible;
        if (m.flags & SetPropertiesOp::kMaxPlayers) room_->settings_.maxPlayers = m.maxPlayers;
        if (m.flags & SetPropertiesOp::kLobbyKeys) room_->lobbyKeys_ = m.lobbyKeys;
        Notify<IInRoomCallbacks>([&](auto& t) { t.OnRoomPropertiesUpdate(*properties); });
        return;
    }
    PlayerPtr p = room_->GetPlayer(m.actor);
    if (!p) return;
    // The copy is merged before anyone is told, so callbacks read the new values from the player
    // and receive just the changed entries.
    p->properties_.Merge(*properties);
    p->OnPropertiesReported(*properties);
    if (m.flags & SetPropertiesOp::kNickname) p->nickName_ = m.nickname;
    Notify<IInRoomCallbacks>([&](auto& t) { t.OnPlayerPropertiesUpdate(p, *properties); });
}

// True means the write was accepted for processing, not that it took effect: a failed comparison
// also returns true, and success shows only through the update callbacks.
bool NetworkService::SetProperties(std::int32_t actor, const NetHashtable& props, const NetHashtable& expected,
                                   std::uint8_t flags, const SetPropertiesOp* extra) {
    if (!InRoom()) {
        Debug::LogWarning("Setting properties failed: not in a room.");
        return false;
    }
    SetPropertiesOp op;
    // Copied first because the four assignments below override its actor, properties, expected
    // values and flags; only the setting fields of extra survive.
    if (extra) op = *extra;
    op.actor = actor;
    op.properties = props;
    op.expected = expected;
    op.flags = flags;
    if (!offline_) {
        Send(op);
        return true;
    }
    // Offline: the same compare-and-set against the local copy, reported next frame.
    const NetHashtable& current = actor == 0 ? room_->properties_ : local_->properties_;
    for (auto& [k, v] : expected) {
        const NetValue* have = current.Find(k);
        // A null expectation means the key must be absent; otherwise the stored value must be
        // equal. Expecting turn = 3 while 2 is stored drops the whole write without a report, as
        // does expecting null for a key that exists.
        if (v.IsNull() ? have != nullptr : !(have && *have == v)) return true;
    }
    PropertiesChangedMsg news;
    news.actor = actor;
    news.sender = localActor_;
    news.properties = props;
    news.flags = flags;
    news.isOpen = op.isOpen;
    news.isVisible = op.isVisible;
    news.maxPlayers = op.maxPlayers;
    news.nickname = op.nickname;
    news.lobbyKeys = op.lobbyKeys;
    // Goes through On(PropertiesChangedMsg) later, so offline writes pass the same gate, merge and
    // callbacks as online ones.
    Loopback(news);
    return true;
}

// ---- players --------------------------------------------------------------------

std::vector<PlayerPtr> NetworkService::PlayerList() const {
    // The result is a snapshot that shares the players, so it can be walked safely while callbacks
    // change the room. Inactive players are included; without a room it is empty.
    std::vector<PlayerPtr> list;
    if (!room_) return list;
    for (auto& [n, p] : room_->players_) list.push_back(p);
    return list;
}

std::vector<PlayerPtr> NetworkService::PlayerListOthers() const {
    std::vector<PlayerPtr> list;
    if (!room_) return list;
    for (auto& [n, p] : room_->players_)
        if (n != localActor_) list.push_back(p);
    return list;
}

PlayerPtr NetworkService::MasterClient() const { return room_ ? room_->GetPlayer(room_->master_) : nullptr; }

// Offline the answer is true even before a room is entered.
bool NetworkService::IsMasterClient() const {
    if (offline_) return true;
    return room_ && room_->master_ == localActor_;
}

PlayerPtr NetworkService::FindPlayer(std::int32_t actorNumber) const {
    return room_ ? room_->GetPlayer(actorNumber) : nullptr;
}

// Gives null both for a value that is not a player reference and for a reference to an actor no
// longer in the room.
PlayerPtr NetworkService::ResolvePlayer(const NetValue& value) const {
    const PlayerRef* ref = value.Get<PlayerRef>();
    return ref ? FindPlayer(ref->actorNumber) : nullptr;
}

// Only sends the request; master_ changes when On(MasterChangedMsg) handles the answer. A null
// player and offline mode are refused without a log line.
bool NetworkService::SetMasterClient(const PlayerPtr& player) {
    if (!CanOperate("SetMasterClient", true) || !player || offline_) return false;
    if (!IsMasterClient()) {
        Debug::LogWarning("SetMasterClient: only the master client hands the role over.");
        return false;
    }
    Send(SetMasterOp{player->actorNumber()});
    return true;
}

// Has the same guards as SetMasterClient. The local player list is untouched here and shrinks when
// On(PlayerLeftMsg) runs.
bool NetworkService::CloseConnection(const PlayerPtr& player) {
    if (!CanOperate("CloseConnection", true) || !player || offline_) return false;
    if (!IsMasterClient()) {
        Debug::LogWarning("CloseConnection: only the master client can close another player's connection.");
        return false;
    }
    Send(CloseConnectionOp{player->actorNumber()});
    return true;
}

// Sends a write to actor 0 with no properties; flag tells the receiver which fields of values
// count.
bool NetworkService::SetRoomOptions(std::uint8_t flag, const SetPropertiesOp& values) {
    return SetProperties(0, {}, {}, flag, &values);
}

}  // namespace engine::net
