#include "content/net/SceneServices.h"

#include "accounts/lobby/zt_DynamicLoading.h"

#include "content/ui/Widgets.h"
#include "foundation/net/kx_PingTracker.h"
#include "foundation/net/kx_RoomNetworkStats.h"
#include "foundation/scenes/kx_SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content::net {

using engine::GameObject;
using engine::Vector2;
namespace w = content::widgets;

namespace {

// A plain rectangle in `colour` covering `object`.
engine::ui::Image* Fill(GameObject* object, const engine::Color& colour) {
    engine::ui::Image* image = w::Picture(w::Stretch(object), "Image", w::Rect::UI);
    // The picture's own object is stretched too, so the colour reaches the edges of the object
    // whatever its size.
    w::Stretch(image->gameObject());
    image->SetColor(colour);
    return image;
}

// A screen-wide canvas, 720 units high, drawn at `order`.
GameObject* ScreenCanvas(const std::string& name, int order) {
    GameObject* root = GameObject::Create(name);
    auto* rect = engine::ui::RectTransform::Of(root);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    root->AddComponent<engine::ui::Canvas>()->sortingOrder = order;
    content::widgets::ScaleAsTheHud(root);
    return root;
}

}  // namespace

void PlaceNetworkWatch() {
    GameObject* canvas = ScreenCanvas("Ping Watch", 40);
    auto* watch = canvas->AddComponent<Vantor::Runtime::Network::kx_PingTracker>();
    // Anchored to the top right corner, so negative offsets move left and down. The mark below
    // sits at -36, 22 units under this -14, which equals this label's height, so the two don't
    // overlap.
    engine::ui::Text* ping = w::Label(w::Place(w::Child(canvas, "Ping", w::Rect::UI), {1, 1}, {-70, -14}, {130, 22}),
                                      "Text", w::Rect::UI);
    ping->fontSize = 14;
    // The watch only shows figures: taps go through to the controls under it (the pause button).
    ping->raycastTarget = false;
    watch->pingText = ping;
    // Shown while the ping is at or above the room's limit: a red mark under the ping.
    GameObject* mark = w::Place(w::Child(canvas, "High Ping", w::Rect::UI), {1, 1}, {-70, -36}, {130, 20});
    engine::ui::Text* high = w::Label(mark, "Text", w::Rect::UI, "HIGH PING");
    high->SetColor(engine::Color(1, 0.2f, 0.2f, 1));
    high->raycastTarget = false;
    watch->highPingIndicator = w::Hidden(mark);
    GameObject::Create("Network Stats")->AddComponent<Vantor::kx_RoomNetworkStats>();
}

void PlaceLoadingScreen() {
    GameObject* canvas = ScreenCanvas("Loading Screen", 100);
    auto* loader = canvas->AddComponent<Merrow::SceneLoader::kx_SceneLoader>();
    // Scenes that are not listed load at once when ready.
    loader->SkipType = Merrow::SceneLoader::SceneSkipType::InstantComplete;
    Merrow::SceneLoader::kx_LoadingScreenUI& ui = loader->ScreenUI;
    GameObject* root = w::Stretch(w::Child(canvas, "Root", w::Rect::UI));
    Fill(w::Child(root, "Background", w::Rect::UI), engine::Color(0.05f, 0.06f, 0.08f, 1));
    // A random picture of the background list over the plain colour, picked when the screen starts.
    GameObject* picture = w::Stretch(w::Child(root, "Background Picture", w::Rect::UI));
    auto* image = picture->AddComponent<engine::ui::Image>();
    image->raycastTarget = false;
    image->SetColor(engine::Color(1, 1, 1, 0));  // clear until it has a picture
    picture->AddComponent<Vantor::zt_DynamicLoading>()->background = image;
    ui.RootAlpha = root->AddComponent<engine::ui::CanvasGroup>();
    ui.SceneNameText = w::Label(w::Place(w::Child(root, "Scene Name", w::Rect::UI), {0.5f, 0.5f}, {0, 120}, {800, 60}),
                                "Text", w::Rect::UI);
    ui.SceneNameText->fontSize = 40;
    ui.DescriptionText =
        w::Label(w::Place(w::Child(root, "Description", w::Rect::UI), {0.5f, 0.5f}, {0, 60}, {800, 40}), "Text",
                 w::Rect::UI);
    ui.TipText = w::Label(w::Place(w::Child(root, "Tip", w::Rect::UI), {0.5f, 0}, {0, 120}, {900, 30}), "Text",
                          w::Rect::UI);
    GameObject* bar = w::Place(w::Child(root, "Loading Bar", w::Rect::UI), {0.5f, 0}, {0, 70}, {700, 14});
    ui.LoadingBarAlpha = bar->AddComponent<engine::ui::CanvasGroup>();
    Fill(w::Child(bar, "Back", w::Rect::UI), engine::Color(1, 1, 1, 0.15f));
    engine::ui::Image* fill = Fill(w::Child(bar, "Fill", w::Rect::UI), engine::Color(1, 0.8f, 0.2f, 1));
    fill->type = engine::ui::Image::Type::Filled;
    fill->fillMethod = engine::ui::Image::FillMethod::Horizontal;
    ui.FilledImage = fill;
    ui.ProgressText = w::Label(w::Place(w::Child(root, "Progress", w::Rect::UI), {0.5f, 0}, {0, 40}, {200, 24}),
                               "Text", w::Rect::UI);
    ui.RootUI = root;
    root->SetActive(false);
}

}  // namespace content::net
