#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/types/SceneSingleton.h"

#include <exception>

#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_Event.h"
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

engine::net::RaiseEventOptions ToAll() {
    engine::net::RaiseEventOptions options;
    options.receivers = engine::net::ReceiverGroup::All;
    options.caching = engine::net::EventCaching::DoNotCache;
    return options;
}
constexpr engine::net::SendOptions kUnreliable{false};
}  // namespace

bool kx_RoomNetwork::EventCallbackEntry::alive() const {
    return !removed && (!owned || (owner && owner->object && !owner->object->isDestroying()));
}

kx_RoomNetwork* kx_RoomNetwork::Instance() {
    return FindCachedInScene(t_instance);
}

// Registration ------------------------------------------------------------------

kx_RoomNetwork::CallbackId kx_RoomNetwork::AddCallback(std::uint8_t code, const engine::Object* owner,
                                                       Callback callback) {
    auto entry = std::make_shared<EventCallbackEntry>();
    entry->Code = code;
    entry->callback = std::move(callback);
    entry->id = detail::NextListenerId();
    entry->owned = owner != nullptr;
    if (owner) entry->owner = owner->control();
    callbackList_.push_back(entry);
    return entry->id;
}

kx_RoomNetwork::CallbackId kx_RoomNetwork::AddNetworkCallback(std::uint8_t code, const engine::Object* owner,
                                                              Callback callback) {
    auto* facade = Instance();
    return facade ? facade->AddCallback(code, owner, std::move(callback)) : 0;
}

void kx_RoomNetwork::RemoveCallback(CallbackId id) {
    for (std::size_t i = 0; i < callbackList_.size(); ++i) {
        auto& e = callbackList_[i];
        if (e->id != id || e->removed) continue;
        e->removed = true;
        if (dispatchDepth_ == 0) callbackList_.erase(callbackList_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void kx_RoomNetwork::RemoveNetworkCallback(CallbackId id) {
    if (auto* facade = Instance()) facade->RemoveCallback(id);
}

void kx_RoomNetwork::RemoveCallbacks(const engine::Object* owner) {
    if (!owner) return;
    for (auto& e : callbackList_)
        if (e->owned && e->owner == owner->control()) e->removed = true;
    if (dispatchDepth_ == 0) std::erase_if(callbackList_, [](const auto& e) { return e->removed; });
}

std::size_t kx_RoomNetwork::CallbackCount(std::uint8_t code) const {
    std::size_t n = 0;
    for (const auto& e : callbackList_)
        if (e->Code == code && e->alive()) ++n;
    return n;
}

// Sending -----------------------------------------------------------------------

void kx_RoomNetwork::SendDataOverNetwork(std::uint8_t code, const NetHashtable& data) {
    Network().RaiseEvent(code, engine::net::NetValue(data), ToAll(), kUnreliable);
}

void kx_RoomNetwork::SendDataOverNetworkToPlayer(std::uint8_t code, const NetHashtable& data,
                                                 const PlayerPtr& targetPlayer) {
    if (!targetPlayer) return;
    engine::net::RaiseEventOptions options;
    options.targetActors = {targetPlayer->actorNumber()};
    Network().RaiseEvent(code, engine::net::NetValue(data), options, kUnreliable);
}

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
    if (event.code == EventCodes::KillFeed) {
        if (auto* feed = kx_KillFeedBase::Instance()) {
            try {
                feed->OnMessageReceive(*data);
            } catch (const std::exception& e) {
                engine::Debug::LogErrorFormat("The kill feed failed on a message: {0}", e.what());
            }
        }
        return;
    }
    if (event.code == EventCodes::Kick) {
        OnKick(event.sender);
        return;
    }
    const std::int32_t outer = dispatchSender_;
    dispatchSender_ = event.sender;
    Dispatch(event.code, *data);
    dispatchSender_ = outer;
}

std::int32_t kx_RoomNetwork::CurrentEventSender() {
    const kx_RoomNetwork* facade = Instance();
    return facade ? facade->dispatchSender_ : 0;
}

void kx_RoomNetwork::Dispatch(std::uint8_t code, const NetHashtable& data) {
    ++dispatchDepth_;
    // Re-reads the length at every step: a registration made by a callback is
    // called for this event too; one removed is not called again.
    for (std::size_t i = 0; i < callbackList_.size(); ++i) {
        const std::shared_ptr<EventCallbackEntry> entry = callbackList_[i];
        if (entry->Code != code || !entry->alive() || !entry->callback) continue;
        try {
            entry->callback(data);
        } catch (const std::exception& e) {
            engine::Debug::LogErrorFormat("A callback of custom event {0} failed: {1}", static_cast<int>(code),
                                          e.what());
        } catch (...) {
            engine::Debug::LogErrorFormat("A callback of custom event {0} failed.", static_cast<int>(code));
        }
    }
    if (--dispatchDepth_ == 0)
        std::erase_if(callbackList_, [](const auto& e) {
            return e->removed || (e->owned && (!e->owner || !e->owner->object));
        });
}

void kx_RoomNetwork::OnKick(std::int32_t sender) {
    if (!InRoom()) return;
    const PlayerPtr master = Network().MasterClient();
    const bool fromMaster = master && master->actorNumber() == sender;
    if (!fromMaster && !kickVotePassed_) {
        engine::Debug::LogWarningFormat("A kick from player {0}, who is not the master client, was ignored.", sender);
        return;
    }
    kickVotePassed_ = false;
    engine::PlayerPrefs::SetInt("Kick", 1);
    Network().LeaveRoom(false);
}

// Property reports ----------------------------------------------------------------

void kx_RoomNetwork::OnRoomPropertiesUpdate(const NetHashtable& changed) { kx_PropertyWriter::OnRoomReported(changed); }

void kx_RoomNetwork::OnPlayerPropertiesUpdate(const PlayerPtr& player, const NetHashtable& changed) {
    kx_PropertyWriter::OnPlayerReported(player, changed);
}

void kx_RoomNetwork::OnLeftRoom() {
    kickVotePassed_ = false;
    kx_PropertyWriter::Reset();
    kx_PropertyRules::Reset();
}

// Lifetime --------------------------------------------------------------------------

void kx_RoomNetwork::Awake() {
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
    if (t_instance.get() != this) return;
    listener_.Listen(this);
    kx_PropertyRules::Install();
}

void kx_RoomNetwork::OnDisable() {
    listener_.Stop(this);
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

NetHashtable kx_RoomNetwork::GetRoomProperties() {
    const auto& room = Network().CurrentRoom();
    return room ? room->customProperties() : NetHashtable{};
}

bool kx_RoomNetwork::SetRoomProperties(const NetHashtable& propertiesToSet, const NetHashtable& expectedProperties) {
    const auto& room = Network().CurrentRoom();
    return room && room->SetCustomProperties(propertiesToSet, expectedProperties);
}

int kx_RoomNetwork::GetPing() { return Network().GetPing(); }
bool kx_RoomNetwork::Destroy(engine::GameObject* object) { return Network().Destroy(object); }
bool kx_RoomNetwork::CleanBuffer() { return Network().CleanBuffer(); }

}  // namespace Vantor
