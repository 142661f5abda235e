#pragma once
// A client with its own profile and data folders for the foundation tests,
// and frame stepping that waits on the network between frames.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/app/Application.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"
#include "platform/web/WebService.h"
#include "platform/web/testing/FixtureHttpServer.h"

namespace vantor_test {

// A scripted answer of the fixture server.
inline engine::testing::CannedReply Reply(int status, std::string body, std::string type) {
    engine::testing::CannedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = std::move(type);
    return reply;
}

class ClientFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("vantor-foundation-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        engine::Application::SetProfileDirectory((dir / "profile").string());
        engine::WebService::Current().SetCacheDirectory(dir / "cache");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Uses a data folder of this test's own, with the given assets (name -> JSON text).
    void UseData(std::initializer_list<std::pair<std::string, std::string>> assets) {
        for (const auto& [name, json] : assets) std::ofstream(dir / "data" / (name + ".json")) << json;
        engine::Assets::SetDataDirectory((dir / "data").string());
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) client.Tick(dt);
    }
    // Frames until pred holds, waiting on the network between frames; false after maxFrames.
    bool FramesUntil(const std::function<bool()>& pred, int maxFrames = 2000, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            client.Tick(dt);
            engine::WebService::Client().WaitForActivity(2);
        }
        return pred();
    }

    // A fixture server on loopback, made on first use. It is declared before
    // the client so that it stops after the client has closed its connections.
    engine::testing::FixtureHttpServer& Server() {
        if (!server_) server_ = std::make_unique<engine::testing::FixtureHttpServer>();
        return *server_;
    }

    std::unique_ptr<engine::testing::FixtureHttpServer> server_;
    engine::Engine client{engine::EngineOptions{1, "", false}};
    std::filesystem::path dir;
};

}  // namespace vantor_test
