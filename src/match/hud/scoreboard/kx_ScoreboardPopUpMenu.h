#pragma once
// The pop-up menu of a scoreboard row, shown at the pointer; options not
// allowed for the local player or for bots are not interactable.

#include <vector>

#include "match/hud/kx_ScoreboardPopUpMenuBase.h"

namespace Vantor {

class kx_ScoreboardPopUpMenu : public kx_ScoreboardPopUpMenuBase {
    KX_BEHAVIOUR(kx_ScoreboardPopUpMenu)
public:
    std::vector<MenuOptions> options;
    engine::Ref<engine::GameObject> content;

    void Show(bool isLocalPlayer, bool isBot) override;
    void Close() override;
    void OnOptionClicked(int index);
    // A new option with its own button under the content; answers its index.
    int AddButton(const std::string& title, bool allowedForLocal, bool allowedForBots);
    bool isShown() const;

    void Start() override;

private:
    void Prepare(std::size_t index);
    bool prepared_ = false;
};

}  // namespace Vantor
