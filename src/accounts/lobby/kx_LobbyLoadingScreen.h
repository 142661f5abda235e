#pragma once
// The lobby's loading screen: a full-screen panel with one line of text, shown while the lobby connects,
// verifies the session and joins, and hidden after a delay (faded or at once).

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace Vantor::Runtime::UI {

class kx_LobbyLoadingScreenBase : public engine::Behaviour {
public:
    // The loading screen of the loaded scenes (searched once and cached), or null.
    static kx_LobbyLoadingScreenBase* Instance();
    virtual kx_LobbyLoadingScreenBase& SetActive(bool active) = 0;
    virtual kx_LobbyLoadingScreenBase& SetText(const std::string& text) = 0;
    virtual kx_LobbyLoadingScreenBase& HideIn(float delay, bool faded) = 0;
};

class kx_LobbyLoadingScreen : public kx_LobbyLoadingScreenBase {
public:
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::ui::Text> loadingText;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    kx_LobbyLoadingScreen& SetActive(bool active) override;
    kx_LobbyLoadingScreen& SetText(const std::string& text) override;
    // Stops an earlier hide; after `delay` s hides at once, or (faded) over 0.5 s.
    kx_LobbyLoadingScreen& HideIn(float delay, bool faded) override;

    bool IsShown() const;
    const std::string& Text() const { return text_; }

private:
    static engine::Routine Hide(engine::Ref<kx_LobbyLoadingScreen> self, float delay, bool faded);
    std::string text_;
};

}  // namespace Vantor::Runtime::UI
