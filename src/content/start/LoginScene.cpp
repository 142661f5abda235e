// The sign-in scene "Login": the controller, the sign-in canvas with its loading window and, as
// its last child, the banned screen of the ban system. The sign-in form itself comes later.
#include "accounts/auth/kx_BanSystem.h"
#include "accounts/auth/kx_Signwell.h"
#include "accounts/auth/kx_SignwellLoadingWindow.h"
#include "content/start/StartScenes.h"
#include "content/ui/Widgets.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace content::start {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using widgets::Child;
using widgets::Label;
using widgets::Place;
using widgets::Rect;
using widgets::Stretch;

namespace {

// The component sits on the holder and the panel below it starts hidden, so showing or hiding the
// panel leaves the component's own object active. The dark fill is 60% opaque, so the canvas
// behind stays visible while loading. The label is stretched over the panel so that its centred
// text lands in the middle of the screen.
void BuildLoadingWindow(GameObject* canvas) {
    GameObject* holder = Stretch(Child(canvas, "Loading Window", Rect::UI));
    auto* loading = holder->AddComponent<Vantor::kx_SignwellLoadingWindow>();
    GameObject* panel = widgets::Hidden(Stretch(Child(holder, "Panel", Rect::UI)));
    widgets::Fill(panel, Color(0, 0, 0, 0.6f));
    loading->panel = panel;
    loading->text = Label(panel, "Text", Rect::UI);
    Stretch(loading->text->gameObject());
    loading->text->alignment = engine::ui::TextAnchor::MiddleCenter;
}

// Builds the screen hidden and hands its root and two texts to the ban system, which needs them to
// fill in the reason and author and to show the screen. Offsets are from the centre, from the
// title at 120 down to the quit button at -90.
void BuildBannedScreen(GameObject* canvas, Vantor::kx_BanSystem* bans) {
    // Full screen and opaque: nothing of the sign-in windows shows or takes a tap through it.
    GameObject* screen = widgets::Hidden(Stretch(Child(canvas, "Banned UI", Rect::UI)));
    widgets::Fill(screen, Color(0.08f, 0.02f, 0.02f, 1));
    Place(Label(screen, "Title", Rect::UI, "ACCOUNT BANNED")->gameObject(), Vector2(0.5f, 0.5f), Vector2(0, 120),
          Vector2(600, 50));
    bans->BannedText = Label(screen, "Reason", Rect::UI);
    Place(bans->BannedText->gameObject(), Vector2(0.5f, 0.5f), Vector2(0, 40), Vector2(700, 40));
    bans->authorText = Label(screen, "Author", Rect::UI);
    Place(bans->authorText->gameObject(), Vector2(0.5f, 0.5f), Vector2(0, -10), Vector2(700, 40));
    for (engine::ui::Text* text : {bans->BannedText.get(), bans->authorText.get()}) {
        // Rich text lets style tags in the strings be drawn as formatting instead of as plain
        // characters.
        text->supportRichText = true;
        text->alignment = engine::ui::TextAnchor::MiddleCenter;
    }
    engine::ui::Button* quit = widgets::MakeButton(screen, "Quit", "QUIT", [] { engine::Application::Quit(); });
    Place(quit->gameObject(), Vector2(0.5f, 0.5f), Vector2(0, -90), Vector2(200, 50));
    bans->BannedUI = screen;
}

}  // namespace

// The loading window is built before the banned screen, because later children of a canvas are
// drawn over earlier ones. The ban system has to exist before its screen, which stores references
// in it.
void BuildLogin(engine::SceneBuildContext&) {
    GameObject::Create("Signwell")->AddComponent<Vantor::kx_Signwell>();
    GameObject* canvas = GameObject::Create("Sign-in Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    BuildLoadingWindow(canvas);
    auto* bans = GameObject::Create("Ban System")->AddComponent<Vantor::kx_BanSystem>();
    BuildBannedScreen(canvas, bans);
    engine::Debug::Log("Login scene: the sign-in form is not available yet");
}

}  // namespace content::start
