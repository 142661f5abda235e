// A label's laid-out lines as character indices of its text, its vertex
// stream (six vertices per character) and the mesh hook of its object.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/MeshModifier.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMetrics.h"

using namespace engine;

namespace {

// Moves every vertex up by `lift`; counts its calls.
class Lift : public ui::BaseMeshEffect {
public:
    void ModifyMesh(std::vector<ui::UIVertex>& stream) override {
        ++calls;
        for (auto& v : stream) v.position.y += lift;
    }
    float lift = 5;
    int calls = 0;
};

// Moves character k of the stream right by k.
class Spread : public ui::BaseMeshEffect {
public:
    void ModifyMesh(std::vector<ui::UIVertex>& stream) override {
        for (std::size_t i = 0; i < stream.size(); ++i) stream[i].position.x += static_cast<float>(i / 6);
    }
};

ui::Text* Label(const std::string& text, float width, int fontSize = 10) {
    GameObject* object = ui::CreateUIObject("Label");
    object->GetComponent<ui::RectTransform>()->SetSizeDelta({width, 100});
    auto* label = object->AddComponent<ui::Text>();
    label->fontSize = fontSize;
    label->SetText(text);
    return label;
}

// The laid-out width of a line at font size 10.
float W(const char* line, bool bold = false) { return ui::TextMetrics::Width(line, 10, bold); }

}  // namespace

TEST(TextMeshTest, LineStartsCountCharactersOfTheTextMarkupIncluded) {
    Engine client{EngineOptions{1, "", false}};
    struct Case {
        const char* text;
        float width;  // font size 10
        std::vector<int> starts;
    };
    const Case cases[] = {
        {"one line", 1000, {0}},
        {"a\nbc\n", 1000, {0, 2, 5}},
        {"ab cd ef", W("ab cd"), {0, 6}},                 // "ab cd" fills the line, "ef" wraps
        {"<b>ab</b> cd ef", W("ab", true) + W(" cd"), {0, 13}},  // markup takes no place
        {"abcdefgh ij", W("abc"), {0, 9}},                // a long word overflows its line
        {"∞ é", W("∞ "), {0, 2}},                         // code points, not bytes
    };
    for (const Case& c : cases) {
        ui::Text* label = Label(c.text, c.width);
        EXPECT_EQ(label->lineStarts(), c.starts) << c.text;
    }
    // Advances are the font's: where narrow letters fit on one line, as many wide ones wrap.
    if (ui::TextMetrics::FromFont()) {
        const float width = W("iiii iiii");
        EXPECT_EQ(Label("iiii iiii", width)->lineStarts(), (std::vector<int>{0}));
        EXPECT_EQ(Label("WWWW WWWW", width)->lineStarts(), (std::vector<int>{0, 5}));
        EXPECT_LT(Label("iiii", 1000)->preferredWidth(), Label("WWWW", 1000)->preferredWidth());
        EXPECT_FLOAT_EQ(Label("ab\nWWW", 1000)->preferredWidth(), W("WWW"));
    }
}

TEST(TextMeshTest, SixVerticesPerCharacterAndModifiersRunOnRebuild) {
    Engine client{EngineOptions{1, "", false}};
    ui::Text* label = Label("<b>∞</b>\nx", 1000);
    const std::size_t characters = 10;  // <b> ∞ </b> \n x
    ASSERT_EQ(label->mesh().size(), characters * 6);
    // The visible characters are quads of the advance, the rest zero wide.
    const auto& mesh = label->mesh();
    EXPECT_FLOAT_EQ(mesh[3 * 6 + 2].position.x - mesh[3 * 6 + 0].position.x, W("∞", true)) << "∞ in bold";
    EXPECT_FLOAT_EQ(mesh[0 * 6 + 2].position.x - mesh[0 * 6 + 0].position.x, 0) << "<";
    EXPECT_LT(mesh[9 * 6].position.y, mesh[3 * 6].position.y) << "x is on the second line";

    auto* lift = label->gameObject()->AddComponent<Lift>();
    const float before = label->mesh()[0].position.y;
    EXPECT_EQ(lift->calls, 1);
    EXPECT_FLOAT_EQ(before, mesh[0].position.y);  // (the reference above is the rebuilt stream)
    label->mesh();
    EXPECT_EQ(lift->calls, 1) << "an unchanged label keeps its mesh";
    label->SetText("other");
    EXPECT_EQ(label->mesh().size(), 5u * 6);
    EXPECT_EQ(lift->calls, 2);
    lift->SetEnabled(false);
    const float plain = label->mesh()[0].position.y;
    lift->SetEnabled(true);
    EXPECT_FLOAT_EQ(label->mesh()[0].position.y, plain + 5);
}

TEST(TextMeshTest, CharacterShiftsMapTheStreamToTheShownBytes) {
    Engine client{EngineOptions{1, "", false}};
    ui::Text* label = Label("a<b>é</b>", 1000);
    EXPECT_EQ(label->characterShifts(), (std::vector<float>{0, 0, 0})) << "no modifier";
    label->gameObject()->AddComponent<Spread>();
    // a is character 0, é (two bytes) character 4 after the three of <b>.
    EXPECT_EQ(label->characterShifts(), (std::vector<float>{0, 4, 4}));
}
