/*
 * Builds the email panel in the top right corner of the home screen: an address label, two
 * alternative windows and a loading veil. The buttons call methods of the zt_EmailVerification
 * component on the panel's root, and that component receives the widgets it works with through its
 * fields. Both windows and the veil start hidden, and nothing here opens them.
 */
#include "content/lobby/EmailVerificationPanel.h"

#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "accounts/lobby/zt_EmailVerification.h"
#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace content::widgets;

namespace content::lobby {

namespace {

// Binds a method of the panel to a button through a Ref, so a click that arrives after the panel
// is destroyed does nothing instead of using a dead pointer.
std::function<void()> Call(Vantor::zt_EmailVerification* panel, void (Vantor::zt_EmailVerification::*method)()) {
    Ref<Vantor::zt_EmailVerification> self(panel);
    return [self, method] {
        if (Vantor::zt_EmailVerification* live = self.get()) (live->*method)();
    };
}

// The heading starts empty and is returned so that it can be listed with its window. Rich text is
// on, so markup in a text set later is rendered.
ui::Text* Heading(GameObject* content) {
    ui::Text* heading = Label(content, "Heading", "");
    Place(heading->gameObject(), Vector2(0.5f, 1), Vector2(0, -30), Vector2(400, 50));
    heading->supportRichText = true;
    heading->alignment = ui::TextAnchor::MiddleCenter;
    return heading;
}

}  // namespace

void BuildEmailVerificationPanel(GameObject* home, Vantor::Runtime::UI::kx_ConfirmationWindow* message) {
    GameObject* root = Place(Child(home, "Email Panel"), Vector2(1, 1), Vector2(-230, -80), Vector2(420, 120));
    auto* panel = root->AddComponent<Vantor::zt_EmailVerification>();
    // The confirmation window comes from the caller; this function neither builds nor places it.
    panel->message = message;
    panel->emailText = Label(root, "Email Text", "EMAIL");
    Place(panel->emailText->gameObject(), Vector2(0, 1), Vector2(110, -10), Vector2(200, 20));
    panel->emailText->supportRichText = true;

    GameObject* check = Hidden(Stretch(Child(root, "email-check")));
    ui::Text* checkHeading = Heading(check);
    ui::Button* resend = MakeButton(check, "Resend", "RESEND EMAIL", Call(panel, &Vantor::zt_EmailVerification::ResendEmail));
    Place(resend->gameObject(), Vector2(0.3f, 0), Vector2(0, 22), Vector2(170, 34));
    // The mail of the registration is on its way: another one once the check says it is still needed.
    resend->SetInteractable(false);
    panel->resendInvite = resend;
    Place(MakeButton(check, "Already Verified", "I VERIFIED IT", Call(panel, &Vantor::zt_EmailVerification::AlreadyVerified))
              ->gameObject(),
          Vector2(0.7f, 0), Vector2(0, 22), Vector2(170, 34));

    GameObject* show = Hidden(Stretch(Child(root, "show-email")));
    ui::Text* showHeading = Heading(show);
    Place(MakeButton(show, "Copy", "COPY", Call(panel, &Vantor::zt_EmailVerification::Copy))->gameObject(),
          Vector2(0.5f, 0), Vector2(0, 22), Vector2(140, 34));

    // Each entry ties a window's key to its heading and its root object. A further window needs an
    // entry here too, with its own key.
    panel->emailWindowsList = {{Vantor::zt_EmailVerification::kCheckWindow, checkHeading, check},
                               {Vantor::zt_EmailVerification::kShowWindow, showHeading, show}};
    // Created after both windows, so the veil draws over whichever one is showing.
    GameObject* loading = Hidden(Stretch(Child(root, "Loading")));
    Fill(loading, Color(0, 0, 0, 0.5f));
    Place(Label(loading, "Text", "...")->gameObject(), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(100, 30));
    panel->loading = loading;
}

}  // namespace content::lobby
