/*
 * Forwards clicks and pointer moves on a spawn icon to the spawn selection and shows the answer as
 * the icon's highlight.
 */
#include "match/spawn/selection/kx_SelectablePoint.h"

#include "match/spawn/selection/kx_SpawnSelection.h"

namespace Vantor::Addons::SpawmSelection {

void kx_SelectablePointUI::OnClick() {
    kx_SpawnSelection* selection = kx_SpawnSelection::I();
    if (!selection) return;
    const int result = selection->OnPointSelected(this);
    // 1 is a new pick and 2 a pick taken back. 0 changes nothing and plays no click, as when the
    // click already started the spawn.
    if (result == 1) SetSelected(true);
    else if (result == 2) SetSelected(false);
    if (result == 1 || result == 2) selection->PlayBankClip("m-click");
}

void kx_SelectablePointUI::OnMouseState(bool over) {
    if (kx_SpawnSelection* selection = kx_SpawnSelection::I()) selection->PlayBankClip(over ? "m-in" : "m-out");
}

void kx_SelectablePointUI::SetSelected(bool selected) {
    if (selectedUI) selectedUI->SetActive(selected);
}

}  // namespace Vantor::Addons::SpawmSelection
