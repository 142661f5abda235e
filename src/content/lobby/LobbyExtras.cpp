/*
 * Adds two decorations to a lobby that is already built: a map carousel near the home window's top
 * right corner and a full-size picture behind the loading text. The picture hangs on an object
 * found by its path under the canvas, so this has to run after that object exists.
 */
#include "content/lobby/LobbyExtras.h"

#include "accounts/lobby/zt_AutoGameModeChanger.h"
#include "accounts/lobby/zt_DynamicLoading.h"
#include "content/ui/Widgets.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace content::widgets;

namespace content::lobby {

void AddLobbyExtras(GameObject* canvas, GameObject* home) {
    GameObject* carousel = Place(Child(home, "Map Carousel"), Vector2(1, 1), Vector2(-150, -110), Vector2(240, 170));
    auto* changer = carousel->AddComponent<Vantor::zt_AutoGameModeChanger>();
    changer->mapImage = Picture(carousel, "Map Image");
    // Only the picture is hidden; the carousel object with the changer stays active.
    Hidden(Place(changer->mapImage->gameObject(), Vector2(0.5f, 1), Vector2(0, -65), Vector2(220, 124)));
    changer->mapName = Label(carousel, "Map Name");
    Place(changer->mapName->gameObject(), Vector2(0.5f, 0), Vector2(0, 16), Vector2(220, 28));

    Transform* found = canvas->transform()->Find("Lobby Loading/Content");
    // Without the loading screen the carousel still stands, and just the background is left out.
    if (!found) return;
    GameObject* picture = Stretch(Child(found->gameObject(), "Background Picture"));
    picture->transform()->SetAsFirstSibling();  // behind the loading text
    ui::Image* image = picture->AddComponent<ui::Image>();
    image->raycastTarget = false;
    image->SetColor(engine::Color(1, 1, 1, 0));  // clear until it has a picture
    picture->AddComponent<Vantor::zt_DynamicLoading>()->background = image;
}

}  // namespace content::lobby
