/*
 * Tests loading a controller by name from a data directory. It writes one valid and one cut-off
 * JSON file to a temporary directory, points Assets there, and checks sharing, failed loads and
 * that the loaded graph runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/animation/Animator.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"

using namespace engine;

TEST(ControllerAsset, LoadsByNameOncePerClient) {
    Engine engine{EngineOptions{1, "", false}};
    // The seed and the address of the engine go into the name to keep runs apart.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vantor-anim-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                  "-" + std::to_string(reinterpret_cast<std::uintptr_t>(&engine)));
    std::filesystem::create_directories(dir / "Animators");
    // The stream is a temporary, so the file is closed at the end of this statement, before it is
    // loaded.
    std::ofstream(dir / "Animators" / "Door.json")
        << R"({"parameters": [{"name": "Door_Open", "type": "bool"}],
              "layers": [{"states": [{"name": "Closed", "length": 1, "loop": true,
                                      "transitions": [{"to": "Open", "duration": 0,
                                                       "conditions": [{"parameter": "Door_Open", "mode": "If"}]}]},
                                     {"name": "Open", "length": 1}]}]})";
    std::ofstream(dir / "Animators" / "Broken.json") << "{ \"layers\": [";
    Assets::SetDataDirectory(dir.string());

    LogCapture logs;
    auto door = AnimatorController::Load("Animators/Door");
    ASSERT_NE(door, nullptr);
    // A second load returns the same object, not an equal copy.
    EXPECT_EQ(AnimatorController::Load("Animators/Door"), door);
    EXPECT_EQ(AnimatorController::Load("Animators/Broken"), nullptr);
    EXPECT_EQ(AnimatorController::Load("Animators/Missing"), nullptr);
    EXPECT_EQ(AnimatorController::Load("../etc/passwd"), nullptr);
    // Malformed, missing and outside the data directory: three failed loads, three errors.
    EXPECT_EQ(logs.Errors(), 3);

    auto* a = GameObject::Create("Door")->AddComponent<Animator>();
    a->SetController(door);
    a->SetBool("Door_Open", true);
    engine.Tick(0.1f);
    // The JSON names no layer and no default state, so the layer is called "Base Layer" and starts
    // in Closed, the first state.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Open"));
    std::filesystem::remove_all(dir);
}
