/*
 * Drives the admin panel unattended, one queued step at a time. Begin either starts the purchase
 * record or checks the signed-in account and presses the button that leads to the panel. Update
 * then waits for the panel scene, has Queue turn the options into steps, and runs the next step
 * once Busy reports nothing open, running or settling. Busy also answers the dialogs that steps
 * bring up, so a step may end with a dialog open. Steps prefer pressing the real control and
 * mostly fall back to calling the panel's method. The last step, or an early stop, goes through
 * Finish.
 */
#include "AdminDriver.h"

#include <cstdlib>

#include "accounts/admin/kx_AdminOperations.h"
#include "accounts/admin/kx_AdminRoleListUI.h"
#include "accounts/admin/kx_AdminUserPanel.h"
#include "accounts/admin/kx_AdminWindowManager.h"
#include "accounts/admin/kx_ConfirmationWindowWithInput.h"
#include "accounts/admin/kx_DataBaseCreator.h"
#include "accounts/admin/kx_DataBaseStatictics.h"
#include "accounts/auth/kx_Signwell.h"
#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/zt_HostedDatabase.h"
#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/web/WebService.h"

using namespace engine;

namespace vantor {

namespace {
constexpr const char* kProfile = "Admin Canvas/Windows/profile/";
constexpr const char* kInfo = "Admin Canvas/Windows/profile/Info/";
// Shared by both staff checks in Begin, and distinct from the 1 that a failed purchase record ends
// with.
constexpr int kExitNotStaff = 5;

// A missing label gives "-", so the statistics line keeps its four values in place.
std::string LabelText(const Ref<ui::Text>& label) { return label ? label->text() : std::string("-"); }
}  // namespace

AdminDriver* AdminDriver::Create(StaffOptions options) {
    GameObject* object = GameObject::Create("Admin Driver");
    DontDestroyOnLoad(object);
    auto* driver = object->AddComponent<AdminDriver>();
    // The options arrive after the component is added, so nothing may read them before Begin;
    // until then Update returns at once on begun_.
    driver->options_ = std::move(options);
    return driver;
}

void AdminDriver::Say(const std::string& line) { Debug::Log("admin: " + line); }

// The first exit code wins: later calls return early, and done_ also stops Update from running
// further steps.
void AdminDriver::Finish(int code) {
    if (done_) return;
    done_ = true;
    Application::Quit(code);
}

void AdminDriver::Begin() {
    begun_ = true;
    // This branch comes before the staff check, so recording a purchase needs no moderation rights
    // and opens no panel.
    if (options_.purchase) {
        Purchase();
        return;
    }
    std::shared_ptr<Vantor::LoginUserInfo> user = Vantor::kx_DataBase::LocalUserInstance();
    if (!Vantor::kx_DataBase::IsUserLogged() || !user || !user->HaveModerationRights()) {
        Debug::Log("sign-in: stopped: not staff");
        Finish(kExitNotStaff);
        return;
    }
    Ref<AdminDriver> self(this);
    // Subscribed before the panel is opened, so lines logged while it starts up are passed on too.
    // The handler tests the Ref before using it.
    Vantor::kx_AdminWindowManager::onLog().Add(this, [self](const std::string& line) {
        if (self) self->Say(line);
    });
    Vantor::kx_Signwell* login = Vantor::kx_Signwell::Instance();
    Transform* found = login ? login->transform()->Find("Sign-in Canvas/Auth UI/Window Panel/account/Admin Panel") : nullptr;
    ui::Button* button = found ? found->gameObject()->GetComponent<ui::Button>() : nullptr;
    // A missing or hidden button is treated like missing rights and ends with the same message and
    // code, rather than leaving the run waiting for a scene that would not open.
    if (!button || !button->gameObject()->activeInHierarchy()) {
        Debug::Log("sign-in: stopped: not staff");
        Finish(kExitNotStaff);
        return;
    }
    Debug::Log("sign-in: opening the admin panel");
    button->Press();
}

// A control that is shown but not interactable also gives false. Callers use the result to choose
// their fallback, so true means that the press was made, not that its action succeeded.
bool AdminDriver::Press(const std::string& path) {
    Vantor::kx_AdminWindowManager* manager = Vantor::kx_AdminWindowManager::Instance();
    Transform* found = manager ? manager->transform()->Find(path) : nullptr;
    ui::Button* button = found ? found->gameObject()->GetComponent<ui::Button>() : nullptr;
    if (!button || !button->gameObject()->activeInHierarchy() || !button->interactable()) return false;
    button->Press();
    return true;
}

// More than a query: it confirms an open dialog as a side effect, and it counts down settle_.
// Update should therefore call it once a frame, as it does. Without a window manager it reports
// busy, which holds the queue.
bool AdminDriver::Busy() {
    Vantor::kx_AdminWindowManager* manager = Vantor::kx_AdminWindowManager::Instance();
    if (!manager) return true;
    if (Vantor::kx_ConfirmationWindowWithInput* input = manager->confirmationWindowWithInput.get();
        input && input->content && input->content->activeInHierarchy()) {
        // The text has to be in the field before the confirmation below. reason_ is filled by the
        // ban step and is empty for an input dialog opened before that.
        if (input->inputField) input->inputField->SetText(reason_);
        if (!Press("Admin Canvas/Input Window/Content/Yes")) input->Confirm();
        // Still busy after confirming, so the next frame looks again at what the confirmation
        // started, such as a request or another dialog.
        return true;
    }
    if (manager->confirmationWindow && manager->confirmationWindow->gameObject()->activeInHierarchy()) {
        if (!Press("Admin Canvas/Confirmation Window/Yes")) manager->confirmationWindow->Accept();
        return true;
    }
    Vantor::kx_AdminUserPanel* panel = Vantor::kx_AdminUserPanel::Instance();
    if (panel && panel->isRequesting()) return true;
    Vantor::kx_AdminOperations* operations = FindObjectOfType<Vantor::kx_AdminOperations>(true);
    if (operations && operations->pending > 0) return true;
    if (waitFor_ && !waitFor_()) return true;
    // Reached once everything above is idle. A step run in frame 10 sets settle_ to 1, frame 11
    // uses it up and frame 12 is the earliest for the next step. All the checks run again in frame
    // 12, so a request that began late still holds the queue.
    if (settle_ > 0) {
        --settle_;
        return true;
    }
    return false;
}

// The order matters: the search comes first so that the account steps after it work on the player
// it found, and the finishing step comes last. The lambdas capture this and read options_ when
// they run, not when they are queued.
void AdminDriver::Queue() {
    using Vantor::kx_AdminUserPanel;
    if (!options_.search.empty()) {
        steps_.push_back([this] {
            kx_AdminUserPanel* panel = kx_AdminUserPanel::Instance();
            if (panel && panel->SearchInput) panel->SearchInput->SetText(options_.search);
            if (!Press(std::string(kProfile) + "Search Button") && panel) panel->Search();
        });
    }
    if (options_.ban) {
        steps_.push_back([this] {
            // Set before the press, because Busy types reason_ into the input dialog in a later
            // frame. The direct call takes the reason as its argument instead.
            reason_ = *options_.ban;
            kx_AdminUserPanel* panel = kx_AdminUserPanel::Instance();
            if (!Press(std::string(kInfo) + "Ban") && panel) panel->Ban(reason_);
        });
    }
    if (options_.restore) {
        steps_.push_back([this] {
            kx_AdminUserPanel* panel = kx_AdminUserPanel::Instance();
            if (!Press(std::string(kInfo) + "Restore") && panel) panel->UnBan();
        });
    }
    if (!options_.role.empty()) {
        steps_.push_back([this] {
            kx_AdminUserPanel* panel = kx_AdminUserPanel::Instance();
            const int index = Vantor::SignwellAccountRole::GetRoleRef(options_.role);
            // An unknown role key is logged and skipped; the remaining steps still run and the run
            // still ends with 0.
            if (index < 0) {
                Say("no role with the key " + options_.role);
                return;
            }
            Vantor::kx_AdminRoleListUI* roles = panel ? panel->roleList.get() : nullptr;
            // Without a role list the iterator is a default one that must not be compared or
            // dereferenced, which is why the condition below tests roles first.
            auto button = roles ? roles->cachedButtons.find(index) : std::map<int, Ref<ui::Button>>::iterator();
            if (roles && button != roles->cachedButtons.end() && button->second &&
                button->second->gameObject()->activeInHierarchy() && button->second->interactable())
                button->second->Press();
            else if (panel)
                panel->ChangeStatus(index);
        });
    }
    if (options_.coins) {
        steps_.push_back([this] {
            Vantor::kx_AdminOperations* operations = FindObjectOfType<Vantor::kx_AdminOperations>(true);
            if (!operations) return;
            const bool opened = Press(std::string(kInfo) + "Coins");
            // Prepares the coin window directly when its button could not be pressed, so that the
            // amount is entered after the setup in either case.
            if (!opened) operations->SetupCoinWindow();
            const int amount = *options_.coins;
            // The field takes the size and the button carries the sign: -50 enters "50" and
            // presses Subtract, or calls UpdateCoins(false). Zero also takes the Subtract side.
            if (operations->coinsInputField) operations->coinsInputField->SetText(std::to_string(std::abs(amount)));
            if (!Press(std::string(kInfo) + "Coin Window/" + (amount > 0 ? "Add" : "Subtract"))) operations->UpdateCoins(amount > 0);
        });
    }
    if (options_.reset) {
        steps_.push_back([this] {
            kx_AdminUserPanel* panel = kx_AdminUserPanel::Instance();
            if (!Press(std::string(kInfo) + "Reset Stats") && panel) panel->ResetStatsOfCurrentUser();
        });
    }
    if (options_.stats) {
        steps_.push_back([this] {
            Press("Admin Canvas/Open stats");
            // Holds the queue until the figures are in, so the next step can read the labels. A
            // missing statistics object counts as finished; otherwise the run would wait forever.
            waitFor_ = [] {
                auto* stats = FindObjectOfType<Vantor::kx_DataBaseStatictics>(true);
                return !stats || stats->answered;
            };
        });
        steps_.push_back([this] {
            auto* stats = FindObjectOfType<Vantor::kx_DataBaseStatictics>(true);
            if (!stats) return;
            Say(Format("players {0}, last {1}, banned {2}, play time {3}", LabelText(stats->PlayersCountText),
                       LabelText(stats->LastPlayersCountText), LabelText(stats->BanPlayersCountText),
                       LabelText(stats->GamePlayTimeText)));
        });
    }
    if (options_.diagnose) {
        steps_.push_back([this] {
            Press("Admin Canvas/Open setup");
            // Same pattern as the statistics: the report is read in a step of its own, after the
            // creator has finished or turned out to be absent.
            waitFor_ = [] {
                auto* creator = FindObjectOfType<Vantor::kx_DataBaseCreator>(true);
                return !creator || creator->finished;
            };
        });
        steps_.push_back([this] {
            auto* creator = FindObjectOfType<Vantor::kx_DataBaseCreator>(true);
            if (!creator) return;
            for (const auto& line : creator->lines) Say(line.title + " = " + line.value);
            for (const std::string& advice : creator->advice) Say("[*] " + advice);
        });
    }
    // Queued whatever the options, so a run with no task still ends, with 0.
    steps_.push_back([this] { Finish(0); });
}

// Two chained requests: the read-back starts from the insert's callback, so it can include the new
// record. Each callback ends the run itself, with 0 when the rows were read and 1 when either
// request failed.
void AdminDriver::Purchase() {
    const StaffOptions& o = options_;
    Ref<AdminDriver> self(this);
    Vantor::zt_HostedDatabase::Instance().InsertInAppPurchase(o.purchaseTransaction, o.purchaseUsd, o.purchaseCoins, [self](bool ok) {
        if (!self) return;
        if (!ok) {
            Debug::Log("purchase record: failed");
            self->Finish(1);
            return;
        }
        Vantor::zt_HostedDatabase::Instance().FetchInAppPurchases([self](const std::vector<Vantor::PurchaseCompleted>& rows, bool read) {
            if (!self) return;
            Debug::Log(read ? Format("purchase record: inserted, {0} records", rows.size()) : std::string("purchase record: failed"));
            self->Finish(read ? 0 : 1);
        });
    });
}

void AdminDriver::Update() {
    if (!begun_ || done_) return;
    WebService::Client().WaitForActivity(2);
    // No steps are queued for a purchase; the callbacks of Purchase end the run.
    if (options_.purchase) return;
    if (!inPanel_) {
        Vantor::kx_AdminWindowManager* manager = Vantor::kx_AdminWindowManager::Instance();
        // Waits for the scene, its manager and a window index of 0 or more, so the first step does
        // not press controls before a window has been chosen.
        if (SceneManager::GetActiveScene().name() != "AdminPanel" || !manager || manager->CurrentWindow < 0) return;
        inPanel_ = true;
        Debug::Log("sign-in: in the admin panel");
        Queue();
        settle_ = 1;
        return;
    }
    if (Busy()) return;
    // Cleared before the step runs, since the step may set a new condition of its own; clearing it
    // afterwards would lose that.
    waitFor_ = nullptr;
    if (steps_.empty()) return;
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step();
    settle_ = 1;
}

}  // namespace vantor
