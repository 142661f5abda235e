/*
 * Keeps one player's card in step with that player's body. Initialize binds the card to a player,
 * looks up the manager's record and empties the bar when a remote player has no living record.
 * UpdateActor then reads the current health on each call and writes the bar, while the SetActor
 * methods force a full or empty bar and the knocked sign. Each widget is checked before use, so a
 * card with an unset widget still shows the rest.
 */
#include "modes/zombies/kx_ZWSTeamPlayerUI.h"

#include "foundation/config/kx_Vantor.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_Extensions.h"
#include "match/flow/kx_GameManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/health/kx_PlayerHealthManagerBase.h"
#include "player/kx_PlayerReferences.h"

namespace Vantor {

// An unbound function tests false, so RefreshPlayerPreview hides the picture until one is set on
// this thread.
thread_local std::function<bool(int)> kx_ZWSTeamPlayerUI::HasOperator;

float kx_ZWSTeamPlayerUI::Fill(int health, int maxHealth) {
    // A health of 50 out of 200 gives 0.25; without the casts below, the integer division would
    // give 0.
    if (maxHealth <= 0) return 0;
    return static_cast<float>(health) / static_cast<float>(maxHealth);
}

float kx_ZWSTeamPlayerUI::fill() const {
    const engine::ui::Image* bar = healthBar.get();
    return bar ? bar->fillAmount() : 0;
}

void kx_ZWSTeamPlayerUI::Initialize(const engine::net::PlayerPtr& player) {
    cachedPlayer = player;
    const kx_GameManager* manager = kx_GameManager::Instance();
    vantorActor = manager && player ? manager->GetVantorPlayer(player->nickName()) : nullptr;
    if (engine::ui::Text* name = playerNameText.get()) name->SetText(kx_Extensions::NickNameAndRole(player));
    RefreshPlayerPreview();
    // The local player has no record of the game manager: its card follows the local body.
    const bool local = player && player->isLocal();
    if (!local && (!vantorActor || !vantorActor->isAlive)) SetActorDeath();
}

void kx_ZWSTeamPlayerUI::RefreshPlayerPreview() {
    if (!cachedPlayer) return;
    engine::ui::Image* image = playerPreviewImage.get();
    if (!image) return;
    // The picture needs the property to exist, to hold a 32-bit integer and to be accepted by
    // HasOperator; failing any of these disables the image.
    const engine::net::NetValue* id = cachedPlayer->customProperties().Find("playerID");
    const std::int32_t* index = id ? id->Get<std::int32_t>() : nullptr;
    const bool known = index && HasOperator && HasOperator(*index);
    image->SetEnabled(known);
}

void kx_ZWSTeamPlayerUI::Refresh(bool forceAlive) {
    if (cachedPlayer && forceAlive) SetActorAlive();
}

void kx_ZWSTeamPlayerUI::SetActorDeath() {
    if (engine::ui::Image* bar = healthBar.get()) bar->SetFillAmount(0);
    if (engine::GameObject* knocked = knockedUI.get()) knocked->SetActive(false);
}

void kx_ZWSTeamPlayerUI::SetActorAlive() {
    if (engine::ui::Image* bar = healthBar.get()) bar->SetFillAmount(1);
    if (engine::GameObject* knocked = knockedUI.get()) knocked->SetActive(false);
}

void kx_ZWSTeamPlayerUI::SetActorKnocked() {
    if (engine::GameObject* knocked = knockedUI.get()) knocked->SetActive(true);
}

void kx_ZWSTeamPlayerUI::UpdateActor() {
    kx_PlayerReferences* references = nullptr;
    if (cachedPlayer && cachedPlayer->isLocal()) {
        references = kx_Vantor::LocalPlayerReferences();
    } else {
        // A player whose body came after the card was made has its record now.
        if (!vantorActor && cachedPlayer)
            if (const kx_GameManager* manager = kx_GameManager::Instance())
                vantorActor = manager->GetVantorPlayer(cachedPlayer->nickName());
        const VantorPlayer* record = vantorActor.get();
        // Leaves the bar as it is, so a dead player's bar stays at the 0 that SetActorDeath wrote.
        if (!record || !record->isAlive || !record->Actor) return;
        // The search through the body's children is repeated only while the kept reference is
        // empty.
        if (!actorReferences) actorReferences = record->Actor->GetComponentInChildren<kx_PlayerReferences>(true);
        references = actorReferences.get();
    }
    kx_PlayerHealthManagerBase* health = references ? references->playerHealthManager.get() : nullptr;
    engine::ui::Image* bar = healthBar.get();
    if (!health || !bar) return;
    bar->SetFillAmount(Fill(health->GetHealth(), health->GetMaxHealth()));
}

}  // namespace Vantor
