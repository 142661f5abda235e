/*
 * Keeps the doors of all clients in step over one network event. A change goes out as command 1
 * with door index and state, and a newcomer gets command 0 with all states in one text;
 * OnDoorEvent applies both. Doors are named by their index in allDoors, so the list must have the
 * same order on each client. A second list, toUpdateDoors, holds the doors that want a call per
 * frame.
 */
#include "match/level/kx_DoorManager.h"

#include <algorithm>

#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "platform/core/Engine.h"
#include "platform/text/Format.h"

namespace Vantor {

using engine::net::NetHashtable;

namespace {
// One reference per thread, so managers living on different threads don't see each other.
thread_local engine::Ref<kx_DoorManager> t_instance;
}

// A found index is kept, so allDoors must not be reordered afterwards. A result of -1 is not
// final: the next call searches again.
int kx_DoorBase::DoorID() {
    if (_doorId == -1)
        if (kx_DoorManager* manager = kx_DoorManager::Instance()) _doorId = manager->IndexOf(this);
    return _doorId;
}

kx_DoorManager* kx_DoorManager::Instance() {
    // Searches the scene again once the held manager is gone, for example after a level change.
    if (!t_instance) t_instance = engine::FindObjectOfType<kx_DoorManager>();
    return t_instance.get();
}

int kx_DoorManager::IndexOf(const kx_DoorBase* door) const {
    for (std::size_t i = 0; i < allDoors.size(); ++i)
        if (allDoors[i].get() == door) return static_cast<int>(i);
    return -1;
}

void kx_DoorManager::AddUpdateDoor(kx_DoorBase* door) {
    kx_DoorManager* m = Instance();
    if (!m || !door) return;
    // A door listed twice would get two updates a frame, and one key press would then send two
    // changes.
    for (const auto& d : m->toUpdateDoors)
        if (d.get() == door) return;
    m->toUpdateDoors.emplace_back(door);
}

void kx_DoorManager::RemoveUpdateDoor(kx_DoorBase* door) {
    kx_DoorManager* m = Instance();
    if (!m) return;
    auto& list = m->toUpdateDoors;
    // Also sweeps out doors that no longer exist, so the list doesn't collect dead entries.
    list.erase(std::remove_if(list.begin(), list.end(), [door](const auto& d) { return !d || d.get() == door; }),
               list.end());
}

// Only sends; the door's own state is untouched here and changes when OnDoorEvent handles the
// message.
void kx_DoorManager::SentDoorStateToAll(kx_DoorBase* door, kx_DoorBase::State state) {
    if (!Instance() || !door) return;
    const int id = door->DoorID();
    if (id == -1) {
        engine::Debug::LogWarning("This door is not listed in kx_DoorManager -> All Doors.");
        return;
    }
    NetHashtable data;
    // The casts fix the stored type, because the receiver asks for exactly a 32-bit integer and
    // ignores the event otherwise.
    data.Set("cmd", static_cast<std::int32_t>(1));
    data.Set("id", static_cast<std::int32_t>(id));
    data.Set("state", static_cast<std::int32_t>(state));
    if (kx_RoomNetwork* net = kx_RoomNetwork::Instance()) net->SendDataOverNetwork(EventCodes::Doors, data);
}

void kx_DoorManager::OnEnable() {
    kx_Behaviour::OnEnable();
    enteredId_ = kx_RoomCallbacks::PlayerEnteredRoom.Add(this, [this](const engine::net::PlayerPtr& player) {
        // Only the master client answers, otherwise a newcomer would get the same states once from
        // each player in the room.
        if (!kx_RoomNetwork::IsMasterClient() || !player) return;
        NetHashtable data;
        data.Set("cmd", static_cast<std::int32_t>(0));
        data.Set("data", StateText());
        if (kx_RoomNetwork* net = kx_RoomNetwork::Instance())
            net->SendDataOverNetworkToPlayer(EventCodes::Doors, data, player);
    });
    eventId_ = kx_RoomNetwork::AddNetworkCallback(EventCodes::Doors, this,
                                                  [this](const NetHashtable& data, std::int32_t sender) { OnDoorEvent(data, sender); });
}

void kx_DoorManager::OnDisable() {
    kx_Behaviour::OnDisable();
    // Both callbacks capture this object, so they must be gone before it is. Clearing the ids
    // keeps a second call from removing them again.
    kx_RoomCallbacks::PlayerEnteredRoom.Remove(enteredId_);
    if (eventId_) kx_RoomNetwork::RemoveNetworkCallback(eventId_);
    enteredId_ = eventId_ = 0;
}

void kx_DoorManager::OnUpdate() {
    // A copy: a door may change the list while it updates.
    const auto doors = toUpdateDoors;
    for (const auto& d : doors)
        if (kx_DoorBase* door = d.get()) door->OnUpdateDoor();
}

// One field per list entry, each closed by a bar. A missing door leaves its field empty so that
// later ones keep their index: closed, missing and open to the inside give 0||2|.
std::string kx_DoorManager::StateText() const {
    std::string text;
    for (const auto& d : allDoors) {
        if (const kx_DoorBase* door = d.get()) text += std::to_string(static_cast<int>(door->DoorState()));
        text += "|";
    }
    return text;
}

void kx_DoorManager::OnDoorEvent(const NetHashtable& data, std::int32_t sender) {
    const auto* cmd = data.Find("cmd") ? data.Find("cmd")->Get<std::int32_t>() : nullptr;
    if (!cmd) {
        engine::Debug::LogWarning("Ignored a door event without a command: " + data.ToString());
        return;
    }
    if (*cmd == 1) {
        const auto* id = data.Find("id") ? data.Find("id")->Get<std::int32_t>() : nullptr;
        const auto* state = data.Find("state") ? data.Find("state")->Get<std::int32_t>() : nullptr;
        // The sign is tested before the cast, since -1 would turn into a huge index, and the range
        // before the list is read.
        if (!id || !state || *id < 0 || static_cast<std::size_t>(*id) >= allDoors.size() ||
            !kx_DoorBase::IsState(*state) || !allDoors[static_cast<std::size_t>(*id)]) {
            engine::Debug::LogWarning("Ignored a door change with a door or state out of range: " + data.ToString());
            return;
        }
        allDoors[static_cast<std::size_t>(*id)].get()->SetDoorState(static_cast<kx_DoorBase::State>(*state));
    } else if (*cmd == 0) {
        const auto* text = data.Find("data") ? data.Find("data")->Get<std::string>() : nullptr;
        const auto room = kx_RoomNetwork::CurrentRoom();
        // The full set of states is accepted only from the room's current master client, the one
        // that sends it.
        if (!text || !room || sender != room->masterClientId()) {
            engine::Debug::LogWarning(engine::Format("Ignored the doors' states from actor {0}: {1}", sender,
                                                     data.ToString()));
            return;
        }
        std::size_t i = 0, start = 0;
        // For 0||2| the fields are 0, nothing and 2, for doors 0, 1 and 2. A start equal to the
        // text's length is still valid for substr and gives an empty last field; surplus fields or
        // doors are left alone.
        while (start <= text->size() && i < allDoors.size()) {
            const std::size_t bar = text->find('|', start);
            const std::string part = text->substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            kx_DoorBase* door = allDoors[i].get();
            if (!part.empty() && door) {
                int value = -1;
                // Accepts a single digit only; longer text keeps -1, and a digit such as 7 is then
                // refused by IsState. A bad field costs only its own door, as the loop goes on.
                if (part.size() == 1 && part[0] >= '0' && part[0] <= '9') value = part[0] - '0';
                // Applied without sound or motion, because these doors changed before the newcomer
                // arrived.
                if (kx_DoorBase::IsState(value)) door->SetDoorStateInstantly(static_cast<kx_DoorBase::State>(value));
                else engine::Debug::LogWarning("Ignored the door state '" + part + "' of door " + std::to_string(i));
            }
            if (bar == std::string::npos) break;
            start = bar + 1;
            ++i;
        }
    }
}

}  // namespace Vantor
