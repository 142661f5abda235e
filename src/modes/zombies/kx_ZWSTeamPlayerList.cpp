/*
 * Keeps the player cards in step with the room. UpdateList walks the room's players, refreshes the
 * cards that exist and makes the missing ones; it runs at Start and again when a player's team
 * changes. Leaving players go through RemovePlayer, and OnUpdate lets the cards follow their
 * players. The local player's card is not in allPlayers, so updates and deaths handle it
 * separately.
 */
#include "modes/zombies/kx_ZWSTeamPlayerList.h"

#include "foundation/net/kx_RoomCallbacks.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "modes/zombies/kx_ZWSTeamPlayerUI.h"
#include "platform/core/Engine.h"
#include "platform/core/Templates.h"

namespace Vantor {

void kx_ZWSTeamPlayerList::Awake() {
    kx_TeamPlayerListBase::Awake();
    if (kx_ZWSTeamPlayerUI* local = localPlayerUI.get()) {
        local->gameObject()->SetActive(true);
        // If the local player is not known yet, UpdateList initializes the card later.
        if (const auto player = kx_RoomNetwork::LocalPlayer()) local->Initialize(player);
    }
}

void kx_ZWSTeamPlayerList::OnEnable() {
    kx_TeamPlayerListBase::OnEnable();
    engine::Ref<kx_ZWSTeamPlayerList> self(this);
    propertiesId_ = kx_RoomCallbacks::PlayerPropertiesUpdate.Add(
        this, [self](const engine::net::PlayerPtr& player, const engine::net::NetHashtable& changes) {
            if (!self) return;
            // Other property changes pass by without a walk through the whole list.
            if (changes.Contains("Team")) self->UpdateList(false);
            if (player && player->isLocal() && changes.Contains("playerID"))
                if (kx_ZWSTeamPlayerUI* local = self->localPlayerUI.get()) local->RefreshPlayerPreview();
        });
    leftId_ = kx_RoomCallbacks::PlayerLeftRoom.Add(this, [self](const engine::net::PlayerPtr& player) {
        if (self && player) self->RemovePlayer(player->actorNumber());
    });
}

void kx_ZWSTeamPlayerList::OnDisable() {
    // Uses the ids stored by OnEnable, so each enabling is matched by one removal.
    kx_RoomCallbacks::PlayerPropertiesUpdate.Remove(propertiesId_);
    kx_RoomCallbacks::PlayerLeftRoom.Remove(leftId_);
    kx_TeamPlayerListBase::OnDisable();
}

void kx_ZWSTeamPlayerList::Start() { UpdateList(false); }

void kx_ZWSTeamPlayerList::UpdateList(bool setAlive) {
    for (const auto& player : kx_RoomNetwork::PlayerList()) {
        if (!player) continue;
        if (player->isLocal()) {
            if (kx_ZWSTeamPlayerUI* local = localPlayerUI.get()) {
                if (!local->cachedPlayer) local->Initialize(player);
                local->Refresh(setAlive);
            }
            continue;
        }
        auto it = allPlayers.find(player->actorNumber());
        // An entry whose card was destroyed counts as missing, and the new card replaces it below.
        if (it != allPlayers.end() && it->second) {
            it->second->Refresh(setAlive);
            continue;
        }
        engine::GameObject* object = engine::Templates::Instantiate(playerUITemplate, playerListPanel.get(), false);
        kx_ZWSTeamPlayerUI* card = object ? object->GetComponent<kx_ZWSTeamPlayerUI>() : nullptr;
        if (!card) {
            engine::Debug::LogError("The player card template '" + playerUITemplate + "' gives no card");
            // An object without the card component is of no use in the panel, so it is removed
            // again. The loop ends here because the same template would serve the remaining
            // players too.
            if (object) engine::Destroy(object);
            return;
        }
        object->SetActive(true);
        card->Initialize(player);
        card->Refresh(setAlive);
        allPlayers[player->actorNumber()] = card;
    }
}

void kx_ZWSTeamPlayerList::OnPlayerDeath(const engine::net::PlayerPtr& player) {
    if (!player) return;
    if (player->isLocal()) {
        if (kx_ZWSTeamPlayerUI* local = localPlayerUI.get()) local->SetActorDeath();
        return;
    }
    auto it = allPlayers.find(player->actorNumber());
    // A player without a card yet is passed over.
    if (it != allPlayers.end() && it->second) it->second->SetActorDeath();
}

void kx_ZWSTeamPlayerList::RemovePlayer(int actorNumber) {
    auto it = allPlayers.find(actorNumber);
    if (it == allPlayers.end()) return;
    // Destroys the card's whole object; the entry goes even if the card is already gone.
    if (kx_ZWSTeamPlayerUI* card = it->second.get()) engine::Destroy(card->gameObject());
    allPlayers.erase(it);
}

void kx_ZWSTeamPlayerList::OnUpdate() {
    // A dead reference is skipped here and stays in the map until its player leaves or UpdateList
    // replaces it.
    for (const auto& [actor, card] : allPlayers)
        if (kx_ZWSTeamPlayerUI* c = card.get()) c->UpdateActor();
    if (kx_ZWSTeamPlayerUI* local = localPlayerUI.get()) local->UpdateActor();
}

}  // namespace Vantor
