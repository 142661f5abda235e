// The typewriter effect types a label one character at a time.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/TypewriterEffect.h"

using namespace engine;

// The text is stepped with a tick equal to the interval, so each tick can add at most one step of
// "<b>Dé</b>!".
TEST(TypewriterEffectTest, TypesCharactersTagsAndCodePointsWhole) {
    Engine client{EngineOptions{1, "", false}};
    GameObject* object = GameObject::Create("Label");
    auto* label = object->AddComponent<ui::Text>();
    auto* typer = object->AddComponent<ui::TypewriterEffect>();
    int completed = 0;
    typer->onComplete = [&] { ++completed; };
    typer->Type("<b>Dé</b>!", 0.1f);
    std::vector<std::string> seen{label->text()};
    // Ten ticks exceed the three steps needed; the spare ones show that completion is not reported
    // again.
    for (int i = 0; i < 10; ++i) {
        client.Tick(0.1f);
        // Recording changes alone makes the list independent of the tick on which a step falls.
        if (seen.back() != label->text()) seen.push_back(label->text());
    }
    const std::vector<std::string> expected{"", "<b>D", "<b>Dé", "<b>Dé</b>!"};
    EXPECT_EQ(seen, expected) << "a tag goes with the character after it; 'é' is one step";
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(typer->isTyping());

    // No tick follows this call, so both checks depend on Type finishing by itself.
    typer->Type("now", 0);
    EXPECT_EQ(label->text(), "now") << "no interval types at once";
    EXPECT_EQ(completed, 2);
}
