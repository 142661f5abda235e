#pragma once
// Clients of one room playing Depot with vehicles ("rWv" true), each player
// spawned, and the ways a test gets a player into a car: standing in its
// triggers and pressing "Interact" through the input layer.

#include <string>
#include <vector>

#include "match/level/LevelScenario.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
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
    void PlayWithVehicles(const std::vector<Team>& teams, bool vehicles = true) {
        const int n = static_cast<int>(teams.size());
        Start(n, [](int, Vantor::kx_GameData& data) {
            data.lobbyJoinMethod = Vantor::LobbyJoinMethod::DirectToMap;
            data.SpawnProtectedTime = 0;
        });
        Host(VehicleRoom(vehicles));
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
    // Client i's player stands at the middle of a trigger of the car (on the floor).
    void StandIn(int i, kx_VehicleSeatTrigger::TriggerTarget target, int seat = 0, const std::string& car = "Car 1") {
        const engine::Vector3 at = Get<engine::Vector3>(i, [&] {
            engine::Vector3 p = TriggerOf(Car(car), target, seat)->transform()->position();
            p.y = 0.05f;
            return p;
        });
        Teleport(i, at, 4);
    }
    // Client i presses the key bound to "Interact" for one frame.
    void Interact(int i) {
        Do(i, [] {
            auto* data = Vantor::InputManager::kx_InputData::Instance();
            data->IsCached("Interact");
            engine::Engine::Current().GetService<engine::InputSystem>().PressKey(data->cachedKeys.at("Interact")->PrimaryKey);
        });
        harness->StepFrames(1);
        Do(i, [] {
            auto* data = Vantor::InputManager::kx_InputData::Instance();
            engine::Engine::Current().GetService<engine::InputSystem>().ReleaseKey(data->cachedKeys.at("Interact")->PrimaryKey);
        });
        harness->StepFrames(1);
    }
    // Client i's player walks into the driver trigger and presses "Interact".
    void Drive(int i, const std::string& car = "Car 1") {
        StandIn(i, kx_VehicleSeatTrigger::TriggerTarget::Driver, 0, car);
        Interact(i);
        Seconds(0.3f);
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
