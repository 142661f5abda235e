#pragma once
// Reading the zombie mode's custom events: a value of exactly one type under a
// key, whether the sender is the master client, and an array's entries of one
// type (an entry of another type reads as missing).

#include <cstdint>
#include <optional>
#include <vector>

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

}  // namespace Vantor::zombie_messages
