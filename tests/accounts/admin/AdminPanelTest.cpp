// The admin panel's player window: the searched record as shown, refusals that send nothing,
// the role buttons and controls each role sees, and the coin operation's checks and reply.

#include "AdminSceneSupport.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

using namespace vantor_test;

namespace {

// Count takes the log type as a plain int.
constexpr int kWarning = static_cast<int>(engine::LogType::Warning);

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Checks the formatted fields of a loaded player, then feeds replies straight to OnSearchReply. A
// usable reply replaces the current user; a short, refused or failed one must leave the last good
// user in place.
TEST_F(AdminScene, TheSearchedPlayerIsShownAndAShortReplyKeepsIt) {
    SignIn("admin");
    Open();
    Load("default");
    Vantor::kx_AdminUserPanel* panel = Panel();
    ASSERT_TRUE(panel->HasUserFetched());
    EXPECT_EQ(panel->UserNameText->text(), "<b>Name:</b> Bobby");
    EXPECT_EQ(panel->PlayTimeText->text(), "<b>Play Time:</b> 01h:00m");
    EXPECT_EQ(panel->KillsText->text(), "<b>Kills:</b> 10");
    EXPECT_EQ(panel->IPText->text(), "<b>IP:</b> 1.2.3.4");
    EXPECT_EQ(panel->StatusText->text(), "<b>Role:</b> Default");
    // One "- [" is expected for each of the two coin kinds; the text is printed on failure because
    // a bare count would not show what went wrong.
    EXPECT_EQ(Occurrences(panel->coinsText->text(), "- ["), 2) << panel->coinsText->text();
    EXPECT_NE(panel->coinsText->text().find("<b>5</b>"), std::string::npos);
    EXPECT_EQ(panel->dateText->text(), "<b>Register Date:</b> 2024-01-01");
    EXPECT_TRUE(Shown(panel->infoPanel));

    engine::LogCapture log;
    panel->OnSearchReply(Result("success|eve|1|1|1|ip|3|10|Eve|43"));  // ten parts: no coins, no date
    EXPECT_EQ(panel->CurrentUser()->NickName, "Eve");
    panel->OnSearchReply(Result("success|mal|1|1|1|ip|3|10|Mal"));  // nine parts
    // The reply starts with success, yet one part too few makes it unusable: one warning, and Eve
    // stays rather than a half-filled Mal.
    EXPECT_EQ(log.Count("the loaded player is kept", kWarning), 1);
    EXPECT_EQ(panel->CurrentUser()->NickName, "Eve");
    panel->OnSearchReply(Result("not found"));
    // A reply that is not a success is shown to the staff member word for word.
    EXPECT_EQ(Manager()->logText->text(), "not found");
    EXPECT_EQ(panel->CurrentUser()->NickName, "Eve");
    panel->OnSearchReply(Result("", 0, engine::WebResult::ConnectionError));
    EXPECT_FALSE(panel->isRequesting()) << "a transport error ends the request too";
    EXPECT_FALSE(Shown(Manager()->LoadingUI));
}

// Each row breaks a rule of Ban and expects the message of the check that comes first. Afterwards
// one valid ban goes the whole way, which shows that the silence before it came from the refusals
// and not from a panel unable to send.
TEST_F(AdminScene, RefusalsAreLoggedInOrderAndNothingIsSent) {
    struct Case {
        const char* signedIn;
        const char* player;  // "" for none loaded
        const char* reason;
        const char* logged;
    };
    // The rows fix the order of the checks. An admin or moderator target with an empty reason gets
    // the message about the role, so the role is tested before the reason. A reason of one space
    // counts as empty.
    const Case cases[] = {
        {"admin", "", "cheating", "Don't have any user to ban"},
        {"admin", "admin", "", "Admins can't be banned."},
        {"moderator", "moderator", "", "You have to be logged as Admin to ban a Moderator."},
        {"admin", "moderator", " ", "Write an reason to ban this user."},
        {"moderator", "default", "", "Write an reason to ban this user."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.signedIn) + " bans a " + c.player);
        SignIn(c.signedIn);
        Open();
        if (*c.player) Load(c.player);
        Panel()->Ban(c.reason);
        EXPECT_EQ(Manager()->logText->text(), c.logged);
        // No dialog may open on a refusal, since accepting it would be a way past the check.
        EXPECT_FALSE(DialogShown());
    }
    SignIn("moderator");
    Open();
    Load("default");
    // The loaded player could be banned by this moderator, but giving out the admin role is still
    // refused.
    Panel()->ChangeStatus(Vantor::SignwellAccountRole::GetRoleRef("admin"));
    EXPECT_EQ(Manager()->logText->text(), "Only Admins can rise other Admins or Moderators.");
    EXPECT_FALSE(DialogShown());
    // Requests may leave on a later frame, so ten frames pass before the count of zero means
    // anything.
    for (int i = 0; i < 10; ++i) client.Tick(1.0f / 60.0f);
    EXPECT_EQ(fixture.requests().size(), 0u);

