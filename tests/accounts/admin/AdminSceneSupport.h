/*
 * Opens the staff panel in a test client and gives it replies, either built by hand and passed
 * straight to a handler or served over HTTP by the fixture server. SetUp prepares the data and
 * settings; a test then calls SignIn before Open, so the panel finds a local user when it loads.
 * Load needs an open panel, because it hands a player record to the panel's search handler. The
 * signed-in user is kept in db, which later sign-ins reuse.
 */
#pragma once
// The staff scene "AdminPanel" of one game client, opened for a locally signed-in account of a
// chosen role, with the account settings pointed at a recording fixture server.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../backend/AccountClientSupport.h"
#include "accounts/admin/kx_AdminOperations.h"
#include "accounts/admin/kx_AdminRoleListUI.h"
#include "accounts/admin/kx_AdminUserPanel.h"
#include "accounts/admin/kx_AdminWindowManager.h"
#include "accounts/admin/kx_ConfirmationWindowWithInput.h"
#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "content/Scenes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/web/testing/FixtureHttpServer.h"

namespace vantor_test {

// The error text is filled for a failed transport alone: code 404 with ProtocolError carries
// "HTTP/1.1 404", while the default Success leaves it untouched whatever the code.
inline Vantor::SignwellResult Result(const std::string& body, int code = 200,
                                     engine::WebResult transport = engine::WebResult::Success) {
    Vantor::SignwellResult::Reply reply;
    reply.result = transport;
    reply.code = code;
    reply.body = body;
    if (transport != engine::WebResult::Success) reply.error = "HTTP/1.1 " + std::to_string(code);
    return Vantor::SignwellResult(reply);
}

inline engine::testing::CannedReply Answer(int status, const std::string& body) {
    engine::testing::CannedReply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

class AdminScene : public AccountClient {
protected:
    void SetUp() override {
        // The base class has to run first, because the copy below writes into dir.
        AccountClient::SetUp();
        std::filesystem::copy_file(std::filesystem::path(VANTOR_SOURCE_DIR) / "data" / "GameData.json",
                                   dir / "data" / "GameData.json", std::filesystem::copy_options::overwrite_existing);
        Settings({{"PhpHostPath", fixture.baseUrl() + "/"}});
        content::RegisterScenes();
    }

    // Signs `role` in on this client ("" for an account without a role).
    void SignIn(const std::string& role, const std::string& nick = "Ada") {
        // The database is made once and kept across scene loads, since Open loads a scene
        // afterwards and db must still point to a live object. A second SignIn replaces just the
        // local user.
        if (!db) {
            db = MakeDataBase();
            engine::DontDestroyOnLoad(db->gameObject());
        }
        auto me = std::make_shared<Vantor::LoginUserInfo>();
        me->ID = 1;
        me->LoginName = "ada";
        me->NickName = nick;
        me->Role = Vantor::SignwellAccountRole::GetRoleRef(role);
        db->SetLocalUser(me);
    }
    // Loads the panel and runs a few frames.
    void Open() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("AdminPanel"));
        for (int i = 0; i < 3; ++i) client.Tick(1.0f / 60.0f);
        ASSERT_NE(Panel(), nullptr);
    }
    // A searched player of that role.
    void Load(const std::string& role) {
        // The reply carries the role as a number, in the seventh field counting "success" as the
        // first.
        const int index = Vantor::SignwellAccountRole::GetRoleRef(role);
        Panel()->OnSearchReply(Result("success|bob|10|5|300|1.2.3.4|" + std::to_string(index) + "|1500|Bobby|42|100&5|2024-01-01"));
    }

    Vantor::kx_AdminUserPanel* Panel() { return Vantor::kx_AdminUserPanel::Instance(); }
    Vantor::kx_AdminWindowManager* Manager() { return Vantor::kx_AdminWindowManager::Instance(); }
    bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }
    // The plain dialog is judged by its own active flag, the one with input by whether its content
    // is active together with its parents. Without a manager the answer is false.
    bool DialogShown() {
        Vantor::kx_AdminWindowManager* m = Manager();
        return m && ((m->confirmationWindow && m->confirmationWindow->gameObject()->activeSelf()) ||
                     (m->confirmationWindowWithInput && Shown(m->confirmationWindowWithInput->content)));
    }

    engine::testing::FixtureHttpServer fixture;
    Vantor::kx_DataBase* db = nullptr;
};

}  // namespace vantor_test
