/*
 * Acts inside a chosen client and brings plain values back out, so a test can compare clients by
 * index. The static lookups use the instances of whichever client is current and therefore belong
 * inside Do or Get, while the other helpers take a client index and enter that client themselves.
 * Record has to run on a client before its commands are counted, since the counters use the
 * recorder without checking for one.
 */
#pragma once
// The zombie map's defences as the clients of a room see them: barricades and
// areas by number, and a recorder of the commands of their events.

#include <vector>

#include "match/hud/kx_InputInteractionIndicator.h"
#include "modes/zombies/ZombieScenario.h"
#include "platform/input/InputSystem.h"
#include "player/input/kx_InputData.h"
#include "modes/zombies/kx_PurchasableArea.h"
#include "modes/zombies/kx_PurchasableAreaManager.h"
#include "modes/zombies/kx_ZWSBarricade.h"
#include "modes/zombies/kx_ZWSBarricadeManager.h"

namespace zombietest {

// The commands of events 191 and 192 one client received, in order.
class DefenceRecorder : public engine::Behaviour {
public:
    // Command bytes widened to int, in order of arrival. Repeats are kept because the tests count
    // them.
    std::vector<int> barricade, area;

    // The callbacks capture this recorder, so it must stay alive while they are registered. They
    // ignore the sender, so a message that the game refuses is recorded as well: the lists show
    // what arrived, not what took effect.
    void Listen() {
        using Vantor::kx_RoomNetwork;
        kx_RoomNetwork::AddNetworkCallback(Vantor::EventCodes::Barricades, this,
                                           [this](const engine::net::NetHashtable& d, std::int32_t) {
                                               // The command is stored under a byte key equal to
                                               // the event's number. A message without it, or with
                                               // another type there, is left out of the list.
                                               const engine::net::NetValue* v = d.Find(engine::net::NetKey(std::uint8_t{192}));
                                               if (v && v->Get<std::uint8_t>()) barricade.push_back(*v->Get<std::uint8_t>());
                                           });
        kx_RoomNetwork::AddNetworkCallback(Vantor::EventCodes::PurchasableAreas, this,
                                           [this](const engine::net::NetHashtable& d, std::int32_t) {
                                               const engine::net::NetValue* v = d.Find(engine::net::NetKey(std::uint8_t{191}));
                                               if (v && v->Get<std::uint8_t>()) area.push_back(*v->Get<std::uint8_t>());
                                           });
    }
};

class DefencesScenario : public ZombieScenario {
protected:
    // Null without a manager or for an unknown number. It uses find rather than indexing, so
    // asking for a barricade never adds an empty entry to the manager's map.
    static Vantor::kx_ZWSBarricade* Barricade(int id) {
        auto* manager = Vantor::kx_ZWSBarricadeManager::Instance();
        if (!manager) return nullptr;
        auto it = manager->allBarricades.find(id);
        return it == manager->allBarricades.end() ? nullptr : it->second.get();
    }
    static Vantor::kx_PurchasableArea* Area(int id) {
        auto* manager = Vantor::kx_PurchasableAreaManager::Instance();
        if (!manager) return nullptr;
        auto it = manager->allAreas.find(id);
        return it == manager->allAreas.end() ? nullptr : it->second.get();
    }
    static DefenceRecorder* Defences() { return engine::FindObjectOfType<DefenceRecorder>(); }
    // Covers clients 0 to clients - 1. Commands received before this call are not in the lists.
    void Record(int clients) {
        for (int i = 0; i < clients; ++i)
            Do(i, [] { engine::GameObject::Create("Defence Recorder")->AddComponent<DefenceRecorder>()->Listen(); });
    }
    int Health(int i, int id) {
        return Get<int>(i, [id] {
            auto* b = Barricade(id);
            // No barricade gives -9999, far from the healths the tests expect, so a failed check
            // shows that it was absent rather than broken.
            return b ? b->GetHealth() : -9999;
        });
    }
    // How client i shows the parts of barricade `id`, from the top part down: 1 broken, 0 whole,
    // -1 a part whose boards show otherwise than its state says.
    std::vector<int> Broken(int i, int id) {
        // An unknown barricade gives an empty list, which differs from four whole parts.
        return Get<std::vector<int>>(i, [id] {
            std::vector<int> out;
            if (auto* b = Barricade(id))
                for (const auto& part : b->barricadeObjects) {
                    const engine::GameObject* object = part.object.get();
                    const bool shown = object && object->activeSelf();
                    // A whole part should be shown and a broken one hidden, so equal flags mean a
                    // mismatch: shown and destroyed gives -1, hidden and destroyed gives 1. A part
                    // without an object counts as hidden, so it gives -1 while whole.
                    out.push_back(shown == part.isDestroyed ? -1 : part.isDestroyed ? 1 : 0);
                }
            return out;
        });
    }
    // Presses (or releases) the key bound to "Interact" on client i.
    void InteractKey(int i, bool down) {
        Do(i, [down] {
            auto* data = Vantor::InputManager::kx_InputData::Instance();
            // The result is not needed. The call comes first so that the key is in the cache,
            // because at throws for a name that is not there.
            data->IsCached("Interact");
            // The input service of the current client, so the other clients see no key. A pressed
            // key stays down until this is called again with false.
            auto& input = engine::Engine::Current().GetService<engine::InputSystem>();
            const engine::KeyCode key = data->cachedKeys.at("Interact")->PrimaryKey;
            if (down)
                input.PressKey(key);
            else
                input.ReleaseKey(key);
        });
    }
    // The prompt client i shows, or "" while hidden.
    std::string Prompt(int i) {
        return Get<std::string>(i, [] {
            auto* prompt = Vantor::kx_InputInteractionIndicator::Instance();
            return prompt && prompt->isShown() ? prompt->shownDescription() : std::string();
        });
    }
    // Counts one command over everything recorded so far, so a test that wants only new ones
    // compares with an earlier count.
    int BarricadeCommands(int i, int command) {
        return Get<int>(i, [command] {
            const auto& list = Defences()->barricade;
            return static_cast<int>(std::count(list.begin(), list.end(), command));
        });
    }
    int AreaCommands(int i, int command) {
        return Get<int>(i, [command] {
            const auto& list = Defences()->area;
            return static_cast<int>(std::count(list.begin(), list.end(), command));
        });
    }
};

}  // namespace zombietest
