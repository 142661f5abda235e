/*
 * Shows, hides and fills the free-for-all panel; kx_FreeForAll reaches it through Instance, and
 * each widget is tested before use, so a scene may leave them unassigned.
 */
#include "modes/deathmatch/kx_FreeForAllUI.h"

#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/types/SceneSingleton.h"
#include "platform/text/Format.h"

namespace Vantor::GameModes::FreeForAll {

namespace {
// The cache behind Instance; thread_local gives each thread its own.
thread_local engine::Ref<kx_FreeForAllUI> t_instance;
}

kx_FreeForAllUI* kx_FreeForAllUI::Instance() { return FindCachedInScene(t_instance); }

void kx_FreeForAllUI::ShowUp() {
    if (Content) Content->SetActive(true);
}

void kx_FreeForAllUI::Hide() {
    if (Content) Content->SetActive(false);
}

void kx_FreeForAllUI::SetScores(const VantorPlayer& bestPlayer) {
    if (ScoreText) ScoreText->SetText(engine::Format(kx_GameTexts::PlayerStart, bestPlayer.Name));
}

}  // namespace Vantor::GameModes::FreeForAll
