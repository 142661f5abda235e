// The runner's --mailbox: a --register whose sign-in is refused until the e-mail is verified
// (window 2) has the mail sent again on that window, reads the newest mail to its address in the
// mailbox file as the player reads his mail, opens the link and signs in again.
#include <fstream>

#include "SignInDriver.h"
#include "accounts/auth/kx_NoVerifiedAccountWindow.h"
#include "accounts/auth/kx_SignIn.h"
#include "accounts/auth/kx_Signwell.h"
#include "accounts/auth/kx_SignwellUI.h"
#include "platform/core/GameObject.h"
#include "platform/data/Json.h"
#include "platform/ui/Text.h"
#include "platform/web/WebService.h"

using namespace engine;

namespace vantor {

namespace {

// A window counts as open only once it is current and no change to another is pending, so no stage
// acts on a window that is about to be replaced.
bool WindowOpen(int index) {
    Vantor::kx_SignwellUI* ui = Vantor::kx_SignwellUI::Instance();
    return ui && ui->CurrentWindow == index && ui->PendingWindow() < 0;
}

Vantor::kx_NoVerifiedAccountWindow* VerifyWindow() {
    Vantor::kx_SignwellUI* ui = Vantor::kx_SignwellUI::Instance();
    GameObject* window = ui ? ui->GetWindowObject("verify") : nullptr;
    return window ? window->GetComponent<Vantor::kx_NoVerifiedAccountWindow>() : nullptr;
}

// The link of the newest verification mail to that address, or "".
std::string NewestLink(const std::string& mailbox, const std::string& to) {
    // Each line is parsed on its own, and a line that is not a JSON object is skipped. A file that
    // cannot be opened yields no lines, so the result is "" just as for an address without mail.
    std::ifstream in(mailbox);
    std::string line, link;
    while (std::getline(in, line)) {
        JsonParseResult mail = JsonParse(line);
        if (!mail || !mail.value.is_object()) continue;
        std::string address, kind, found;
        JsonToString(mail.value.value("to", Json()), address);
        JsonToString(mail.value.value("kind", Json()), kind);
        // Each later match overwrites the earlier one, so the last matching line of the file wins;
        // this takes the mailbox to be in order of arrival. The address must match exactly,
        // including case.
        if (address == to && kind == "verify" && JsonToString(mail.value.value("link", Json()), found)) link = found;
    }
    return link;
}

std::string Status() {
    Vantor::kx_Signwell* login = Vantor::kx_Signwell::Instance();
    return login && login->LogText ? login->LogText->text() : std::string();
}

}  // namespace

bool SignInDriver::StartVerification() {
    // Once a link has been accepted, a second refusal is not handled here again, which keeps the
    // run from looping between sign-in and verification.
    if (plan_.mailbox.empty() || mailVerified_) return false;
    Vantor::kx_SignwellUI* ui = Vantor::kx_SignwellUI::Instance();
    // A pending window 2 is enough to take over; UpdateVerifying then waits until it has really
    // opened.
    if (!ui || (ui->CurrentWindow != 2 && ui->PendingWindow() != 2)) return false;
    Say("the e-mail " + plan_.email + " is not verified yet");
    mailStage_ = 0;
    step_ = Step::Verifying;
    return true;
}

void SignInDriver::UpdateVerifying() {
    // Stages 0 to 2 work on window 2 itself and wait for it. From stage 3 on the run waits for the
    // link's answer or for the sign-in form, so window 2 need not be current any more.
    if (!WindowOpen(2) && mailStage_ < 3) return;
    Vantor::kx_NoVerifiedAccountWindow* window = VerifyWindow();
    if (!window) {
        Stop("the verification window is missing");
        return;
    }
    switch (mailStage_) {
        case 0: {
            if (!window->CanReSent()) {
                // A mail went out within the wait already: the newest one is read.
                Say("verification: a mail was sent a moment ago");
                mailStage_ = 2;
                return;
            }
            Say("verification: sending the mail again");
            // The order matters: the first call only brings up the input, the address is then
            // filled in, and the second call sends the mail to it.
            window->ResendEmail();  // shows the input
            window->emailInput->SetText(plan_.email);
            window->ResendEmail();
            mailStage_ = 1;
            return;
        }
        case 1:
            // The button stays disabled while the request is under way, so the status line is read
            // only after it is enabled again. Without a button there is no wait.
            if (window->reSendButton && !window->reSendButton->interactable()) return;
            Say("verification: " + (Status().empty() ? std::string("no answer") : Status()));
            mailStage_ = 2;
            return;
        case 2: {
            const std::string link = NewestLink(plan_.mailbox, plan_.email);
            if (link.empty()) {
                Stop("no verification mail to " + plan_.email + " in " + plan_.mailbox);
                return;
            }
            Say("verification: opening the link of the newest mail");
            // The request is kept in a member because its answer arrives in a later frame, where
            // stage 3 polls it.
            linkVisit_ = WebRequest::Get(link);
            WebService::Send(linkVisit_);
            mailStage_ = 3;
            return;
        }
        case 3: {
            if (!linkVisit_ || !linkVisit_->IsDone()) return;
            const long code = linkVisit_->responseCode();
            Say("verification: the link answered " + std::to_string(code) + " " + linkVisit_->text());
            linkVisit_.reset();
            if (code != 200) {
                Stop("the verification link was refused");
                return;
            }
            mailVerified_ = true;
            Vantor::kx_Signwell* login = Vantor::kx_Signwell::Instance();
            // Back to the sign-in panel; the last stage waits until window 0 is open and its form
            // is active before it types anything.
            if (login) login->ChangePanel(0);
            mailStage_ = 4;
            return;
        }
        default: {
            Vantor::kx_Signwell* login = Vantor::kx_Signwell::Instance();
            Vantor::kx_SignIn* form = login ? login->SignIn.get() : nullptr;
            if (!WindowOpen(0) || !form || !form->gameObject()->activeInHierarchy()) return;
            Say("signing in as " + plan_.name);
            form->SetCredentials(plan_.name, plan_.password);
            if (form->RememberToggle) form->RememberToggle->SetIsOn(false);
            Press("Sign-in Canvas/Auth UI/Window Panel/signin/Sign In");
            // The Pressed step runs a second time for this sign-in, so the flag must not carry
            // over from the refused one.
            requestSeen_ = false;
            step_ = Step::Pressed;
            return;
        }
    }
}

}  // namespace vantor
