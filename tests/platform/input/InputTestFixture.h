/*
 * Builds a fresh engine for each test and ticks it by hand; `engine` must stay declared before
 * `in`, which reads it.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

namespace engine::testing_input {

class InputTest : public ::testing::Test {
protected:
    void Frame(float dt = 0.1f) { engine.Tick(dt); }
    Engine engine{EngineOptions{1, "", false}};
    InputSystem& in = engine.GetService<InputSystem>();
};

}  // namespace engine::testing_input
