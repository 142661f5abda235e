// The sign-in scene's support window and admin entry against the stand-in: the window opens for
// a signed-in player and sends the ticket by its own controls, shows the status line's
// "Summited!", and covers itself again at sign-out; the admin entry takes only staff to
// "AdminPanel".

#include "../auth/SignInSceneSupport.h"
#include "accounts/auth/kx_UserSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

using namespace vantor_test;
using Vantor::Signwell::kx_UserSupport;

namespace {

class SupportWindowScene : public SignInScene {};

TEST_F(SupportWindowScene, ASignedInPlayerWritesATicketFromTheSignInScene) {
    Serve();
    LoadLogin();
    ASSERT_TRUE(Ready());
    auto* support = engine::FindObjectOfType<kx_UserSupport>(true);
    ASSERT_NE(support, nullptr);
    EXPECT_TRUE(Shown(support->LoginBlock)) << "covered while nobody is signed in";

    SignInWith("alice", "alice-pw", false);
    ASSERT_TRUE(SignInEnded());
    ASSERT_TRUE(RunUntil([support] { return !support->sending && !support->LoginBlock->activeSelf(); }));
    support->TitleInput->SetText("Lost coins");
    support->ContentInput->SetText("My coins are gone");
    ASSERT_TRUE(support->SummitButton->interactable());
    support->SummitButton->Press();
    ASSERT_TRUE(RunUntil([support] { return !support->sending; }));
    EXPECT_EQ(Status(), "Summited!");
    EXPECT_EQ(support->ReplyText->text(), kx_UserSupport::kAwaiting);
    auto ticket = store->OpenTicketOf(store->FindByName("alice")->id);
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->title, "Lost coins");

    // Not staff: the admin entry is hidden, and the panel is not opened for it.
    Login()->LoadAdminPanel();
    Frames(5);
    EXPECT_NE(Scene(), "AdminPanel");
}

TEST_F(SupportWindowScene, SigningOutCoversTheWindowAgain) {
    Serve();
    LoadLogin();
    ASSERT_TRUE(Ready());
    auto* support = engine::FindObjectOfType<kx_UserSupport>(true);
    ASSERT_NE(support, nullptr);
    SignInWith("alice", "alice-pw", false);
    ASSERT_TRUE(SignInEnded());
    ASSERT_TRUE(RunUntil([support] { return !support->sending && !support->LoginBlock->activeSelf(); }));
    Login()->SignOut();
    EXPECT_TRUE(support->LoginBlock->activeSelf());
    support->TitleInput->SetText("Lost coins");
    support->ContentInput->SetText("My coins are gone");
    support->Send();
    EXPECT_FALSE(support->sending) << "nobody signed in: nothing sent";
}

TEST_F(SupportWindowScene, TheAdminEntryOpensThePanelForStaff) {
    Serve();
    store->Update(store->FindByName("alice")->id, {{"status", "1"}});
    LoadLogin();
    ASSERT_TRUE(Ready());
    SignInWith("alice", "alice-pw", false);
    ASSERT_TRUE(SignInEnded());
    engine::Transform* entry = Login()->transform()->Find("Sign-in Canvas/Auth UI/Window Panel/account/Admin Panel");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(RunUntil([entry] { return entry->gameObject()->activeInHierarchy(); }));
    entry->gameObject()->GetComponent<engine::ui::Button>()->Press();
    EXPECT_TRUE(RunUntil([this] { return Scene() == "AdminPanel"; }));
}

}  // namespace
