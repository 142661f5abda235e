#pragma once
// A client on the test thread, a journal of lifecycle calls and scene
// callbacks, and a component that writes to it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

namespace scenetest {

using Journal = std::vector<std::string>;

class Recorder : public engine::Behaviour {
public:
    Recorder(std::string id, Journal* journal) : id_(std::move(id)), journal_(journal) {}
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { journal_->push_back(id_ + "." + what); }
    std::string id_;
    Journal* journal_;
};

class SceneTest : public ::testing::Test {
protected:
    // A builder that creates one object with a Recorder per name.
    engine::SceneBuilder Objects(std::vector<std::string> names) {
        return [this, names](engine::SceneBuildContext&) {
            for (const std::string& n : names) engine::GameObject::Create(n)->AddComponent<Recorder>(n, &journal);
        };
    }
    void Frame() { client.Tick(0.1f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    Journal Take() {
        Journal out = std::move(journal);
        journal.clear();
        return out;
    }
    void RecordSceneCallbacks() {
        engine::SceneManager::AddSceneLoaded(
            [this](engine::Scene& s, engine::LoadSceneMode) { journal.push_back("loaded " + s.name()); });
        engine::SceneManager::AddActiveSceneChanged([this](const engine::SceneInfo& previous, engine::Scene& next) {
            journal.push_back("active " + previous.name + " -> " + next.name());
        });
    }

    Journal journal;  // outlives the client, whose objects write to it when destroyed
    engine::Engine client{engine::EngineOptions{1, "", false}};
};

}  // namespace scenetest
