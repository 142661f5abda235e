// The sign-in windows of the scene "Login": the switcher's rules, the account summary, the
// password switch and the account deletion window against the backend stand-in.
#include <gtest/gtest.h>

#include "SignInSceneSupport.h"
#include "accounts/auth/kx_AccountDelectionWindow.h"
#include "accounts/auth/kx_PasswordField.h"
#include "accounts/auth/kx_SuccedLoginWindow.h"
#include "accounts/backend/kx_DataBase.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/ui/UITestDriver.h"

using namespace Vantor;

namespace {

// Each test begins with alice on the server, the screens ready and window 0 current, so a later
// change of window comes from the test itself.
class SignInWindowsTest : public vantor_test::SignInScene {
protected:
    void SetUp() override {
        SignInScene::SetUp();
        Serve();
        LoadLogin();
        ASSERT_TRUE(Ready());
        ASSERT_TRUE(RunUntil([this] { return UI()->CurrentWindow == 0; }));
    }
    // Starts counting the openings of one window and returns the position of its counter, not the
    // window's index: the first call gives 0, the next 1. The handler and the vector share
    // ownership of the count, so an onOpen that fires late still writes to live memory.
    int Opened(int index) {
        auto count = std::make_shared<int>(0);
        UI()->windows[static_cast<std::size_t>(index)].onOpen.Add(nullptr, [count] { ++*count; });
        counters.push_back(count);
        return static_cast<int>(counters.size()) - 1;
    }
    std::vector<std::shared_ptr<int>> counters;
};

TEST_F(SignInWindowsTest, OneWindowOpensAtATimeAndTheLastOpeningAskedForWins) {
    kx_SignwellUI* ui = UI();
    ASSERT_EQ(ui->windows.size(), 10u);
    EXPECT_EQ(ui->windows[0].Name, "signin");
    EXPECT_EQ(ui->windows[8].Name, "nick-input");
    EXPECT_TRUE(Shown(ui->language)) << "the sign-in form shows the language selector";
    EXPECT_TRUE(Shown(ui->windows[0].Window));

    // Window 0 is already open here, so this counter would record only a second opening.
    const int again = Opened(0);
    ui->OpenWindow(0);
    EXPECT_EQ(ui->PendingWindow(), -1) << "the current window again: no animation";
    // One second of frames, longer than the 0.4 s animation, so a wrongly started opening would
    // have fired by now.
    Frames(60);
    EXPECT_EQ(*counters[again], 0) << "and no onOpen";

    const int summary = Opened(3);
    const int password = Opened(5);
    ui->OpenWindow(3);
    // Three frames are 0.05 s, well before the half-way point at 0.2 s, so the next request
    // arrives while window 3 is still pending.
    Frames(3);
    EXPECT_EQ(ui->CurrentWindow, 0) << "the window changes half-way through the 0.4 s animation";
    ui->OpenWindow(5);
    ASSERT_TRUE(RunUntil([ui] { return ui->CurrentWindow == 5; }, 120));
    EXPECT_EQ(*counters[summary], 0) << "the first opening never happened";
    EXPECT_EQ(*counters[password], 1);
    EXPECT_FALSE(Shown(ui->windows[3].Window));
    EXPECT_FALSE(Shown(ui->windows[0].Window));
    EXPECT_TRUE(Shown(ui->windows[5].Window));
    EXPECT_TRUE(Shown(ui->language)) << "opening by index keeps the selector's state";

    engine::LogCapture log;
    ui->OpenWindow("foo");
    ui->OpenWindow(42);
    Frames(30);
    EXPECT_TRUE(log.Contains("Login window foo doesn't exist."));
    // Both the unknown name and the index 42, beyond the ten windows, must warn. The count matches
    // the shared ending of the message, as the part before it differs.
    EXPECT_EQ(log.Count("doesn't exist.", static_cast<int>(engine::LogType::Warning)), 2);
    EXPECT_EQ(ui->CurrentWindow, 5) << "an unknown window leaves the current one open";
    EXPECT_EQ(ui->GetWindowObject("foo"), nullptr);
    EXPECT_EQ(ui->GetWindowObject("nick-input"), ui->windows[8].Window.get());

    ui->OpenWindow("nick-input");
    // Checked without running a frame: opening by name switches the selector at once, ahead of the
    // window change.
    EXPECT_FALSE(Shown(ui->language)) << "only the sign-in form shows the language selector";
    // Asked for while "nick-input" is still pending, so this is again a case of the later request
    // winning.
    ui->OpenWindow("signin");
    ASSERT_TRUE(RunUntil([ui] { return ui->CurrentWindow == 0; }, 120));
    EXPECT_TRUE(Shown(ui->language));
}

TEST_F(SignInWindowsTest, TheSummaryShowsTheAccountAsItsKindAndRoleAllow) {
    auto* summary = Form()->succedWindow.get();
    ASSERT_NE(summary, nullptr);
    LoginUserInfo info;
    info.NickName = "<b>Al</b>";
    info.Kills = 12;
    info.Deaths = 3;
    info.Score = 450;
    info.PlayTime = 125;
    // The clan is a separate object held by pointer; without it the loop's writes to ClanID and
    // ClanName would go through null.
    info.Clan = std::make_shared<kx_ClanInfo>();
    struct Case {
        AuthenticationType type;
        int role;  // index into the settings' roles, -1 for none
        int clan;
        bool changePass, admin, clanShown;
    };
    // A Google account gets no password change, a clan ID of -1 hides the clan line, and role 1
    // brings up the admin object that role -1 leaves hidden.
    const Case cases[] = {
        {AuthenticationType::Signwell, -1, -1, true, false, false},
        {AuthenticationType::Google, -1, 7, false, false, true},
        {AuthenticationType::Signwell, 1, -1, true, true, false},
    };
    for (const Case& c : cases) {
        info.authenticationType = c.type;
        info.Role = SignwellAccountRoleRef(c.role);
        info.Clan->ClanID = c.clan;
        info.Clan->ClanName = "Wolves";
        // The same window is filled three times, so elements have to be switched both ways: the
        // clan line appears in the second case and must vanish in the third, while the password
        // button does the reverse.
        summary->ShowUserInfo(info);
        EXPECT_EQ(summary->changePass->activeSelf(), c.changePass) << static_cast<int>(c.type);
        EXPECT_EQ(summary->adminObjects[0]->activeSelf(), c.admin) << c.role;
        EXPECT_EQ(summary->Find("clan")->gameObject()->activeSelf(), c.clanShown) << c.clan;
    }
    // Play time is in minutes: 125 is 2 * 60 + 5, shown with two digits for each part.
    EXPECT_EQ(summary->Find("playtime")->text(), "02h:05m");
    EXPECT_EQ(summary->Find("kills")->text(), "12");
    EXPECT_EQ(summary->Find("score")->text(), "450");
    // The last case hid this line, yet its text can still be read from the inactive object.
    EXPECT_EQ(summary->Find("clan")->text(), "Wolves");
    // Only the absence of the raw tag is checked; how the markup is neutralised is left open.
    EXPECT_EQ(summary->Find("username")->text().find("<b>"), std::string::npos) << "the nickname's markup is shown as text";
}

TEST_F(SignInWindowsTest, ThePasswordSwitchShowsAndHidesTheCharacters) {
    // The switch component sits on the same object as the password input.
    auto* field = Form()->PasswordInput->gameObject()->GetComponent<kx_PasswordField>();
    ASSERT_NE(field, nullptr);
    using ContentType = engine::ui::InputField::ContentType;
    EXPECT_EQ(field->inputField->contentType(), ContentType::Password);
    field->Switch();
    EXPECT_EQ(field->inputField->contentType(), ContentType::Standard);
    // The icon follows the state: VisibleIcon goes with readable characters, and HideIcon returns
    // once they are masked again.
    EXPECT_EQ(field->iconImg->sprite(), field->VisibleIcon);
    field->Switch();
    EXPECT_EQ(field->inputField->contentType(), ContentType::Password);
    EXPECT_EQ(field->iconImg->sprite(), field->HideIcon);
}

TEST_F(SignInWindowsTest, TheDeletionTakesTheProductKeyInAnyCaseAndDeletesTheRowOnTheServer) {
    // The key drops the spaces at the ends and inside the name and turns the letters to upper
    // case.
    EXPECT_EQ(kx_AccountDelectionWindow::KeyOf(" My Game "), "MYGAME");
    engine::ApplicationSettings app = engine::Application::settings();
    app.productName = "My Game";
    // The settings are a copy with one field changed, so the rest stay as they were. This comes
    // before the window is activated, because the key is expected to be filled in straight after
    // that.
    engine::Application::Configure(app);

    SignInWith("alice", "alice-pw", false);
    // Window 3 follows a successful sign-in, which gives the deletion an account to work on.
    ASSERT_TRUE(RunUntil([this] { return UI()->CurrentWindow == 3; }));
    auto* deletion = engine::FindObjectOfType<kx_AccountDelectionWindow>(true);
    ASSERT_NE(deletion, nullptr);
    deletion->gameObject()->SetActive(true);
    EXPECT_EQ(deletion->verificationKey, "MYGAME");
    EXPECT_EQ(deletion->verificationText->text(), "MYGAME");

    engine::LogCapture log;
    // One letter short of the key, so it fails even with case ignored.
    deletion->verificationInput->SetText("mygam");
    deletion->ConfirmDeletion();
    EXPECT_TRUE(log.Contains("Wrong confirmation text"));
    EXPECT_EQ(deletion->verificationInput->text(), "") << "the input is emptied";
    // Half a second of frames gives a request sent by mistake time to reach the server before the
    // row is looked up.
    Frames(30);
    EXPECT_TRUE(store->FindByName("alice").has_value());

    deletion->verificationInput->SetText("mygame");
    deletion->ConfirmDeletion();
    // No frame has run since the confirmation, so the button must be locked inside ConfirmDeletion
    // itself, before the reply arrives.
    EXPECT_FALSE(deletion->deleteButton->interactable()) << "one deletion at a time";
    // Waits for both sides: the row gone from the store and the client back on the sign-in form.
    ASSERT_TRUE(RunUntil([this] { return !store->FindByName("alice").has_value() && UI()->CurrentWindow == 0; }));
    EXPECT_TRUE(deletion->deleteButton->interactable());
    EXPECT_FALSE(kx_DataBase::IsUserLogged()) << "deleting the account signs out";
    EXPECT_TRUE(kx_SignwellDataBase::RememberCredentials().empty());
}

// The screen as a player meets it: fields typed into and the button clicked through the mouse,
// the keyboard and the scene's event system (a canvas without them took no clicks).
TEST_F(SignInWindowsTest, TheFormIsFilledAndSentWithTheMouseAndTheKeyboard) {
    engine::ui::UITestDriver driver(engine::Engine::Current());
    ASSERT_TRUE(driver.Type("signin/User Name", "alice"));
    ASSERT_TRUE(driver.Type("signin/Password", "alice-pw"));
    ASSERT_TRUE(driver.Click("signin/Sign In"));
    // Reaching window 3 proves the sign-in went through; if it does not, the status line's text is
    // printed as the likely reason.
    EXPECT_TRUE(RunUntil([this] { return UI()->CurrentWindow == 3; })) << Status();
}

}  // namespace
