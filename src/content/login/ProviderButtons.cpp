// The outside identities of the sign-in form: Google and Discord through the browser (their
// buttons raise the sign-in request the browser components listen to), and the SDK sign-ins of
// Google, Play Games, Facebook and Apple, whose buttons hide where the device lacks the SDK.
#include "content/login/RegisterWindows.h"

#include "accounts/auth/kx_AuthButton.h"
#include "accounts/auth/kx_DiscordAuth.h"
#include "accounts/auth/kx_GoogleAccountOauth.h"
#include "accounts/auth/zt_AppleAuth.h"
#include "accounts/auth/zt_FacebookAuth.h"
#include "accounts/auth/zt_GoogleAuth.h"
#include "accounts/auth/zt_GooglePlayGamesAuth.h"
#include "content/login/LoginWindowCalls.h"
#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace content::login {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;

namespace {

// Returns the button's object instead of the Button itself, because the SDK components store that
// object in their button field. Offsets run from -250 to 250 in steps of 100, so buttons 96 wide
// leave a gap of 4 between neighbours.
GameObject* ProviderButton(GameObject* row, const std::string& name, const std::string& text, float x,
                           std::function<void()> action) {
    engine::ui::Button* button = widgets::MakeButton(row, name, text, std::move(action));
    widgets::Place(button->gameObject(), Vector2(0.5f, 0.5f), Vector2(x, 0), Vector2(96, 34));
    return button->gameObject();
}

}  // namespace

// Makes a new row on each call and does not look for an earlier one, so it is meant to run once
// per sign-in window.
void BuildProviderButtons(GameObject* signInWindow, GameObject* controllerObject) {
    GameObject* row = widgets::Place(widgets::Child(signInWindow, "Providers", widgets::Rect::UI), Vector2(0.5f, 0.5f),
                                     Vector2(0, -160), Vector2(520, 40));
    controllerObject->AddComponent<Vantor::kx_GoogleAccountOauth>();
    controllerObject->AddComponent<Vantor::kx_DiscordAuth>();
    // The tuple's name serves as both object name and caption. The enum value is what tells the
    // two requests apart.
    for (auto [name, type, x] : {std::tuple{"Google", Vantor::AuthenticationType::Google, -250.0f},
                                 std::tuple{"Discord", Vantor::AuthenticationType::Discord, -150.0f}}) {
        // Both kx_AuthButton components sit on the row itself, so a lookup by type could not tell
        // them apart. Each press therefore keeps the pointer from its own loop pass.
        auto* button = row->AddComponent<Vantor::kx_AuthButton>();
        button->authenticationType = type;
        ProviderButton(row, name, name, x, CallOn(button, &Vantor::kx_AuthButton::Auth));
    }
    auto* google = controllerObject->AddComponent<Vantor::zt_GoogleAuth>();
    // The component has to exist before its button, since the action is bound to it. The finished
    // button then goes back into the component's field. The three sign-ins below follow the same
    // order.
    google->button = ProviderButton(row, "Google SDK", "GOOGLE", -50, CallOn(google, &Vantor::zt_GoogleAuth::SignInWithGoogle));
    auto* games = controllerObject->AddComponent<Vantor::zt_GooglePlayGamesAuth>();
    games->button = ProviderButton(row, "Play Games", "PLAY GAMES", 50,
                                   CallOn(games, &Vantor::zt_GooglePlayGamesAuth::LoginInWithPlayGames));
    auto* facebook = controllerObject->AddComponent<Vantor::zt_FacebookAuth>();
    facebook->button = ProviderButton(row, "Facebook", "FACEBOOK", 150,
                                      CallOn(facebook, &Vantor::zt_FacebookAuth::LoginWithFaceBook));
    auto* apple = controllerObject->AddComponent<Vantor::zt_AppleAuth>();
    apple->button = ProviderButton(row, "Apple", "APPLE", 250, CallOn(apple, &Vantor::zt_AppleAuth::LoginWithApple));
    controllerObject->AddComponent<Vantor::zt_MirrorWorldAuth>();
}

}  // namespace content::login