    // A ban that passes the checks asks for its reason, then for confirmation, then posts.
    Panel()->IntentBan();
    Vantor::kx_ConfirmationWindowWithInput* input = Manager()->confirmationWindowWithInput.get();
    ASSERT_TRUE(Shown(input->content));
    EXPECT_EQ(input->descriptionText->text(), "BAN REASON");
    input->inputField->SetText("cheating");
    input->Confirm();
    ASSERT_TRUE(Manager()->confirmationWindow->gameObject()->activeSelf());
    EXPECT_EQ(Manager()->confirmationWindow->Description(), "Ban Bobby?");
    Manager()->confirmationWindow->Accept();
    EXPECT_TRUE(Panel()->isRequesting());
    // Gives the reply at most 600 frames, so a lost one fails the test instead of hanging it.
    ASSERT_TRUE(FramesUntil([&] { return !Panel()->isRequesting(); }, 600));
    auto sent = fixture.LastRequest("/kx_Admin.php");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->Param("type"), "1");
    EXPECT_EQ(sent->Param("data"), "cheating");
    EXPECT_EQ(sent->Param("author"), "Ada");
    // The session id is not a fixed value, so the test only asks that one was sent.
    EXPECT_FALSE(sent->Param("sid").empty());
}

// First compares the role buttons with the expected list, then walks through pairs of staff role
// and player role and checks which controls are active for each.
TEST_F(AdminScene, EachRoleSeesItsControls) {
    SignIn("admin");
    Open();
    Vantor::kx_AdminRoleListUI* roles = Panel()->roleList.get();
    ASSERT_NE(roles, nullptr);
    std::vector<std::string> labels;
    for (const auto& [index, button] : roles->cachedButtons)
        labels.push_back(button->gameObject()->GetComponentInChildren<engine::ui::Text>(true)->text());
    EXPECT_EQ(labels, (std::vector<std::string>{"ADMIN", "MODERATOR", "DEFAULT"})) << "every role but banned";

    struct Case {
        const char* signedIn;
        const char* player;
        bool list, operations, ban, restore;
    };
    // Columns after the names are the role list, the operation buttons, ban and restore. Ban and
    // restore are opposites in each row, and a moderator never gets the list or the operations.
    const Case cases[] = {
        {"admin", "default", true, true, true, false},
        {"admin", "moderator", true, true, true, false},
        {"moderator", "default", false, false, true, false},
        {"admin", "banned", false, false, false, true},
        {"moderator", "banned", false, false, false, true},
    };
    // The panel is not reopened between rows, so each load must also undo what the row before
    // left. The fourth row, for example, has to hide the ban control that the third one showed.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.signedIn) + " on a " + c.player);
        SignIn(c.signedIn);
        Load(c.player);
        Vantor::kx_AdminUserPanel* panel = Panel();
        EXPECT_EQ(panel->roleList->gameObject()->activeSelf(), c.list);
        for (const auto& object : panel->opButtons) EXPECT_EQ(object->activeSelf(), c.operations);
        EXPECT_EQ(panel->BanUI[0]->activeSelf(), c.ban);
        EXPECT_EQ(panel->BanUI[1]->activeSelf(), c.restore);
        if (!c.list) continue;
        const int own = Vantor::SignwellAccountRole::GetRoleRef(c.player);
        // The button of the role the player already has is disabled and the others are enabled;
        // for a default player only DEFAULT is greyed out.
        for (const auto& [index, button] : roles->cachedButtons) EXPECT_EQ(button->interactable(), index != own) << index;
    }
}

// Covers the two halves of a coin update separately: the amount check before a request, and the
// reading of the reply, which is passed in directly without a server.
TEST_F(AdminScene, CoinsAreCheckedBeforeSendingAndTheTotalIsRead) {
    SignIn("admin");
    Open();
    Load("default");
    auto* operations = engine::FindObjectOfType<Vantor::kx_AdminOperations>(true);
    ASSERT_NE(operations, nullptr);
    // Text that is not a number gets the same refusal as zero and a negative amount. The log
    // capture is new for each amount, so the count of 1 belongs to that amount alone.
    for (const char* amount : {"0", "-3", "abc"}) {
        SCOPED_TRACE(amount);
        engine::LogCapture log;
        operations->coinsInputField->SetText(amount);
        operations->UpdateCoins(true);
        EXPECT_EQ(log.Count("Coins have to be > 0 to request an update operation.", kWarning), 1);
        EXPECT_FALSE(DialogShown());
    }
    EXPECT_EQ(fixture.requests().size(), 0u);

    operations->coinsInputField->SetText("250");
    // The new total follows the word success with no separator, so "success250" sets coin 1 to
    // 250. The text field, the stored coins and the displayed line must all follow from this one
    // reply.
    operations->OnCoinsReply(1, Result("success250"));
    EXPECT_EQ(Panel()->CurrentUser()->Coins[1], 250);
    EXPECT_EQ(Manager()->logText->text(), "User coins updated, the new total is: 250");
    EXPECT_EQ(operations->coinsInputField->text(), "0");
    EXPECT_NE(Panel()->coinsText->text().find("<b>250</b>"), std::string::npos);

    engine::LogCapture log;
    // A success without a readable number is reported as unknown and must not overwrite the total
    // of 250 with zero.
    operations->OnCoinsReply(1, Result("successabc"));
    EXPECT_EQ(log.Count("Unknown response: successabc", kWarning), 1);
    EXPECT_EQ(Panel()->CurrentUser()->Coins[1], 250);
}

// Loading the scene itself succeeds for an ordinary account; the panel has to send the account
// away within the next five frames, and without having asked the server for anything.
TEST_F(AdminScene, ThePanelOpensOnlyForStaff) {
    SignIn("default");
    ASSERT_TRUE(engine::SceneManager::LoadScene("AdminPanel"));
    for (int i = 0; i < 5; ++i) client.Tick(1.0f / 60.0f);
    EXPECT_NE(engine::SceneManager::GetActiveScene().name(), "AdminPanel") << "an account without moderation rights is sent away";
    EXPECT_EQ(fixture.requests().size(), 0u);
}

}  // namespace
