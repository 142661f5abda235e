/*
 * Checks the transform hierarchy and the text side of logging. The first test gives a parent a
 * position, a yaw and a scale, then follows one child through reparenting, turning and sibling
 * order, with each step building on the pose left by the one before. The second sends formatted
 * and tagged text through the log helpers and compares exact strings.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

using namespace engine;

namespace {

// Rotations leave small float errors, so each axis is compared within 1e-4.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldAndLocalThroughAHierarchy) {
    Engine engine{EngineOptions{1, "", false}};
    auto* parent = GameObject::Create("P")->transform();
    auto* child = GameObject::Create("C")->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    // False keeps the local values instead of the world pose.
    child->SetParent(parent, false);
    child->SetLocalPosition({0, 0, 1});
    // Yaw 90 turns forward (+z) into right (+x); scale 2 doubles the offset.
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(parent->InverseTransformPoint(child->position()), {0, 0, 1});
    // Directions are only rotated: the result has length 1, while the point below is also scaled
    // and moved.
    ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent->localToWorldMatrix().MultiplyPoint(Vector3{0, 0, 1}), {12, 0, 0});

    // Keeping the world pose while reparenting.
    child->SetParent(nullptr, true);
    ExpectNear(child->position(), {12, 0, 0});
    // Once detached, the child carries the parent's scale of 2 itself.
    ExpectNear(child->lossyScale(), {2, 2, 2});
    child->SetParent(parent, true);
    ExpectNear(child->localPosition(), {0, 0, 1});

    // The target lies 10 along +z from the child at (12, 0, 0), so it faces world forward despite
    // its parent's yaw.
    child->LookAt(Vector3{12, 0, 10});
    ExpectNear(child->forward(), {0, 0, 1});
    child->Rotate({0, 90, 0}, Space::World);
    ExpectNear(child->forward(), {1, 0, 0});
    EXPECT_GE(child->eulerAngles().y, 0.0f);
    EXPECT_LT(child->eulerAngles().y, 360.0f);

    EXPECT_EQ(parent->Find("C"), child);
    EXPECT_EQ(child->GetSiblingIndex(), 0);
    auto* second = GameObject::Create("D")->transform();
    second->SetParent(parent);
    second->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), second);
    LogCapture log;
    parent->SetParent(child);  // a cycle is refused
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(parent->parent(), nullptr);
}

TEST(Log, CompositeFormatsAndRichText) {
    Engine engine{EngineOptions{1, "", false}};
    LogCapture log;
    Debug::LogFormat("Game Started, Online: {0} Master: {1} State: {2:00} Time: {3:F2} Coins: {4:N0}", true, false, 3,
                     1.005, 1234567);
    ASSERT_EQ(log.entries().size(), 1u);
    // The format 00 pads 3 to 03, and N0 groups by thousands. The double nearest to 1.005 lies
    // slightly below it, so F2 gives 1.00.
    EXPECT_EQ(log.entries()[0].message, "Game Started, Online: True Master: False State: 03 Time: 1.00 Coins: 1,234,567");
    Debug::LogWarning("<color=yellow>careful</color>");
    EXPECT_EQ(log.Warnings(), 1);
    EXPECT_EQ(StripRichText("<b>Kill</b> by <color=#FF0000>Red</color> <size=12>x</size>"), "Kill by Red x");
    EXPECT_EQ(RichTextToAnsi("<color=red>R</color>"), "\033[31mR\033[0m");
    EXPECT_EQ(StripRichText("a < b <notatag>"), "a < b <notatag>");
}

}  // namespace
