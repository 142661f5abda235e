/*
 * Turns each event into one action on a HUD panel that is looked up only when the event fires.
 * BindWeaponHud fills the thread's event lists once, and ToPanel finds the panel through its base
 * class, so the handlers depend on no concrete panel. When a panel is absent its events are
 * dropped, not queued, while the other panels still get theirs.
 */
#include "match/hud/WeaponHudBinding.h"

#include "foundation/events/kx_HudEvents.h"
#include "match/hud/kx_CrosshairBase.h"
#include "match/hud/kx_EquippedWeaponUIBase.h"
#include "match/hud/kx_PickUpUIBase.h"
#include "match/hud/kx_WeaponLoadoutUIBase.h"
#include "weapons/kx_WeaponHudEvents.h"

namespace Vantor {

namespace {

// Panel cannot be deduced from the lambda, so each caller names it. The call runs before ToPanel
// returns, so the handlers may capture their arguments by reference.
template <class Panel, class Call>
void ToPanel(Call&& call) {
    if (Panel* panel = Panel::Instance()) call(*panel);
}

}  // namespace

void BindWeaponHud() {
    // The events live per thread, as the clients do; one binding a thread serves every
    // scene on it, since each call looks the panel up in the running client.
    thread_local bool bound = false;
    // Only the first call on a thread gets past this line, however many panels ask for the
    // binding; the handlers are thus added once.
    if (bound) return;
    bound = true;
    using E = kx_WeaponHudEvents;
    using Crosshair = kx_CrosshairBase;
    E::onCrosshairShow.Add(nullptr, [](bool show) { ToPanel<Crosshair>([&](Crosshair& c) { c.Show(show); }); });
    E::onCrosshairBlock.Add(nullptr, [](bool block) { ToPanel<Crosshair>([&](Crosshair& c) { c.Block = block; }); });
    E::onCrosshairAim.Add(nullptr, [](bool aim) { ToPanel<Crosshair>([&](Crosshair& c) { c.OnAim(aim); }); });
    E::onCrosshairFire.Add(nullptr, [] { ToPanel<Crosshair>([](Crosshair& c) { c.OnFire(); }); });
    E::onCrosshairWeapon.Add(nullptr, [](kx_Gun* gun) {
        ToPanel<Crosshair>([&](Crosshair& c) { c.SetupCrosshairForWeapon(gun); });
    });
    // This event comes from kx_HudEvents, not from the weapons' own set, but its target is the
    // crosshair too.
    kx_HudEvents::onCrosshairAllowFade.Add(nullptr, [](bool allow) {
        ToPanel<Crosshair>([&](Crosshair& c) { c.AllowFade(allow); });
    });

    using Equipped = kx_EquippedWeaponUIBase;
    E::onAmmoChanged.Add(nullptr, [](kx_Gun* gun) { ToPanel<Equipped>([&](Equipped& p) { p.SetAmmoOf(gun); }); });
    E::onFireTypeChanged.Add(nullptr, [](kx_GunBase::FireType type) {
        ToPanel<Equipped>([&](Equipped& p) { p.SetFireType(type); });
    });

    using Loadout = kx_WeaponLoadoutUIBase;
    E::onLoadoutSet.Add(nullptr, [](const std::vector<engine::Ref<kx_Gun>>& guns) {
        ToPanel<Loadout>([&](Loadout& bar) { bar.SetLoadout(guns); });
    });
    // The slot goes on unchecked here and in onLoadoutSlotReplaced; its range is a matter between
    // the sender and the bar.
    E::onLoadoutSlotEquipped.Add(nullptr, [](int slot) {
        ToPanel<Loadout>([&](Loadout& bar) { bar.SetEquippedSlot(slot); });
    });
    E::onLoadoutSlotReplaced.Add(nullptr, [](int slot, kx_Gun* gun) {
        ToPanel<Loadout>([&](Loadout& bar) { bar.ReplaceSlot(slot, gun); });
    });
    E::onLoadoutCleared.Add(nullptr, [] {
        ToPanel<Loadout>([](Loadout& bar) { bar.ClearSlots(Loadout::LoadoutFlags::None); });
    });

    using Prompt = kx_PickUpUIBase;
    E::onPickUpOver.Add(nullptr, [](kx_GunPickUpBase* pickup) {
        ToPanel<Prompt>([&](Prompt& p) { p.OnOverWeapon(pickup); });
    });
    E::onPickUpHide.Add(nullptr, [] { ToPanel<Prompt>([](Prompt& p) { p.Hide(); }); });
}

}  // namespace Vantor
