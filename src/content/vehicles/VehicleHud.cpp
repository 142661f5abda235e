/*
 * Adds the vehicle stats panel and the exit button to the match HUD and hands both to a
 * kx_VehicleUI. That component sits on a full-size root that stays active, while the panel and the
 * button start hidden.
 */
#include "content/vehicles/VehicleHud.h"

#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Text.h"
#include "vehicles/seats/kx_VehicleUI.h"

using engine::Color;
using engine::GameObject;
using engine::Ref;
using namespace content::widgets;

namespace content::vehicles {

void AddVehicleHud(GameObject* hud) {
    GameObject* root = Stretch(Child(hud, "Vehicle HUD", Rect::UI));
    auto* ui = root->AddComponent<Vantor::Runtime::Vehicles::kx_VehicleUI>();
    // Hangs from the top left corner and covers 200 to 240 below it; the exit button starts at
    // 250, leaving a gap of 10.
    GameObject* stats = Place(Child(root, "Vehicle Stats", Rect::UI), {0, 1}, {30, -200}, {200, 40});
    Shape(stats, engine::ui::BuiltinSprites::kRoundedRect, Color(0.05f, 0.06f, 0.09f, 0.75f));
    Label(stats, "Title", Rect::UI, "VEHICLE")->fontSize = 12;
    ui->vehicleHealth = Label(stats, "Health", Rect::UI, "0");
    Place(ui->vehicleHealth->gameObject(), {0.5f, 0.5f}, {40, 0}, {100, 30});
    ui->vehicleStatsUI = stats;
    stats->SetActive(false);
    GameObject* exitArea = TakesClicks(Place(Child(root, "Vehicle Exit", Rect::UI), {0, 1}, {30, -250}, {120, 44}), 30);
    // The click handler holds a reference and tests it on each click, so an empty one does
    // nothing.
    Ref<Vantor::Runtime::Vehicles::kx_VehicleUI> self(ui);
    Stretch(MakeButton(exitArea, "Exit Button", "EXIT", [self] {
                if (self) self->OnExitVehicleClick();
            })->gameObject());
    ui->exitButton = exitArea;
    exitArea->SetActive(false);
}

}  // namespace content::vehicles
