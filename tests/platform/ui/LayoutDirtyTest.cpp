// Layout runs only where something changed, once a frame, and ends where a
// full rebuild of every canvas would. Pointers cast only when there is input
// or the UI under them changed.
#include "UITestScene.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"

namespace engine::ui::testing {
namespace {

// Walks up from the object and puts each parent's name in front: "Deep" becomes "Inner/Deep", then
// "Feed/Inner/Deep", and so on to the top.
std::string PathOf(const GameObject* go) {
    std::string path = go->name();
    for (const Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

// Every rectangle below `root` on the screen, by path.
std::map<std::string, Rect> Rects(GameObject* root) {
    std::map<std::string, Rect> out;
    // A std::function, because the lambda has to call itself by name. It starts with the root, so
    // that is included, and does not ask whether an object is active. An object without a
    // rectangle is passed over but its children are still visited.
    std::function<void(GameObject*)> visit = [&](GameObject* go) {
        // Siblings that share a name would share a key, and the later one would replace the
        // earlier.
        if (auto* rt = go->GetComponent<RectTransform>()) out[PathOf(go)] = rt->WorldRect();
        for (int i = 0; i < go->transform()->childCount(); ++i) visit(go->transform()->GetChild(i)->gameObject());
    };
    visit(root);
    return out;
}

void ExpectSameRects(const std::map<std::string, Rect>& a, const std::map<std::string, Rect>& b) {
    // A failed ASSERT leaves this helper but not the test that called it, so the caller carries on
    // with its next step.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [path, r] : a) {
        const Rect& o = b.at(path);
        // The slack of a thousandth allows for float rounding between two ways of reaching the
        // same layout.
        EXPECT_NEAR(r.x, o.x, 1e-3f) << path;
        EXPECT_NEAR(r.y, o.y, 1e-3f) << path;
        EXPECT_NEAR(r.width, o.width, 1e-3f) << path;
        EXPECT_NEAR(r.height, o.height, 1e-3f) << path;
    }
}

// Runs what a test hands it inside the next frame's update pass, as game code would.
class InFrame : public Behaviour {
public:
    std::function<void()> next;
    void Update() override {
        // The exchange empties `next` before the call, so the work runs once and may itself hand
        // in more for a later frame.
        if (next) std::exchange(next, nullptr)();
    }
};

// The scene shared by the layout tests: two separate lists and a loose label. Having two lists
// lets a test tell a rebuild of the changed one from a rebuild of everything.
class LayoutWhenDirty : public UITest {
protected:
    LayoutWhenDirty() {
        // "Feed": rows of text in a list that grows around them, one row a
        // row of its own texts. "Other": a second list. "Loose": a label that
        // takes part in no layout.
        feed = List("Feed", {0, 300});
        // Feed's own height follows its content, whereas Other keeps the height it was given.
        // ALongerTextGrowsItsList depends on this.
        feed->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        first = Label(feed, "First", "one");
        Label(feed, "Second", "two");
        inner = CreateUIObject("Inner", feed);
        auto* h = inner->AddComponent<HorizontalLayoutGroup>();
        h->childForceExpandWidth = false;
        deep = Label(inner, "Deep", "deep");
        Label(inner, "Deeper", "deeper");
        other = List("Other", {0, -200});
        Label(other, "Only", "only");
        loose = Label(canvasObject, "Loose", "loose");
        inFrame = canvasObject->AddComponent<InFrame>();
        // Lets the layout work caused by building the scene finish, so that a test starts with
        // nothing marked.
        driver.Step(2);
    }
    GameObject* List(const char* name, Vector2 pos) {
        GameObject* go = CreateUIObject(name, canvasObject);
        RectTransform::Of(go)->SetSizeDelta({400, 100});
        RectTransform::Of(go)->SetAnchoredPosition(pos);
        auto* v = go->AddComponent<VerticalLayoutGroup>();
        v->childForceExpandHeight = false;
        v->spacing = 2;
        return go;
    }
    Text* Label(GameObject* parent, const char* name, const char* text) {
        GameObject* go = CreateUIObject(name, parent);
        auto* t = go->AddComponent<Text>();
        t->SetText(text);
        // Keeps the text from wrapping at its width. A later case switches one label to Wrap and
        // expects its list to be rebuilt.
        t->horizontalOverflow = HorizontalWrapMode::Overflow;
        return t;
    }
    // These initializers run before the constructor's body, so they do not undo what it assigns.
    // The scene owns the objects; the fixture just points at them.
    Text* first = nullptr;
    Text* deep = nullptr;
    Text* loose = nullptr;
    GameObject* feed = nullptr;
    GameObject* inner = nullptr;
    GameObject* other = nullptr;
    InFrame* inFrame = nullptr;
};

TEST_F(LayoutWhenDirty, RebuildsOnlyTheMarkedRootsOnceAndEndsWhereAFullRebuildDoes) {
    UIService& ui = UIService::Get();
    struct Case {
        const char* what;
        std::function<void()> change;
        // Compared in order, so a case with two roots also fixes which is rebuilt first.
        std::vector<std::string> rebuilt;  // layout roots rebuilt in the next frame
    };
    // The cases share one scene and build on each other, so their order matters: setting the same
    // content again means nothing without the case before it, and the loose label stays in Other
    // once moved there. Destroying Inner takes `deep` with it, so no later case may use that
    // pointer. The two font names both have 14 characters and first differ at the twelfth, so
    // comparing just the length and the first eight would miss the change.
    const std::vector<Case> cases = {
        {"nothing changed", [] {}, {}},
        {"a text's content", [&] { first->SetText("one, longer now"); }, {"Feed"}},
        {"a text two groups down", [&] { deep->SetText("deeper still"); }, {"Feed"}},
        {"the same content again", [&] { deep->SetText("deeper still"); }, {}},
        {"a text in no layout", [&] { loose->SetText("anything"); }, {}},
        {"a font size (a plain field)", [&] { first->fontSize = 30; }, {"Feed"}},
        {"a font name (a plain field)", [&] { first->font = "Noto Sans Mono"; }, {"Feed"}},
        {"a font name of the same length, past its eighth letter", [&] { first->font = "Noto Sans Math"; },
         {"Feed"}},
        {"a list's spacing (a plain field)", [&] { other->GetComponent<VerticalLayoutGroup>()->spacing = 12; },
         {"Other"}},
        // Plain fields are compared once a frame, before drawing: a change
        // made by an update is laid out in that same frame.
        {"a font size set by an update", [&] { inFrame->next = [&] { first->fontSize = 18; }; }, {"Feed"}},
        {"a wrap mode and a list's padding set by an update", [&] {
             // Handed over here but run during the Step that follows, so both changes happen in
             // the middle of a frame.
             inFrame->next = [&] {
                 // Deep sits in Inner, which sits in Feed, so the root to rebuild is Feed and not
                 // the row around the label.
                 deep->horizontalOverflow = HorizontalWrapMode::Wrap;
                 other->GetComponent<VerticalLayoutGroup>()->padding.left = 7;
             };
         }, {"Feed", "Other"}},
        {"a row turned off", [&] { inner->SetActive(false); }, {"Feed"}},
        {"the row back on", [&] { inner->SetActive(true); }, {"Feed"}},
        {"a row added", [&] { Label(other, "Added", "added"); }, {"Other"}},
        {"a row's preferred height", [&] {
             // The new component and its field both change before the next frame, yet Feed may be
             // rebuilt just once for the two.
             auto* e = first->gameObject()->AddComponent<LayoutElement>();
             e->preferredHeightValue = 80;
         }, {"Feed"}},
        {"a row's size by hand", [&] { RectTransform::Of(first->gameObject())->SetSizeDelta({50, 50}); }, {"Feed"}},
        {"a row destroyed", [&] { DestroyImmediate(inner); }, {"Feed"}},
        {"the screen size", [] { Screen::SetResolution(1280, 720, true); }, {"Canvas"}},
        // A label in no layout is compared again once the layout's parts
        // change, and from then on while it takes part.
        {"a label in no layout moved into a list", [&] { loose->transform()->SetParent(other->transform(), false); },
         {"Other"}},
        {"its font size (a plain field)", [&] { loose->fontSize = 22; }, {"Other"}},
        {"the list's group turned off", [&] { other->GetComponent<VerticalLayoutGroup>()->SetEnabled(false); }, {}},
        {"its font size with no group above", [&] { loose->fontSize = 26; }, {}},
        {"the group back on", [&] { other->GetComponent<VerticalLayoutGroup>()->SetEnabled(true); }, {"Other"}},
        {"its font size under the group again", [&] { loose->fontSize = 28; }, {"Other"}},
        {"its font size set by an update", [&] { inFrame->next = [&] { loose->fontSize = 30; }; }, {"Other"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t before = ui.layoutRebuilds();
        c.change();
        // A single frame: layout that needed a second one to catch up would fail the checks below.
        driver.Step();
        std::vector<std::string> rebuilt;
        // The list is read only when the counter has moved, so that roots left from an earlier
        // frame are not taken for this one's.
        if (ui.layoutRebuilds() != before)
            for (RectTransform* rt : ui.lastRebuiltRoots()) rebuilt.push_back(rt->gameObject()->name());
        EXPECT_EQ(rebuilt, c.rebuilt);
        // The counter catches a root rebuilt twice. For the case that changes both Feed and Other
        // it must rise by exactly 2.
        EXPECT_EQ(ui.layoutRebuilds() - before, c.rebuilt.size()) << "each root once";

        // Taken before the forced rebuild, which would otherwise overwrite the result under test.
        const auto marked = Rects(canvasObject);
        LayoutRebuilder::ForceRebuildLayoutImmediate(canvas->rectTransform());
        ExpectSameRects(marked, Rects(canvasObject));
        driver.Step(3);  // the forced rebuild may mark; then everything stays put
        const std::uint64_t settled = ui.layoutRebuilds();
        driver.Step(3);
        EXPECT_EQ(ui.layoutRebuilds(), settled) << "no layout work while nothing changes";
    }
}

// Counts how often the UI reads its settings.
class CountedElement : public LayoutElement {
public:
    // Mutable because LayoutInputs is const and still has to count its calls.
    mutable int compared = 0;
    void LayoutInputs(LayoutInputWords& out) const override {
        ++compared;
        // Passes the call on, so the layout sees the same settings as from an ordinary
        // LayoutElement.
        LayoutElement::LayoutInputs(out);
    }
};

// Follows two counting elements, one on a label in Feed and one on the loose label. The first has
// to be read in every frame, the second just once after a layout group or its children change.
TEST_F(LayoutWhenDirty, SourcesInNoLayoutAreComparedOnlyAfterTheLayoutsPartsChange) {
    auto* listed = first->gameObject()->AddComponent<CountedElement>();
    auto* alone = loose->gameObject()->AddComponent<CountedElement>();
    // Adding the elements is itself a change, so its comparisons are let through before counting
    // starts.
    driver.Step(2);
    // Three frames: the label in a list is read at least once a frame.
    const auto still = [&](const char* what) {
        SCOPED_TRACE(what);
        const int l = listed->compared, a = alone->compared;
        driver.Step(3);
        // At least 3 rather than exactly 3, since a rebuild may read the settings again.
        EXPECT_GE(listed->compared - l, 3);
        // The loose label's count goes back to the caller because the expected number differs from
        // case to case.
        return alone->compared - a;
    };
    EXPECT_EQ(still("nothing changes"), 0);
    Label(canvasObject, "Also loose", "also");
    EXPECT_EQ(still("another label in no layout added"), 0);
    Label(other, "Added", "added");  // a group's children change: all are compared once
    // One comparison over three frames: the first frame after the change reads the label and the
    // next two leave it alone.
    EXPECT_EQ(still("a label added to another list"), 1);
    auto* group = other->GetComponent<VerticalLayoutGroup>();
    group->SetEnabled(false);
    EXPECT_EQ(still("another list's group turned off"), 1);
    group->SetEnabled(true);
    EXPECT_EQ(still("and on again"), 1);
    // The value goes unnoticed for now, but it must be picked up when the label joins a list
    // further down.
    alone->preferredHeightValue = 40;  // marks nothing: the label takes part in no layout
    EXPECT_EQ(still("a field of the label in no layout"), 0);
    loose->transform()->SetParent(other->transform(), false);
    driver.Step();
    // The 40 set while the label was loose has to count here, though nothing was marked when it
    // changed.
    EXPECT_EQ(RectTransform::Of(loose->gameObject())->rect().height, 40) << "laid out in its new list";
    EXPECT_GE(still("in a list now"), 3);
}

TEST_F(LayoutWhenDirty, ALongerTextGrowsItsList) {
    const float height = RectTransform::Of(feed)->rect().height;
    first->SetText("one\ntwo\nthree");
    driver.Step();
    // The text goes from one line to three, so the list must gain more than one font size in
    // height.
    EXPECT_GT(RectTransform::Of(feed)->rect().height, height + first->fontSize);
}

// Counts the casts into the canvas.
class CountingRaycaster : public GraphicRaycaster {
public:
    int casts = 0;
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override {
        ++casts;
        // Casts as the base class does, so counting leaves the hits unchanged.
        GraphicRaycaster::Raycast(eventData, results);
    }
};

class HoverLog : public Behaviour, public IPointerEnterHandler, public IPointerExitHandler {
public:
    // Not owned, and must be set before the first pointer event, since the handlers use it
    // unchecked.
    std::vector<std::string>* log = nullptr;
    void OnPointerEnter(PointerEventData&) override { log->push_back("enter " + gameObject()->name()); }
    void OnPointerExit(PointerEventData&) override { log->push_back("exit " + gameObject()->name()); }
};

TEST_F(UITest, PointersCastOnlyWhenThereIsInputOrTheUIChanged) {
    // Turned off so that the counting raycaster alone casts into this canvas.
    canvasObject->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    auto* counter = canvasObject->AddComponent<CountingRaycaster>();
    std::vector<std::string> log;
    const auto hoverable = [&](const char* name, Vector2 pos) {
        GameObject* go = CreateUIObject(name, canvasObject);
        RectTransform::Of(go)->SetSizeDelta({200, 200});
        RectTransform::Of(go)->SetAnchoredPosition(pos);
        // The image is what the raycaster can hit; a bare rectangle would get no pointer events.
        go->AddComponent<Image>();
        go->AddComponent<HoverLog>()->log = &log;
        return go;
    };
    GameObject* a = hoverable("A", {0, 0});
    input.MoveMouseTo(At({0, 0}));
    driver.Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"enter A"}));

    struct Step {
        const char* what;
        std::function<void()> act;
        bool casts;
        std::vector<std::string> events;
    };
    GameObject* b = nullptr;
    // Away from the pointer: a list of labels, and an image that grows over it.
    GameObject* list = CreateUIObject("List", canvasObject);
    RectTransform::Of(list)->SetAnchoredPosition({-600, 300});
    list->AddComponent<VerticalLayoutGroup>();
    auto* label = CreateUIObject("Label", list)->AddComponent<Text>();
    label->SetText("far");
    // C is 200 wide around x = 500, so it spans 400 to 600 and is clear of the pointer near the
    // centre. Being created after A, it lies on top wherever the two overlap.
    GameObject* c = hoverable("C", {500, 0});
    driver.Step();
    // The steps share one scene and run in order, with the pointer at (10, 10) from the second
    // step until near the end. C at 300 wide spans 350 to 650 and misses it; at 1100 wide it spans
    // -50 to 1050 and covers it, so A is left for C. The list at 1400 by 100 spans x from -1300 to
    // 100 but y from 250 to 350, which the pointer is below, so no cast is expected. The last
    // move, to (700, 400), is clear of A, C and the list.
    const std::vector<Step> steps = {
        {"still pointer", [] {}, false, {}},
        {"moved within A", [&] { input.MoveMouseTo(At({10, 10})); }, true, {}},
        {"pressed", [&] { input.PressMouseButton(0); }, true, {}},
        {"released", [&] { input.ReleaseMouseButton(0); }, true, {}},
        {"still again", [] {}, false, {}},
        // An inactive object takes no events, its exit included.
        {"A turned off under the pointer", [&] { a->SetActive(false); }, true, {}},
        {"B appears under the pointer", [&] { b = hoverable("B", {0, 0}); }, true, {"enter B"}},
        {"B destroyed", [&] { DestroyImmediate(b); }, true, {}},
        {"A back on", [&] { a->SetActive(true); }, true, {"enter A"}},
        // Changes confined to rectangles away from the pointer.
        {"a label far away changes", [&] { label->SetText("farther\naway"); }, false, {}},
        {"a label far away turned off", [&] { label->gameObject()->SetActive(false); }, false, {}},
        {"and on again", [&] { label->gameObject()->SetActive(true); }, false, {}},
        {"an image far away resized", [&] { RectTransform::Of(c)->SetSizeDelta({300, 300}); }, false, {}},
        {"an image far away turned off", [&] { c->GetComponent<Image>()->SetEnabled(false); }, false, {}},
        {"and on again", [&] { c->GetComponent<Image>()->SetEnabled(true); }, false, {}},
        // ... and the same kinds of change reaching it.
        {"the image grows under the pointer", [&] { RectTransform::Of(c)->SetSizeDelta({1100, 300}); }, true,
         {"exit A", "enter C"}},
        {"the image turned off under the pointer", [&] { c->GetComponent<Image>()->SetEnabled(false); }, true,
         {"exit C", "enter A"}},
        {"on again", [&] { c->GetComponent<Image>()->SetEnabled(true); }, true, {"exit A", "enter C"}},
        {"the image shrinks off the pointer", [&] { RectTransform::Of(c)->SetSizeDelta({200, 200}); }, true,
         {"exit C", "enter A"}},
        {"the list grows under the pointer", [&] { RectTransform::Of(list)->SetSizeDelta({1400, 100}); }, false, {}},
        {"moved off everything", [&] { input.MoveMouseTo(At({700, 400})); }, true, {"exit A"}},
        {"still off", [] {}, false, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        driver.Step();  // whatever the last step left to settle
        // Cleared after the settling frame, so that events belonging to the previous step are not
        // counted here.
        log.clear();
        const int before = counter->casts;
        s.act();
        driver.Step();
        // Asks whether there was a cast, not how many.
        EXPECT_EQ(counter->casts > before, s.casts);
        // The order counts too: the old object's exit comes before the new one's enter.
        EXPECT_EQ(log, s.events);
    }
}

}  // namespace
}  // namespace engine::ui::testing
