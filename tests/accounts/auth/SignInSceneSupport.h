/*
 * Tests derive from one fixture that prepares the data folder, can start a backend in the same
 * process, and then drives the scene frame by frame. A test first points the settings at a server,
 * through Serve or a fixture of its own, then calls LoadLogin, and then Ready or RunUntil so that
 * frames and web replies can advance. The helpers share state: Add writes to the store that Serve
 * opened, and Ready reads the flag that LoadLogin clears and the scene's onReady sets. The
 * accessors look the scene's instances up at each call, so they follow a reload.
 */
#pragma once
// The sign-in scene "Login" of one game client against the account backend stand-in on an
// ephemeral loopback port (or a scripted fixture), with the data files the scene reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../backend/AccountClientSupport.h"
#include "accounts/auth/kx_SignIn.h"
#include "accounts/auth/kx_Signwell.h"
#include "accounts/auth/kx_SignwellLoadingWindow.h"
#include "accounts/auth/kx_SignwellUI.h"
#include "content/Scenes.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/CredentialStore.h"
#include "platform/web/testing/FixtureHttpServer.h"
#include "server/accounts/AccountServer.h"
#include "server/accounts/PasswordHash.h"
#include "server/accounts/SqlConnection.h"

namespace vantor_test {

inline engine::testing::CannedReply Canned(int status, const std::string& body) {
    engine::testing::CannedReply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

class SignInScene : public AccountClient {
protected:
    void SetUp() override {
        AccountClient::SetUp();
        // With overwrite_existing a file of the same name already in the folder is replaced;
        // without it copy_file would throw.
        for (const char* file : {"GameData.json", "SignwellPanel.json", "Asset Downloader Data.json", "InputManager.json",
                                 "InputSettings.json"})
            std::filesystem::copy_file(std::filesystem::path(VANTOR_SOURCE_DIR) / "data" / file, dir / "data" / file,
                                       std::filesystem::copy_options::overwrite_existing);
        content::RegisterScenes();
    }
    void TearDown() override {
        // The server is null in tests that never call Serve and bring their own fixture instead.
        if (server) server->Stop();
        AccountClient::TearDown();
    }

    // The stand-in with "alice" (password "alice-pw", nick "Al") and the settings pointed at it.
    void Serve(vantor::accounts::AccountServerSettings settings = {}, const engine::Json& overrides = {}) {
        std::string error;
        store = vantor::accounts::AccountStore::Open(vantor::accounts::OpenSqlite("", &error), &error);
        ASSERT_TRUE(store) << error;
        // Replaces whatever count the caller passed in; Add hashes with the same 1000.
        settings.passwordIterations = 1000;
        server = std::make_unique<vantor::accounts::AccountServer>(*store, settings);
        // Port 0 lets the system choose a free port, so baseUrl() is read below only after Start
        // has succeeded.
        ASSERT_TRUE(server->Start("127.0.0.1", 0));
        Add("alice", "alice-pw", "Al");
        engine::Json all = {{"PhpHostPath", server->baseUrl()}, {"CheckGameVersion", false}};
        // A key given in overrides wins over the default of the same name: passing
        // CheckGameVersion as true replaces the false above.
        for (auto it = overrides.begin(); it != overrides.end(); ++it) all[it.key()] = it.value();
        Settings(all);
    }
    // Needs Serve first, because store is null until then.
    void Add(const std::string& name, const std::string& password, const std::string& nick) {
        vantor::accounts::AccountRow row;
        row.name = name;
        row.nick = nick;
        row.email = name + "@example.com";
        row.verify = "done";
        row.coins = "100";
        row.passwordHash = vantor::accounts::HashPassword(password, 1000);
        store->Insert(row);
    }

    // Loads "Login" and runs until the sign-in screens are ready or the sequence stopped.
    void LoadLogin() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Login"));
        client.Tick(1.0f / 60.0f);
        ASSERT_NE(Login(), nullptr);
        Vantor::kx_Signwell* login = Login();
        // Cleared at each load, since a test may load the scene several times and a leftover true
        // would end the next wait at once.
        ready = false;
        login->onReady.Add(nullptr, [this] { ready = true; });
    }
    bool RunUntil(const std::function<bool()>& done, int frames = 1200) { return FramesUntil(done, frames); }
    // The sign-in screens are ready and the loading window has gone (its hide animation done).
    bool Ready() {
        return RunUntil([this] { return ready && !LoadingShown(); });
    }
    // Game time moves by 1/60 s a frame, so 30 frames are half a second; the wait between ticks
    // leaves web requests some real time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            client.Tick(1.0f / 60.0f);
            engine::WebService::Client().WaitForActivity(1);
        }
    }

    Vantor::kx_Signwell* Login() const { return Vantor::kx_Signwell::Instance(); }
    Vantor::kx_SignwellUI* UI() const { return Vantor::kx_SignwellUI::Instance(); }
    Vantor::kx_SignIn* Form() const { return Login() ? Login()->SignIn.get() : nullptr; }
    // Empty both when the line shows nothing and when the scene or its text object is missing.
    std::string Status() const { return Login() && Login()->LogText ? Login()->LogText->text() : std::string(); }
    bool Shown(const engine::Ref<engine::GameObject>& object) const { return object && object->activeInHierarchy(); }
    std::string Scene() const { return engine::SceneManager::GetActiveScene().name(); }
    bool LoadingShown() const {
        auto* loading = Vantor::kx_SignwellLoadingWindow::Instance();
        return loading && loading->isShowing();
    }
    // Types into the form and presses its sign-in button.
    void SignInWith(const std::string& name, const std::string& password, bool remember) {
        Vantor::kx_SignIn* form = Form();
        ASSERT_NE(form, nullptr);
        form->SetCredentials(name, password);
        form->RememberToggle->SetIsOn(remember);
        form->DoSignIn();
    }
    bool SignInEnded() {
        // The scene must still be loaded, because Login() is dereferenced in each check.
        return RunUntil([this] { return !Login()->isRequesting && !LoadingShown(); });
    }

    std::unique_ptr<vantor::accounts::AccountStore> store;
    // Declared after store so that it is destroyed before the store it was built on.
    std::unique_ptr<vantor::accounts::AccountServer> server;
    bool ready = false;
};

}  // namespace vantor_test
