/*
 * Fills a mode card from the mode's settings and its entry in the matchmaking configuration, then
 * passes pointer events on: a hover previews the description in the window, a click hands the mode
 * to the matchmaking controller. Init has to come before them, since they use the copies it keeps.
 * The window and the controller are looked up at each event, and without them that part of the
 * event is skipped.
 */
#include "accounts/lobby/matchmaking/kx_ModeCardOptionUI.h"

#include <algorithm>

#include "accounts/lobby/matchmaking/kx_MatchmakingPro.h"
#include "accounts/lobby/matchmaking/kx_MatchmakingProUI.h"
#include "platform/core/Log.h"
#include "platform/text/TextCase.h"
#include "platform/ui/BuiltinSprites.h"

namespace Vantor::Addon::MatchMakingPro {

namespace {
// The sprite of that name when the engine has one (an unknown name shows nothing).
void ShowSprite(const engine::Ref<engine::ui::Image>& image, const std::string& name) {
    engine::ui::Image* target = image.get();
    const auto& names = engine::ui::BuiltinSprites::Names();
    if (!target || std::find(names.begin(), names.end(), name) == names.end()) return;
    target->SetSprite(engine::ui::BuiltinSprites::Get(name));
}
}  // namespace

void kx_ModeCardOptionUI::Awake() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void kx_ModeCardOptionUI::Init(const GameModeSettings& mode) {
    // Kept as a copy, so that a later click doesn't depend on the list the reference came from.
    cacheGameMode = mode;
    if (engine::ui::Text* name = modeNameText.get()) name->SetText(engine::ToUpper(mode.ModeName));
    const kx_MatchmakingProSettings* settings = kx_MatchmakingProSettings::Instance();
    const GameModeExtraInfo* info = settings ? settings->Find(mode.gameMode) : nullptr;
    if (!info) {
        engine::Debug::LogWarning("The game mode " + mode.ModeName +
                                  " doesn't have the extra information to use in Matchmaking Pro.");
        // The card keeps its name and can still be clicked; the reset drops the entry of an
        // earlier Init, so a hover previews nothing.
        extraInfo.reset();
        return;
    }
    extraInfo = *info;
    ShowSprite(backgroundImg, info->BackgroundImage);
    const std::size_t sprite = info->IsSoloMode ? 0 : 1;
    // With a single sprite listed, a team mode asks for index 1, fails this test and leaves the
    // image as it was.
    if (sprite < teamModeSprites.size()) ShowSprite(teamModeImg, teamModeSprites[sprite]);
}

void kx_ModeCardOptionUI::OnHover() {
    if (kx_MatchmakingProUI* ui = kx_MatchmakingProUI::Instance(); ui && extraInfo) ui->PreviewMode(&*extraInfo);
    if (engine::AudioSource* source = audioSource.get(); source && onHoverSound) source->PlayOneShot(onHoverSound);
}

void kx_ModeCardOptionUI::OnClick() {
    if (kx_MatchmakingPro* pro = kx_MatchmakingPro::Instance()) pro->FindMatchForGameMode(cacheGameMode);
}

void kx_ModeCardOptionUI::OnClickRandom() {
    if (kx_MatchmakingPro* pro = kx_MatchmakingPro::Instance()) pro->PlayRandomMode();
}

}  // namespace Vantor::Addon::MatchMakingPro
