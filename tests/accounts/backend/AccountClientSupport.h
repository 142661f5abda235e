/*
 * Gives account tests a running engine, a private copy of the settings and helpers that drive web
 * requests frame by frame. SetUp makes a directory for the test and writes the settings there, and
 * Settings can rewrite them before a test reads them. Replies arrive only while frames run, so
 * Post and Get start a request and hand over to FramesUntil, which ticks the engine until the
 * callback has filled their result. TearDown unloads the settings and deletes the directory.
 */
#pragma once
// A game client with the account settings pointed at a loopback server, and
// requests of the account web client run to their callback.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_DataBaseUtils.h"
#include "accounts/backend/kx_SignwellDataBase.h"
#include "accounts/backend/kx_SignwellWebRequest.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"
#include "platform/data/Json.h"
#include "platform/web/WebService.h"

namespace vantor_test {

// The sign-in form of the backend's own accounts: no hash, "sid", and the secure name, password
// and provider.
inline Vantor::SignwellForm SignInForm(const std::string& name, const std::string& password) {
    Vantor::SignwellForm form = Vantor::kx_DataBaseUtils::CreateWWWForm(Vantor::FormHashParm::None, true);
    Vantor::kx_DataBaseUtils::AddSecureField(form, "name", name);
    Vantor::kx_DataBaseUtils::AddSecureField(form, "password", password);
    Vantor::kx_DataBaseUtils::AddSecureField(form, "appAuth", "signwell");
    return form;
}

// The "key|value" lines of a sign-in reply after its first line.
inline std::map<std::string, std::string> ReplyPairs(const std::string& text) {
    // start stays on the newline before the current line. For "success\nname|alice\nid|7" it is 7
    // and end is 18, so substr(8, 10) yields "name|alice". A text without a newline gives an empty
    // map.
    std::map<std::string, std::string> pairs;
    std::size_t start = text.find('\n');
    while (start != std::string::npos && start + 1 < text.size()) {
        const std::size_t end = text.find('\n', start + 1);
        const std::string line = text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        const std::size_t bar = line.find('|');
        // Only the first bar splits, so a value may hold further bars. A line without a bar is
        // skipped, and a repeated key keeps its last value.
        if (bar != std::string::npos) pairs[line.substr(0, bar)] = line.substr(bar + 1);
        start = end;
    }
    return pairs;
}

// A plain component that carries requests.
class RequestCarrier : public engine::Behaviour {};

class AccountClient : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id, suite and test name keep tests that run in parallel out of each other's
        // files.
        dir = std::filesystem::temp_directory_path() /
              ("vantor-accounts-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        // A crashed run with the same process id could have left files here, so the directory
        // starts empty.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        engine::Application::SetProfileDirectory((dir / "profile").string());
        engine::Application::SetAnalyticsSessionId(123);
        Settings({});
    }
    void TearDown() override {
        Vantor::kx_SignwellDataBase::UnloadAsset();
        std::filesystem::remove_all(dir);
    }

    // The shipped settings with these values changed.
    void Settings(const engine::Json& overrides) {
        // Each call starts again from the shipped file, so overrides of an earlier call are gone.
        // A test that changes one more value must repeat the ones it still needs, such as
        // PhpHostPath.
        std::ifstream shipped(std::string(VANTOR_SOURCE_DIR) + "/data/SignwellDataBase.json");
        engine::Json settings = engine::Json::parse(shipped);
        for (auto it = overrides.begin(); it != overrides.end(); ++it) settings[it.key()] = it.value();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before anything loads it.
        std::ofstream(dir / "data" / "SignwellDataBase.json") << settings.dump();
        engine::Assets::SetDataDirectory((dir / "data").string());
        // Drops settings already loaded, so that the next Instance() reads the new file.
        Vantor::kx_SignwellDataBase::UnloadAsset();
    }

    // The condition is tested before each frame and once more after the last. With one that stays
    // false this simply lets maxFrames / 60 seconds of engine time pass.
    bool FramesUntil(const std::function<bool()>& pred, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            client.Tick(1.0f / 60.0f);
            engine::WebService::Client().WaitForActivity(2);
        }
        return pred();
    }

    Vantor::kx_DataBase* MakeDataBase() {
        return engine::GameObject::Create("Database")->AddComponent<Vantor::kx_DataBase>();
    }
    // A component that carries requests.
    engine::Behaviour* Carrier() {
        // Made on first use and then shared by the requests of one test.
        if (!carrier_) carrier_ = engine::GameObject::Create("Carrier")->AddComponent<RequestCarrier>();
        return carrier_.get();
    }

    // Runs one request to its callback; nothing when the callback never came.
    std::optional<Vantor::SignwellResult> Post(const std::string& url, Vantor::SignwellForm form,
                                               engine::Behaviour* on = nullptr) {
        // The callback writes to this local through a reference, which works because the frames
        // run before the function returns. After 600 frames, 10 s of engine time, an unanswered
        // request gives an empty optional instead of hanging the test.
        std::optional<Vantor::SignwellResult> result;
        Vantor::kx_SignwellWebRequest runner(on ? on : Carrier());
        runner.POST(url, std::move(form), [&result](const Vantor::SignwellResult& r) { result = r; });
        FramesUntil([&] { return result.has_value(); }, 600);
        return result;
    }
    std::optional<Vantor::SignwellResult> Get(const std::string& url) {
        std::optional<Vantor::SignwellResult> result;
        Vantor::kx_SignwellWebRequest runner(Carrier());
        runner.GET(url, [&result](const Vantor::SignwellResult& r) { result = r; });
        FramesUntil([&] { return result.has_value(); }, 600);
        return result;
    }

    // Declared first and so destroyed last, after carrier_ and after the members of derived
    // fixtures.
    engine::Engine client{engine::EngineOptions{1, "", false}};
    std::filesystem::path dir;
    engine::Ref<engine::Behaviour> carrier_;
};

}  // namespace vantor_test
