#pragma once
// Reading the zombie mode's custom events: a value of exactly one type under a
// key, whether the sender is the master client, and an array's entries of one
// type (an entry of another type reads as missing); and a manager's share of
// one event code.

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/events/kx_Event.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "platform/core/Object.h"
#include "platform/net/NetValue.h"
#include "platform/net/NetworkService.h"

namespace Vantor::zombie_messages {

template <class T>
const T* Read(const engine::net::NetHashtable& data, const engine::net::NetKey& key) {
    const engine::net::NetValue* v = data.Find(key);
    return v ? v->Get<T>() : nullptr;
}

inline bool SenderIsMaster(std::int32_t sender) {
    const engine::net::PlayerPtr master = engine::net::Network().MasterClient();
    return master && master->actorNumber() == sender;
}

// The entries of the array under `key`, each read as T (nullopt for another type); null without an array.
template <class T>
std::optional<std::vector<std::optional<T>>> ReadArray(const engine::net::NetHashtable& data, const char* key) {
    const engine::net::NetArray* array = Read<engine::net::NetArray>(data, key);
    if (!array) return std::nullopt;
    std::vector<std::optional<T>> out;
    out.reserve(array->size());
    for (const engine::net::NetValue& value : *array) {
        const T* v = value.Get<T>();
        out.push_back(v ? std::optional<T>(*v) : std::nullopt);
    }
    return out;
}

// A scene manager's event code while it is enabled: the code's messages go to
// its `OnMessage(data, sender)`, and on the master client every newcomer is
// sent its `SyncData()` as the player enters.
class SyncedChannel {
public:
    template <class Manager>
    void Open(Manager* manager, std::uint8_t code) {
        engine::Ref<Manager> self(manager);
        eventId_ = kx_RoomNetwork::AddNetworkCallback(code, manager,
                                                      [self](const engine::net::NetHashtable& data, std::int32_t sender) {
                                                          if (self) self->OnMessage(data, sender);
                                                      });
        enteredId_ = kx_RoomCallbacks::PlayerEnteredRoom.Add(manager, [self, code](const engine::net::PlayerPtr& player) {
            if (!self || !player || !kx_RoomNetwork::IsMasterClient()) return;
            if (kx_RoomNetwork* network = kx_RoomNetwork::Instance())
                network->SendDataOverNetworkToPlayer(code, self->SyncData(), player);
        });
    }
    void Close() {
        kx_RoomNetwork::RemoveNetworkCallback(eventId_);
        kx_RoomCallbacks::PlayerEnteredRoom.Remove(enteredId_);
        eventId_ = enteredId_ = 0;
    }

private:
    kx_ListenerId eventId_ = 0, enteredId_ = 0;
};

}  // namespace Vantor::zombie_messages
