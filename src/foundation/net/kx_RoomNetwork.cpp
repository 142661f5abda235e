/*
 * Puts one scene object between the game and the room service: it sends custom events, hands
 * received ones to callbacks registered by event code, and passes property reports on to the
 * counter writer. Incoming events go through OnEvent, which handles kill-feed and kick codes
 * itself and raises the rest on the matching list in events_. The object claims t_instance in
 * Awake, and the enable and disable steps compare against it, so a duplicate cannot touch the
 * property gate. Leaving the room clears the vote flag, the pending counters and the kill credits.
 * The closing functions are thin forwards to the service.
 */
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/types/SceneSingleton.h"

#include <exception>

#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_Event.h"
#include "foundation/events/kx_Guarded.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_KillFeedBase.h"
#include "foundation/net/kx_PropertyRules.h"
#include "foundation/net/kx_PropertyWriter.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "platform/prefs/PlayerPrefs.h"

namespace Vantor {

using engine::net::NetHashtable;
using engine::net::Network;
using engine::net::PlayerPtr;

namespace {
thread_local engine::Ref<kx_RoomNetwork> t_instance;

// The sender receives its own event too, so a local effect can live in the callback alone. Nothing
// is cached, so a player who joins later does not get earlier events.
engine::net::RaiseEventOptions ToAll() {
    engine::net::RaiseEventOptions options;
    options.receivers = engine::net::ReceiverGroup::All;
    options.caching = engine::net::EventCaching::DoNotCache;
    return options;
}
constexpr engine::net::SendOptions kUnreliable{false};
}  // namespace

kx_RoomNetwork* kx_RoomNetwork::Instance() {
    return FindCachedInScene(t_instance);
}

// Registration ------------------------------------------------------------------

kx_RoomNetwork::CallbackId kx_RoomNetwork::AddCallback(std::uint8_t code, const engine::Object* owner,
                                                       Callback callback) {
    // 0 is the id for "nothing registered"; an empty callback never reaches the list, where
    // calling it would fail.
    if (!callback) return 0;
    // The wrapper owns the callback and remembers the code, so a failure is reported with the
    // event it belongs to.
    return events_[code].Add(owner, [code, callback = std::move(callback)](const NetHashtable& data, std::int32_t sender) {
        GuardedCall(engine::Format("A callback of custom event {0} failed", static_cast<int>(code)),
                    [&] { callback(data, sender); });
    });
}

kx_RoomNetwork::CallbackId kx_RoomNetwork::AddNetworkCallback(std::uint8_t code, const engine::Object* owner,
                                                              Callback callback) {
    // Without a facade the registration is dropped, not queued: the caller gets 0 and has to
    // register again once one exists.
    auto* facade = Instance();
    return facade ? facade->AddCallback(code, owner, std::move(callback)) : 0;
}

// An id does not tell which code it was registered under, so every code's list is asked to drop
// it.
void kx_RoomNetwork::RemoveCallback(CallbackId id) {
    for (auto& [code, event] : events_) event.Remove(id);
}

void kx_RoomNetwork::RemoveNetworkCallback(CallbackId id) {
    if (auto* facade = Instance()) facade->RemoveCallback(id);
}

void kx_RoomNetwork::RemoveCallbacks(const engine::Object* owner) {
    for (auto& [code, event] : events_) event.RemoveAll(owner);
}

std::size_t kx_RoomNetwork::CallbackCount(std::uint8_t code) const {
    // Uses find because operator[] would insert an empty list for a code nobody registered, and
    // cannot be called in a const method.
    auto it = events_.find(code);
    return it == events_.end() ? 0 : it->second.Count();
}

// Sending -----------------------------------------------------------------------

void kx_RoomNetwork::SendDataOverNetwork(std::uint8_t code, const NetHashtable& data) {
    // Sent unreliably, so a message may be lost; state that must arrive needs another route.
    Network().RaiseEvent(code, engine::net::NetValue(data), ToAll(), kUnreliable);
}

void kx_RoomNetwork::SendDataOverNetworkToPlayer(std::uint8_t code, const NetHashtable& data,
                                                 const PlayerPtr& targetPlayer) {
    if (!targetPlayer) return;
    engine::net::RaiseEventOptions options;
    options.targetActors = {targetPlayer->actorNumber()};
    Network().RaiseEvent(code, engine::net::NetValue(data), options, kUnreliable);
}

// The payload is an empty table rather than null because OnEvent drops null payloads before it
// looks at the code.
void kx_RoomNetwork::KickPlayer(const PlayerPtr& player) {
    if (!player) return;
    engine::net::RaiseEventOptions options;
    options.targetActors = {player->actorNumber()};
    // A kick must not be lost on the way: sent reliably.
    Network().RaiseEvent(EventCodes::Kick, engine::net::NetValue(NetHashtable{}), options, {});
}

// Receiving ---------------------------------------------------------------------

void kx_RoomNetwork::OnEvent(const engine::net::EventData& event) {
    if (event.payload.IsNull()) return;
    const NetHashtable* data = event.table();
    if (!data) {
        engine::Debug::LogWarningFormat("Custom event {0} without a hashtable payload was ignored.",
                                        static_cast<int>(event.code));
        return;
    }
    // Kill-feed and kick events return before the callback lookup, so callbacks registered under
    // those two codes are never raised. Without a kill feed in the scene the message is dropped.
    if (event.code == EventCodes::KillFeed) {
        if (auto* feed = kx_KillFeedBase::Instance())
            GuardedCall("The kill feed failed on a message", [&] { feed->OnMessageReceive(*data); });
        return;
    }
    if (event.code == EventCodes::Kick) {
        OnKick(event.sender);
        return;
    }
    // In registration order; changes made by a callback take effect from the next event.
    if (auto it = events_.find(event.code); it != events_.end()) it->second.Raise(*data, event.sender);
}

// A kick counts when the master client sent it or kickVotePassed_ is set. With actor 1 as master,
// a kick from actor 3 is logged and ignored unless the flag is set; then it is obeyed.
void kx_RoomNetwork::OnKick(std::int32_t sender) {
    if (!InRoom()) return;
    const PlayerPtr master = Network().MasterClient();
    const bool fromMaster = master && master->actorNumber() == sender;
    if (!fromMaster && !kickVotePassed_) {
        engine::Debug::LogWarningFormat("A kick from player {0}, who is not the master client, was ignored.", sender);
        return;
    }
    // One passed vote covers one kick, so the flag is cleared before leaving.
    kickVotePassed_ = false;
    engine::PlayerPrefs::SetInt("Kick", 1);
    Network().LeaveRoom(false);
}

// Property reports ----------------------------------------------------------------

void kx_RoomNetwork::OnRoomPropertiesUpdate(const NetHashtable& changed) { kx_PropertyWriter::OnRoomReported(changed); }

void kx_RoomNetwork::OnPlayerPropertiesUpdate(const PlayerPtr& player, const NetHashtable& changed) {
    kx_PropertyWriter::OnPlayerReported(player, changed);
}

// Credits are keyed by actor number; kept across rooms, they would count for whoever holds that
// number in the next one.
void kx_RoomNetwork::OnLeftRoom() {
    kickVotePassed_ = false;
    kx_PropertyWriter::Reset();
    kx_PropertyRules::Reset();
}

// Lifetime --------------------------------------------------------------------------

void kx_RoomNetwork::Awake() {
    // Instance() may already find this very object, hence the comparison with this. Destroy is
    // qualified because the class has its own Destroy for networked objects, and only this
    // component is removed, not its game object.
    if (auto* first = Instance(); first && first != this) {
        engine::Debug::LogWarning("A second network facade was removed; the first one stays.");
        engine::Destroy(this);
        return;
    }
    t_instance = this;
    gameObject()->SetName("Vantor Network");
    engine::DontDestroyOnLoad(gameObject());
    if (!GetComponent<kx_RoomCallbacks>()) gameObject()->AddComponent<kx_RoomCallbacks>();
}

void kx_RoomNetwork::OnEnable() {
    // Relies on Awake having set t_instance; a rejected duplicate stops here and never listens.
    if (t_instance.get() != this) return;
    listener_.Listen(this);
    kx_PropertyRules::Install();
}

void kx_RoomNetwork::OnDisable() {
    listener_.Stop(this);
    // Uninstall clears the client's one gate, so a duplicate going away must not call it. Stop
    // needs no such check, since listener_ remembers whether it started.
    if (t_instance.get() == this) kx_PropertyRules::Uninstall();
}

void kx_RoomNetwork::OnDestroy() {
    if (t_instance.get() == this) t_instance.reset();
}

void kx_RoomNetwork::OnApplicationQuit() { kx_GameData::ResetInstance(); }

// Pass-through state ----------------------------------------------------------------

PlayerPtr kx_RoomNetwork::LocalPlayer() { return Network().LocalPlayer(); }
std::string kx_RoomNetwork::NickName() { return Network().NickName(); }
void kx_RoomNetwork::SetNickName(const std::string& name) { Network().SetNickName(name); }
bool kx_RoomNetwork::IsConnected() { return Network().IsConnected(); }
bool kx_RoomNetwork::IsConnectedInRoom() { return Network().IsConnected() && Network().InRoom(); }
bool kx_RoomNetwork::IsMasterClient() { return Network().IsMasterClient(); }
bool kx_RoomNetwork::InRoom() { return Network().InRoom(); }
engine::net::RoomPtr kx_RoomNetwork::CurrentRoom() { return Network().CurrentRoom(); }
std::vector<PlayerPtr> kx_RoomNetwork::PlayerList() { return Network().PlayerList(); }
std::vector<PlayerPtr> kx_RoomNetwork::PlayerListOthers() { return Network().PlayerListOthers(); }
double kx_RoomNetwork::Time() { return Network().Time(); }
bool kx_RoomNetwork::OfflineMode() { return Network().OfflineMode(); }
void kx_RoomNetwork::SetOfflineMode(bool offline) { Network().SetOfflineMode(offline); }
bool kx_RoomNetwork::IsMessageQueueRunning() { return Network().IsMessageQueueRunning(); }
void kx_RoomNetwork::SetIsMessageQueueRunning(bool running) { Network().SetMessageQueueRunning(running); }
bool kx_RoomNetwork::LeaveRoom(bool becomeInactive) { return Network().LeaveRoom(becomeInactive); }

// Returns a reference, so the fallback is a static empty table that outlives the call. Inside a
// room it refers to the room's own table; copy it if it is needed after leaving.
const NetHashtable& kx_RoomNetwork::GetRoomProperties() {
    static const NetHashtable kNone;
    const auto& room = Network().CurrentRoom();
    return room ? room->customProperties() : kNone;
}

// False outside a room. Passing expectedProperties turns the write into a compare-and-set, which a
// concurrent change by another client makes fail.
bool kx_RoomNetwork::SetRoomProperties(const NetHashtable& propertiesToSet, const NetHashtable& expectedProperties) {
    const auto& room = Network().CurrentRoom();
    return room && room->SetCustomProperties(propertiesToSet, expectedProperties);
}

int kx_RoomNetwork::GetPing() { return Network().GetPing(); }
bool kx_RoomNetwork::Destroy(engine::GameObject* object) { return Network().Destroy(object); }
bool kx_RoomNetwork::CleanBuffer() { return Network().CleanBuffer(); }

}  // namespace Vantor
