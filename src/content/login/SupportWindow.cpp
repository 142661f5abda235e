// The support window: a tab on the right edge that slides the panel in; the panel holds the
// ticket form, the reply of the player's ticket and a cover while nobody is signed in.
#include "content/login/SupportWindow.h"

#include "accounts/auth/kx_Signwell.h"
#include "accounts/auth/kx_UserSupport.h"
#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content::login {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using Vantor::Signwell::kx_UserSupport;
using widgets::Child;
using widgets::Label;
using widgets::Place;
using widgets::Rect;
using widgets::Stretch;

namespace {
// Used for everything positioned through Place here, so positions count from the middle of the
// parent. In the window, 181 wide, the left edge lies at about x -90.
const Vector2 kCentre(0.5f, 0.5f);

// Builds an input field from two objects: the field with its faint background and a stretched
// "Text" label inside it. The input shows nothing typed until that label's Text component is
// handed to it.
engine::ui::InputField* Field(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size) {
    GameObject* field = Place(Child(parent, name, Rect::UI), kCentre, pos, size);
    widgets::Fill(field, Color(1, 1, 1, 0.12f));
    auto* input = field->AddComponent<engine::ui::InputField>();
    input->SetTextComponent(Stretch(Label(field, "Text", Rect::UI)->gameObject())->GetComponent<engine::ui::Text>());
    return input;
}

engine::ui::Button* Press(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos,
                          std::function<void()> action, Vector2 size = Vector2(120, 34)) {
    engine::ui::Button* button = widgets::MakeButton(parent, name, text, std::move(action));
    Place(button->gameObject(), kCentre, pos, size);
    return button;
}

// Wraps a component method as a button action. The action holds a Ref instead of the bare pointer
// and tests it at each press, so a button that outlives the component does nothing.
std::function<void()> Call(kx_UserSupport* support, void (kx_UserSupport::*method)()) {
    Ref<kx_UserSupport> self(support);
    return [self, method] {
        if (kx_UserSupport* live = self.get()) (live->*method)();
    };
}
}  // namespace

void BuildSupportWindow(GameObject* canvas, Vantor::kx_Signwell* controller) {
    // Anchored at the right edge: x 0 shows the panel, WindowSize pushes it off but for its tab.
    GameObject* window = Child(canvas, "Support Window", Rect::UI);
    auto* rect = engine::ui::RectTransform::Of(window);
    rect->SetAnchors(Vector2(1, 0.5f), Vector2(1, 0.5f));
    rect->SetPivot(Vector2(1, 0.5f));
    rect->SetSizeDelta(Vector2(181, 400));
    widgets::Fill(window, Color(0.06f, 0.07f, 0.09f, 0.96f));
    GameObject* holder = Child(window, "Support", Rect::UI);
    // The holder sleeps while the component is added and its parts are assigned below. If it were
    // active now, the component would wake with its inputs, texts and windows still unset.
    holder->SetActive(false);
    auto* support = holder->AddComponent<kx_UserSupport>();
    support->Signwell = controller;
    support->WindowTransform = rect;

    // The tab is 40 wide and centred at x -70, so it covers -90 to -50, the left edge of the
    // panel. This is the strip that must stay on screen when the panel is pushed out.
    Press(window, "Tab", "HELP", Vector2(-70, 170), Call(support, &kx_UserSupport::Show), Vector2(40, 40));
    support->TitleInput = Field(window, "Title", Vector2(20, 120), Vector2(130, 32));
    support->ContentInput = Field(window, "Content", Vector2(20, 50), Vector2(130, 90));
    // Both fields share one check: the listener ignores the text it is given and lets CheckTexts
    // judge the form as a whole.
    for (engine::ui::InputField* input : {support->TitleInput.get(), support->ContentInput.get()}) {
        Ref<kx_UserSupport> self(support);
        input->onValueChanged.AddListener([self](const std::string&) {
            if (self) self->CheckTexts();
        });
    }
    support->SummitButton = Press(window, "Send", "SEND", Vector2(20, -20), Call(support, &kx_UserSupport::Send));

    GameObject* reply = Place(Child(window, "Reply Window", Rect::UI), kCentre, Vector2(20, -110), Vector2(140, 140));
    widgets::Fill(reply, Color(0.1f, 0.12f, 0.15f, 1));
    support->ReplyWindow = reply;
    support->MessageText = Label(reply, "Message", Rect::UI);
    Place(support->MessageText->gameObject(), kCentre, Vector2(0, 40), Vector2(130, 50));
    support->ReplyText = Label(reply, "Reply", Rect::UI);
    Place(support->ReplyText->gameObject(), kCentre, Vector2(0, -10), Vector2(130, 50));
    support->CloseButton = Press(reply, "Close", "CLOSE", Vector2(0, -50), Call(support, &kx_UserSupport::CloseTicket));

    // Both covers are stretched over the whole window, tab included, and are added after the form
    // and the reply. The component gets each as a separate object, so it can switch them
    // independently.
    GameObject* loading = Stretch(Child(window, "Loading", Rect::UI));
    widgets::Fill(loading, Color(0, 0, 0, 0.4f));
    support->Loading = loading;
    GameObject* block = Stretch(Child(window, "Login Block", Rect::UI));
    widgets::Fill(block, Color(0, 0, 0, 0.7f));
    Place(Label(block, "Text", Rect::UI, "Sign in to write to support.")->gameObject(), kCentre, Vector2(20, 0),
          Vector2(130, 60));
    support->LoginBlock = block;
    // Its start state once every part is set, then closed.
    holder->SetActive(true);
    // The pivot is on the right edge, so a positive x moves the panel out to the right. With a
    // width of 181 and a tab of 40, an offset of 141 leaves just the tab visible; changing the
    // width means checking WindowSize too.
    rect->SetAnchoredPosition(Vector2(support->WindowSize, 0));

    Ref<kx_UserSupport> self(support);
    controller->OnLogin.Add(support, [self] {
        if (self) self->OnLogin();
    });
    controller->OnLogOut.Add(support, [self] {
        if (self) self->OnLogOut();
    });
}

}  // namespace content::login
