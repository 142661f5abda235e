/*
 * Packs a hit into a keyed table and rebuilds it from one, checking presence and type before
 * reading a value. Both methods must agree on keys and types, so a new field needs a change in
 * each.
 */
#include "player/health/DamageData.h"

#include "foundation/types/KitEnums.h"
#include "match/flow/kx_GameManager.h"

namespace Vantor {

engine::net::NetHashtable DamageData::GetAsHashtable() const {
    engine::net::NetHashtable table;
    table.Set("d", Damage);
    table.Set("gi", GunID);
    table.Set("vi", ActorViewID);
    table.Set("c", engine::net::NetValue::FromEnum(Cause, kDamageCauseNetTypeId));
    table.Set("f", From);
    // The test is on the squared length, so the cutoff is a length of 0.00001; a vector of length
    // 0.000001 squares to 1e-12 and is left out, and the reader keeps its default Direction.
    if (Direction.sqrMagnitude() >= 1e-10f) table.Set("dr", Direction);
    return table;
}

std::optional<DamageData> DamageData::FromHashtable(const engine::net::NetHashtable& table, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<DamageData> {
        if (error) *error = why;
        return std::nullopt;
    };
    DamageData data;
    const auto* d = table.Find("d");
    const auto* gi = table.Find("gi");
    const auto* vi = table.Find("vi");
    const auto* c = table.Find("c");
    if (!d || !d->Is<std::int32_t>()) return fail("\"d\" is missing or not an int");
    if (!gi || !gi->Is<std::int32_t>()) return fail("\"gi\" is missing or not an int");
    if (!vi || !vi->Is<std::int32_t>()) return fail("\"vi\" is missing or not an int");
    DamageCause cause = DamageCause::Player;
    // The order matters: the null test guards the call, and GetEnum must fill cause before its
    // number is checked against the known causes.
    if (!c || !c->GetEnum(kDamageCauseNetTypeId, cause) || !DamageCauseFromInt(static_cast<std::int32_t>(cause)))
        return fail("\"c\" is missing or not a damage cause");
    data.Damage = *d->Get<std::int32_t>();
    if (data.Damage < 0) return fail("\"d\" is negative");
    data.GunID = *gi->Get<std::int32_t>();
    data.ActorViewID = *vi->Get<std::int32_t>();
    data.Cause = cause;
    if (const auto* f = table.Find("f")) {
        if (!f->Is<std::string>()) return fail("\"f\" is not text");
        data.From = *f->Get<std::string>();
    }
    if (const auto* dr = table.Find("dr")) {
        if (!dr->Is<engine::Vector3>()) return fail("\"dr\" is not a vector");
        data.Direction = *dr->Get<engine::Vector3>();
    }
    // Resolved locally from the view id; without a game manager VantorActor stays null and the
    // read still succeeds.
    if (kx_GameManager* gm = kx_GameManager::Instance()) data.VantorActor = gm->GetVantorActor(data.ActorViewID);
    return data;
}

}  // namespace Vantor
