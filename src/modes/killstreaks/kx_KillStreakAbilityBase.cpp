/*
 * Starts an ability executer with its user and working time. Both SendData overloads set
 * playerActor and AbilityInfo before they call the virtual Initialitate, so an override can
 * already read them. IsLocalUser and UserTeam answer from playerActor and give false and
 * Team::None while it is null.
 */
#include "modes/killstreaks/kx_KillStreakAbilityBase.h"

#include "foundation/net/kx_Extensions.h"
#include "modes/killstreaks/kx_KillStreakData.h"
#include "platform/net/NetworkService.h"

namespace Vantor::Addon::KillStreak {

void kx_KillStreakAbilityBase::Initialitate(float duration, const engine::net::PlayerPtr& actor) {
    aliveTime = duration;
    playerActor = actor;
}

void kx_KillStreakAbilityBase::SendData(const engine::net::NetHashtable& data) {
    Data = data;
    const auto id = static_cast<AbilityType>(data.ValueOr<std::int32_t>("abilityID", 0));
    const engine::net::NetValue* actor = data.Find("actor");
    playerActor = actor ? engine::net::Network().ResolvePlayer(*actor) : nullptr;
    kx_KillStreakData* asset = kx_KillStreakData::Instance();
    const kx_KillstreakAbilityInfo* entry = asset ? asset->GetAbility(id) : nullptr;
    // The entry is copied, so later changes to the shared entry's unlock flags don't reach this
    // executer.
    AbilityInfo = entry ? std::optional<kx_KillstreakAbilityInfo>(*entry) : std::nullopt;
    // An ability without an entry still starts, with the WorkingTime of a default-built entry.
    Initialitate(AbilityInfo ? AbilityInfo->WorkingTime : kx_KillstreakAbilityInfo{}.WorkingTime, playerActor);
}

void kx_KillStreakAbilityBase::SendData(const engine::net::PlayerPtr& actor, const kx_KillstreakAbilityInfo& info) {
    playerActor = actor;
    AbilityInfo = info;
    Initialitate(info.WorkingTime, actor);
}

bool kx_KillStreakAbilityBase::IsLocalUser() const {
    const engine::net::PlayerPtr local = engine::net::Network().LocalPlayer();
    return playerActor && local && playerActor->actorNumber() == local->actorNumber();
}

Team kx_KillStreakAbilityBase::UserTeam() const {
    return playerActor ? kx_Extensions::GetPlayerTeam(playerActor) : Team::None;
}

}  // namespace Vantor::Addon::KillStreak
