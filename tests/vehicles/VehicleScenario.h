#pragma once
// Clients of one room playing Depot with vehicles ("rWv" true), each player
// spawned, and the ways a test gets a player into a car: standing in its
// triggers and pressing "Interact" through the input layer.

#include <string>
#include <vector>

#include "match/level/LevelScenario.h"
#include "platform/core/GameObject.h"
#include "match/hud/kx_InputInteractionIndicator.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"
#include "player/input/kx_InputData.h"
#include "vehicles/kx_VehicleManager.h"
#include "vehicles/seats/kx_PlayerVehicle.h"
#include "vehicles/seats/kx_VehicleSeatTrigger.h"
#include "vehicles/seats/kx_VehicleSeats.h"

namespace vehicletest {

using Vantor::Internal::Vehicles::LocalVehicleState;
using Vantor::Internal::Vehicles::VehicleState;
using Vantor::Runtime::Vehicles::kx_PlayerVehicle;
using Vantor::Runtime::Vehicles::kx_VehicleManager;
using Vantor::Runtime::Vehicles::kx_VehicleSeats;
using Vantor::Runtime::Vehicles::kx_VehicleSeatTrigger;

class VehicleScenario : public leveltest::LevelScenario {
protected:
    static engine::net::NetHashtable VehicleRoom(bool vehicles) {
        engine::net::NetHashtable room = Room("TDM");
        room.Set("rWv", engine::net::NetValue(vehicles));
        return room;
    }
    // Every client in the room (client 0 the master), each player spawned and seen by every client.
    // `spare` more clients are started but join only when the test says (JoinLate).
    void PlayWithVehicles(const std::vector<Team>& teams, bool vehicles = true, int spare = 0,
                          engine::net::NetHashtable extra = {}) {
        const int n = static_cast<int>(teams.size());
        Start(n + spare, [](int, Vantor::kx_GameData& data) {
            data.lobbyJoinMethod = Vantor::LobbyJoinMethod::DirectToMap;
            data.SpawnProtectedTime = 0;
        });
        engine::net::NetHashtable room = VehicleRoom(vehicles);
        for (const auto& [key, value] : extra) room.Set(key, value);
        Host(room);
        for (int i = 1; i < n; ++i) Join(i);
        for (int i = 0; i < n; ++i) {
            const Team team = teams[static_cast<std::size_t>(i)];
            Do(i, [team] { Vantor::kx_GameManager::Instance()->SpawnPlayer(team); });
        }
        ASSERT_TRUE(harness->StepUntil([&] {
            for (int i = 0; i < n; ++i)
                if (!Get<bool>(i, [n] {
                        return Local() &&
                               static_cast<int>(engine::FindObjectsOfType<Vantor::kx_PlayerReferences>().size()) == n;
                    }))
                    return false;
            return true;
        }, 60 * 10)) << ::testing::PrintToString(Lines(0, ""));
        Seconds(0.5f);
    }

    // Presses (or releases) the key bound to "Interact" on client i.
    void InteractKey(int i, bool down) {
        Do(i, [down] {
            auto* data = Vantor::InputManager::kx_InputData::Instance();
            data->IsCached("Interact");
            auto& input = engine::Engine::Current().GetService<engine::InputSystem>();
            const engine::KeyCode key = data->cachedKeys.at("Interact")->PrimaryKey;
            if (down)
                input.PressKey(key);
            else
                input.ReleaseKey(key);
        });
    }
    static kx_VehicleManager* Car(const std::string& name = "Car 1") {
        for (auto* v : engine::FindObjectsOfType<kx_VehicleManager>(true))
            if (v->gameObject()->name() == name) return v;
        return nullptr;
    }
    static kx_VehicleSeatTrigger* TriggerOf(kx_VehicleManager* car, kx_VehicleSeatTrigger::TriggerTarget target, int seat = 0) {
        for (auto* t : car->GetComponentsInChildren<kx_VehicleSeatTrigger>(true))
            if (t->seatTarget == target && (target != kx_VehicleSeatTrigger::TriggerTarget::Passenger || t->seatID == seat))
                return t;
        return nullptr;
    }
    // Client i's player stands in a trigger of the car (on the floor), `along` metres forward of its middle.
    void StandIn(int i, kx_VehicleSeatTrigger::TriggerTarget target, int seat = 0, const std::string& car = "Car 1",
                 float along = 0) {
        const engine::Vector3 at = Get<engine::Vector3>(i, [&] {
            engine::Transform* t = TriggerOf(Car(car), target, seat)->transform();
            engine::Vector3 p = t->position() + t->forward() * along;
            p.y = 0.05f;
            return p;
        });
        Teleport(i, at, 4);
    }
    // Client i presses the key bound to "Interact" for one frame.
    void Interact(int i) {
        InteractKey(i, true);
        harness->StepFrames(1);
        InteractKey(i, false);
        harness->StepFrames(1);
    }
    // Client i's player walks into the driver trigger and presses "Interact".
    void Drive(int i, const std::string& car = "Car 1") {
        StandIn(i, kx_VehicleSeatTrigger::TriggerTarget::Driver, 0, car);
        Interact(i);
        Seconds(0.3f);
    }
    // Client i's player walks into passenger trigger `seat` and presses "Interact".
    void Ride(int i, int seat, const std::string& car = "Car 1") {
        StandIn(i, kx_VehicleSeatTrigger::TriggerTarget::Passenger, seat, car);
        Interact(i);
        Seconds(0.3f);
    }
    // The enter prompt of client i, when it shows the vehicle's text.
    std::string PromptOf(int i) {
        return Get<std::string>(i, [] {
            auto* prompt = Vantor::kx_InputInteractionIndicator::Instance();
            if (!prompt || !prompt->isShown() || prompt->shownDescription() != "TO ENTER IN VEHICLE") return std::string();
            return prompt->inputNameText ? prompt->inputNameText->text() : std::string("?");
        });
    }
    int DriverViewOn(int i, const std::string& car = "Car 1") {
        return Get<int>(i, [&] { return Car(car)->DriverPlayer ? Car(car)->DriverPlayer->ViewID() : -1; });
    }
    // Whether client `watcher` sees the player of client `player` seated in the car.
    bool SeatedOn(int watcher, int player, const std::string& car = "Car 1") {
        const int view = ViewOf(player);
        return Get<bool>(watcher, [&] { return PlayerWithView(view)->transform()->parent() == Car(car)->transform(); });
    }
    VehicleState StateOf(int i, const std::string& car = "Car 1") {
        return Get<VehicleState>(i, [&] { return Car(car)->vehicleState; });
    }
    LocalVehicleState LocalStateOf(int i, const std::string& car = "Car 1") {
        return Get<LocalVehicleState>(i, [&] { return Car(car)->localVehicleState; });
    }
    // The view id of client i's own player.
    int ViewOf(int i) { return Get<int>(i, [] { return Local()->ViewID(); }); }
    // The player copy with that view id on the current client.
    static Vantor::kx_PlayerReferences* PlayerWithView(int viewID) {
        for (auto* p : engine::FindObjectsOfType<Vantor::kx_PlayerReferences>(true))
            if (p->ViewID() == viewID) return p;
        return nullptr;
    }
};

}  // namespace vehicletest
