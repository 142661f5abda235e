// The account services the match relies on: the signed-in record, staff
// entries at sign-in, the shared confirmation dialog.

#include <gtest/gtest.h>

#include "accounts/backend/kx_DataBase.h"
#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "foundation/config/kx_GameData.h"

using namespace Vantor;

// Follows one account from no database at all, through sign-in, to its entry in the staff list.
// Guest and logged state are checked before and after, since they have to flip together.
TEST(AccountServices, SignedInRecordAndStaffEntry) {
    engine::Engine client{engine::EngineOptions{1, "", false}};
    // GameTeam is changed below, so the settings are dropped before and after the test; neither
    // earlier nor later tests share its entries.
    kx_GameData::UnloadAsset();
    EXPECT_EQ(kx_DataBase::Instance(), nullptr);
    EXPECT_TRUE(kx_DataBase::IsGuest());
    EXPECT_FALSE(kx_DataBase::IsUserLogged());

    auto* db = engine::GameObject::Create("Database")->AddComponent<kx_DataBase>();
    auto* second = engine::GameObject::Create("Database")->AddComponent<kx_DataBase>();
    // The frame is run with both databases present, so the check covers the second one's start-up
    // as well.
    client.Tick(0.01f);
    EXPECT_EQ(kx_DataBase::Instance(), db);  // the first one stays
    (void)second;

    auto admin = std::make_shared<LoginUserInfo>();
    admin->NickName = "Chief";
    admin->Role = SignwellAccountRole::GetRoleRef("admin");  // the shipped settings' first role
    db->SetLocalUser(admin);
    EXPECT_TRUE(kx_DataBase::IsUserLogged());
    EXPECT_FALSE(kx_DataBase::IsGuest());
    db->OnLogin();
    db->OnLogin();  // once only
    kx_GameData& data = *kx_GameData::Instance();
    // Exactly one entry shows that the second OnLogin added nothing; the checks below index it,
    // hence the ASSERT.
    ASSERT_EQ(data.GameTeam.size(), 1u);
    EXPECT_EQ(data.GameTeam[0].UserName, "Chief");
    EXPECT_EQ(data.GameTeam[0].m_Role, kx_GameData::Role::Admin);
    EXPECT_FLOAT_EQ(data.GameTeam[0].m_Color.r, 1.0f);
    EXPECT_TRUE(data.GameTeam[0].Password.empty());
    EXPECT_FALSE(data.CheckPasswordUse("Chief", ""));  // no password: never matches
    ASSERT_TRUE(data.CurrentTeamUser.has_value());
    kx_GameData::UnloadAsset();
}

// Accepts twice to show that a callback runs once per question, then asks again to check the
// cancel path.
TEST(AccountServices, ConfirmationRunsTheChosenCallbackOnce) {
    engine::Engine client{engine::EngineOptions{1, "", false}};
    auto* window = engine::GameObject::Create("Confirm")->AddComponent<Runtime::UI::kx_ConfirmationWindow>();
    std::string shown;
    // The window hands its text to this hook, so the test can read the label without building any
    // UI.
    window->setLabels = [&](const std::string& text) { shown = text; };
    int yes = 0, no = 0;
    window->AskConfirmation("Leave the match?", [&] { ++yes; }, [&] { ++no; });
    EXPECT_EQ(shown, "Leave the match?");
    EXPECT_TRUE(window->gameObject()->activeSelf());
    window->Accept();
    window->Accept();  // the callbacks are used up
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    EXPECT_FALSE(window->gameObject()->activeSelf());
    window->AskConfirmation("", [&] { ++yes; }, nullptr);  // no text: the last one stays
    EXPECT_EQ(window->Description(), "Leave the match?");
    // The second question has a yes callback waiting and a null one for no. Cancelling must cope
    // with the null and leave the count at 1.
    window->Cancel();
    EXPECT_EQ(yes, 1);
}
