#pragma once
// One client alone in a training room (mode TG) playing the map "Range", and
// targets of their own range built with chosen settings.

#include <gtest/gtest.h>

#include "modes/training/zt_TargetController.h"
#include "modes/training/zt_TargetManager.h"
#include "modes/training/zt_TrainingGroundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "support/MatchScenario.h"

namespace trainingtest {

class TrainingScenario : public matchtest::MatchScenario {
protected:
    void PlayRange() {
        Start(1);
        ASSERT_NO_FATAL_FAILURE(Connect(0));
        const auto info = Get<std::optional<Vantor::VantorRoomInfo>>(0, [] { return Vantor::zt_TrainingGroundManager::TrainingRoomInfo(); });
        ASSERT_TRUE(info);
        ASSERT_NO_FATAL_FAILURE(CreateRoom(info->ToRoomProperties(), 1));
        Do(0, [] { engine::SceneManager::LoadScene("Range"); });
        Seconds(2);
        ASSERT_EQ(Get<std::string>(0, [] { return engine::SceneManager::GetActiveScene().name(); }), "Range");
    }

    struct Fixture {
        Vantor::zt_TargetManager* range = nullptr;
        Vantor::zt_TargetController* target = nullptr;
    };
    // A range of one target at `at` (a box tagged "Target"), with the settings given before the target wakes.
    static Fixture MakeTarget(const Vantor::zt_TargetValue& value, const engine::Vector3& at,
                              Vantor::zt_TargetController::Direction axis = Vantor::zt_TargetController::Direction::x) {
        Fixture f;
        engine::GameObject* range = engine::GameObject::Create("Fixture Range");
        range->SetActive(false);
        f.range = range->AddComponent<Vantor::zt_TargetManager>();
        engine::GameObject* object = engine::GameObject::Create("Fixture Target");
        object->transform()->SetParent(range->transform());
        object->transform()->SetPosition(at);
        object->SetTag("Target");
        object->AddComponent<engine::BoxCollider>()->SetSize({1, 1.8f, 0.2f});
        f.target = object->AddComponent<Vantor::zt_TargetController>();
        f.target->spTargetValue = std::make_shared<const Vantor::zt_TargetValue>(value);
        f.target->spTargetManager = f.range;
        f.target->direction = axis;
        range->SetActive(true);
        return f;
    }
    static const engine::net::PlayerPtr& Local() { return Net().LocalPlayer(); }
};

}  // namespace trainingtest
