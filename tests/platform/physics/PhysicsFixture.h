/*
 * Builds an engine together with boxes and balls for it, and advances that engine by hand in fixed
 * 0.02 s ticks. A box has only a collider, so it stays put until a test adds a Rigidbody to it,
 * while a ball comes with one and is returned as that body. The builders are free functions so
 * that a test which creates its own Engine can use them without the fixture.
 */
#pragma once
// A client engine on the test thread and builders for simple physics scenes.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace engine::testing {

// Scene builders for the current client.
inline GameObject* MakeBox(const char* name, const Vector3& position, const Vector3& size, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

inline Rigidbody* MakeBall(const char* name, const Vector3& position, float radius = 0.5f, float mass = 1) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    return rb;
}

class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    // One frame of exactly one fixed step.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(kStep);
    }

    GameObject* Box(const char* name, const Vector3& position, const Vector3& size, int layer = 0) {
        return MakeBox(name, position, size, layer);
    }

    // The slab is 1 thick and centred half a unit below y, so its top face lies exactly at y: a
    // ball of radius 0.5 rests at y + 0.5.
    GameObject* Ground(float y = 0, float size = 40) {
        return Box("Ground", Vector3{0, y - 0.5f, 0}, Vector3{size, 1, size});
    }

    Rigidbody* Ball(const char* name, const Vector3& position, float radius = 0.5f, float mass = 1) {
        return MakeBall(name, position, radius, mass);
    }

    Engine engine{EngineOptions{1, "", false}};
};

}  // namespace engine::testing
