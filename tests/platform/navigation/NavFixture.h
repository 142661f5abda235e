#pragma once
// A floor with a wall across its middle, built into a navigation mesh.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/physics/BoxCollider.h"

namespace engine::testing {

class NavFixture : public ::testing::Test {
protected:
    GameObject* Box(const char* name, const Vector3& center, const Vector3& size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(center);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }

    // A 20 x 20 floor (top at y = 0) and a wall along z from -6 to 6 at x = 0.
    void Room() {
        Box("Floor", Vector3{0, -0.5f, 0}, Vector3{20, 1, 20});
        Box("Wall", Vector3{0, 1, 0}, Vector3{1, 2, 12});
    }

    std::shared_ptr<NavMeshData> BuildAndUse() {
        auto data = NavMeshBuilder::Build(NavMeshBuilder::CollectSources(), settings);
        NavMesh::SetNavMeshData(data);
        return data;
    }

    Engine engine{EngineOptions{1, "", false}};
    NavMeshBuildSettings settings;
};

}  // namespace engine::testing
