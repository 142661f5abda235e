// Letter spacing on a label's vertex stream: offsets per character and line,
// alignment, markup taking no room, a short stream and a missing label.

#include <gtest/gtest.h>

#include "match/hud/weapon/kx_TextStyle.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using Vantor::Runtime::UI::kx_TextStyle;
using namespace engine;

namespace {

struct Spaced {
    ui::Text* label;
    kx_TextStyle* style;
};

// Font size 10 and spacing 10: one unit per character.
Spaced Label(const std::string& text, ui::TextAnchor alignment = ui::TextAnchor::UpperLeft) {
    GameObject* object = ui::CreateUIObject("Label");
    object->GetComponent<ui::RectTransform>()->SetSizeDelta({1000, 100});
    auto* label = object->AddComponent<ui::Text>();
    label->fontSize = 10;
    label->alignment = alignment;
    label->SetText(text);
    auto* style = object->AddComponent<kx_TextStyle>();
    style->SetSpacing(10);
    return {label, style};
}

// How far each character's first vertex moved, by stream position.
std::vector<float> Shifts(const Spaced& s) {
    s.style->SetEnabled(false);
    const std::vector<ui::UIVertex> plain = s.label->mesh();
    s.style->SetEnabled(true);
    const std::vector<ui::UIVertex>& spaced = s.label->mesh();
    std::vector<float> out;
    for (std::size_t i = 0; i + 6 <= spaced.size(); i += 6) {
        for (std::size_t v = 1; v < 6; ++v)
            EXPECT_FLOAT_EQ(spaced[i + v].position.x - plain[i + v].position.x, spaced[i].position.x - plain[i].position.x);
        out.push_back(spaced[i].position.x - plain[i].position.x);
    }
    return out;
}

// Two centred letters in a colour tag: the opening tag and A at -0.5, B at
// +0.5, the closing tag's characters one place further.
std::vector<float> ColorCase() {
    std::vector<float> shifts(16, -0.5f);
    shifts.push_back(0.5f);
    shifts.insert(shifts.end(), 8, 1.5f);
    return shifts;
}

}  // namespace

TEST(TextStyleTest, SpacesCharactersByLineAlignmentAndSkipsMarkup) {
    Engine client{EngineOptions{1, "", false}};
    struct Case {
        const char* text;
        ui::TextAnchor alignment;
        std::vector<float> shifts;
    };
    const Case cases[] = {
        {"ABC", ui::TextAnchor::UpperLeft, {0, 1, 2}},
        {"ABC", ui::TextAnchor::MiddleCenter, {-1, 0, 1}},
        {"ABC", ui::TextAnchor::LowerRight, {-2, -1, 0}},
        // The tag's characters take no room: B sits one place after A.
        {"A<b>B</b>", ui::TextAnchor::UpperLeft, {0, 1, 1, 1, 1, 2, 2, 2, 2}},
        {"<color=#ff0000>AB</color>", ui::TextAnchor::MiddleCenter, ColorCase()},
        // Each line starts again; the line break's own glyph stays.
        {"AB\nCD", ui::TextAnchor::UpperLeft, {0, 1, 0, 0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(Shifts(Label(c.text, c.alignment)), c.shifts) << c.text;
}

TEST(TextStyleTest, ChangingTheSpacingRebuildsTheLabel) {
    Engine client{EngineOptions{1, "", false}};
    Spaced s = Label("AB");
    const float before = s.label->mesh()[6].position.x;
    s.style->SetSpacing(30);
    EXPECT_FLOAT_EQ(s.label->mesh()[6].position.x, before + 2);
}

TEST(TextStyleTest, AShortStreamStopsAndNoLabelWarns) {
    Engine client{EngineOptions{1, "", false}};
    Spaced s = Label("ABC");
    std::vector<ui::UIVertex> stream(2 * 6 + 3);
    s.style->ModifyMesh(stream);
    EXPECT_FLOAT_EQ(stream[6].position.x, 1);
    EXPECT_FLOAT_EQ(stream[12].position.x, 0) << "the third character has no whole quad";

    std::vector<std::string> warnings;
    client.log().AddSink([&](const LogEntry& e) { warnings.push_back(e.message); });
    GameObject* bare = GameObject::Create("Bare");
    auto* orphan = bare->AddComponent<kx_TextStyle>();
    std::vector<ui::UIVertex> none(6);
    orphan->ModifyMesh(none);
    EXPECT_EQ(warnings, std::vector<std::string>{"LetterSpacing: Missing Text component"});
}
