// The compass bar: degree markers, the heading, and level marks placed by
// their direction from the view.

#include <gtest/gtest.h>

#include <cmath>

#include "match/hud/compass/kx_Compass.h"
#include "match/hud/compass/kx_CompassMark.h"
#include "platform/core/Engine.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace Vantor::Addon::Compass;
using engine::Vector3;

namespace {

// Builds a compass bar in code and checks where its degree markers and target marks end up for a
// given view. The tests turn the view or move marks in and out through CompassMarkEvent, then call
// UpdateCompass by hand and read the anchored positions. A position is the angle from the heading
// times two units, so 0 is the middle of the bar. The bar, the view and the targets live in the
// fixture's engine.
class CompassTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Templates::Register("Mark Icon", [](engine::GameObject& root) {
            root.AddComponent<engine::ui::Image>();
            root.AddComponent<engine::ui::CanvasGroup>();
        });
        engine::GameObject* bar = engine::ui::CreateUIObject("Compass Bar");
        // Kept inactive while its fields are filled, so the compass does not start with a missing
        // panel, label or marker list. It is switched on once all are set.
        bar->SetActive(false);
        compass = bar->AddComponent<kx_Compass>();
        compass->UpdateRate = 1;
        // Has to match the name of the template registered above, from which the icons of the
        // marks are made.
        compass->MarkPrefab = "Mark Icon";
        compass->Panel = engine::ui::CreateUIObject("Marks", bar)->transform();
        compass->DegreeText = engine::ui::CreateUIObject("Degrees", bar)->AddComponent<engine::ui::Text>();
        for (int i = 0; i < 8; ++i) {
            engine::GameObject* marker = engine::ui::CreateUIObject("Marker", bar);
            marker->AddComponent<engine::ui::CanvasGroup>();
            compass->UIDregres.emplace_back(engine::ui::RectTransform::Of(marker));
        }
        bar->SetActive(true);
        view = engine::GameObject::Create("View")->transform();
        // Sent after the bar is active, so that the compass is there to receive its view.
        CompassMarkEvent::SetCompassCamera(view);
    }
    engine::GameObject* Target(const Vector3& at) {
        engine::GameObject* target = engine::GameObject::Create("Target");
        target->transform()->SetPosition(at);
        return target;
    }
    // Makes a new mark object on each call. Two calls for one target therefore differ as objects
    // and share only the Target, which is what a check for doubles has to compare.
    static std::shared_ptr<CompassMark> MarkOf(engine::GameObject* target) {
        auto mark = std::make_shared<CompassMark>();
        mark->Target = target->transform();
        return mark;
    }
    // The lookup with at() throws for an index out of range instead of reading past the list.
    float MarkX(int index) { return compass->Marks.at(static_cast<std::size_t>(index))->MarkUI.get()->anchoredPosition().x; }
    float MarkerX(int index) { return compass->UIDregres.at(static_cast<std::size_t>(index)).get()->anchoredPosition().x; }

    // Created before SetUp runs, which needs it for its objects. The two pointers below do not own
    // what they point to.
    engine::Engine engine{engine::EngineOptions{1, "", false}};
    kx_Compass* compass = nullptr;
    engine::Transform* view = nullptr;
};

}  // namespace

TEST_F(CompassTest, EightMarkersStepFortyFiveDegreesAndTheHeadingReadsInWholeDegrees) {
    EXPECT_EQ(kx_Compass::MarkerDegrees(4, 8), 180);
    // Up to index 4 the value is the index times 45. Beyond that it is 180 minus that product: 5
    // gives 180 - 225 = -45 and 7 gives 180 - 315 = -135.
    EXPECT_EQ(kx_Compass::MarkerDegrees(5, 8), -45);
    EXPECT_EQ(kx_Compass::MarkerDegrees(7, 8), -135);
    compass->UpdateCompass();
    EXPECT_FLOAT_EQ(compass->Angle(), 0);
    EXPECT_FLOAT_EQ(MarkerX(2), 180) << "90 degrees at two units per degree";
    // Index 5 stands for -45 degrees, so it lies at -45 * 2 = -90.
    EXPECT_FLOAT_EQ(MarkerX(5), -90);

    view->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    compass->UpdateCompass();
    EXPECT_NEAR(compass->Angle(), 90, 0.01f);
    EXPECT_EQ(compass->DegreeText.get()->text(), "90");
    // The marker for 90 degrees minus a heading of 90 leaves 0, the middle of the bar.
    EXPECT_NEAR(MarkerX(2), 0, 0.01f) << "east is ahead";
    view->SetRotation(engine::Quaternion::Euler(0, -90, 0));
    compass->UpdateCompass();
    EXPECT_NEAR(compass->Angle(), 270, 0.01f) << "the other side reads 360 minus the angle";
    // Index 6 gives 180 - 270 = -90. The heading reads 270 while the marker counts -90, and both
    // mean the same direction, so they must meet in the middle.
    EXPECT_NEAR(MarkerX(6), 0, 0.01f) << "west (-90) is ahead";
}

TEST_F(CompassTest, AnUnchangedHeadingStillReachesATextOverwrittenOrReplaced) {
    view->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    compass->UpdateCompass();
    ASSERT_EQ(compass->DegreeText.get()->text(), "90");

    compass->DegreeText.get()->SetText("stale");
    // The heading has not changed since the last pass, so a compass that compared only angles
    // would leave the stale text standing.
    compass->UpdateCompass();
    EXPECT_EQ(compass->DegreeText.get()->text(), "90") << "the same bearing over another text is written again";

    engine::GameObject* old = compass->DegreeText.get()->gameObject();
    // The new label is made while the old one still exists, because the parent is reached through
    // the old one.
    engine::GameObject* fresh = engine::ui::CreateUIObject("Degrees 2", old->transform()->parent()->gameObject());
    engine::DestroyImmediate(old);
    compass->DegreeText = fresh->AddComponent<engine::ui::Text>();
    compass->UpdateCompass();
    EXPECT_EQ(compass->DegreeText.get()->text(), "90") << "a new text shows the bearing at once";

    // A real change of heading at the end shows that the new label goes on being updated.
    view->SetRotation(engine::Quaternion::Euler(0, 180, 0));
    compass->UpdateCompass();
    EXPECT_EQ(compass->DegreeText.get()->text(), "180");
}

TEST_F(CompassTest, MarksSlideByTheirDirectionAndAreNeverDoubled) {
    engine::GameObject* ahead = Target({0, 5, 40});
    engine::GameObject* behind = Target({0, 0, -40});
    engine::GameObject* right = Target({40, 0, 0});
    CompassMarkEvent::SetCompassMark(MarkOf(ahead));
    // A separate mark object for a target that already has one; it must be recognised by its
    // target.
    CompassMarkEvent::SetCompassMark(MarkOf(ahead));
    CompassMarkEvent::SetCompassMark(MarkOf(behind));
    CompassMarkEvent::SetCompassMark(MarkOf(right));
    ASSERT_EQ(compass->Marks.size(), 3u) << "a second mark for a target makes no second icon";
    EXPECT_EQ(compass->Panel.get()->childCount(), 3);
    compass->UpdateCompass();
    EXPECT_NEAR(MarkX(0), 0, 0.01f) << "ahead (its height does not count)";
    // Straight behind is 180 or -180 degrees, so the icon may sit at either end, 360 units from
    // the middle. The sign is left open.
    EXPECT_NEAR(std::fabs(MarkX(1)), 360, 0.01f) << "behind";
    EXPECT_NEAR(MarkX(2), 180, 0.01f) << "to the right";

    // Hidden and shown, removed, and unknown targets only logged.
    CompassMarkEvent::ShowMark(right->transform(), false);
    // The third mark belongs to the target on the right, as the doubled one took no place in the
    // list.
    EXPECT_FALSE(compass->Marks[2]->MarkUI.get()->gameObject()->activeSelf());
    // Starts here so that only the three calls for the unknown target are counted. Each of them
    // logs one line and leaves the marks alone.
    engine::LogCapture log;
    engine::GameObject* stranger = Target({1, 0, 1});
    stranger->SetName("Stranger");
    CompassMarkEvent::DestroyMark(stranger->transform());
    CompassMarkEvent::ShowMark(stranger->transform(), true);
    compass->ShowMark(true, stranger->transform());
    EXPECT_EQ(log.Count("This target: Stranger doesn't have a mark."), 2);
    EXPECT_EQ(log.Count("This transform doesn't have any mark created."), 1);
    CompassMarkEvent::DestroyMark(behind->transform());
    EXPECT_EQ(compass->Marks.size(), 2u);
    // A destroyed target's mark goes at the next pass.
    engine::DestroyImmediate(ahead);
    // Destroying a plain target sends no event; the mark stays in the list until this pass finds
    // its target gone.
    compass->UpdateCompass();
    EXPECT_EQ(compass->Marks.size(), 1u);
}

TEST_F(CompassTest, ALevelMarkRegistersAtStartAndGoesWithItsObject) {
    engine::GameObject* flag = Target({0, 0, 10});
    auto* mark = flag->AddComponent<kx_CompassMark>();
    // One frame lets the component start, and that is when it registers its mark.
    engine.Tick(0.02f);
    EXPECT_TRUE(mark->MarkSet);
    ASSERT_EQ(compass->Marks.size(), 1u);
    // Switching the object off only hides the icon; the mark stays in the list.
    flag->SetActive(false);
    EXPECT_FALSE(compass->Marks[0]->MarkUI.get()->gameObject()->activeSelf());
    engine::DestroyImmediate(flag);
    // Empty without another pass: the component removes its own mark when it is destroyed, unlike
    // the bare marks of the test before.
    EXPECT_TRUE(compass->Marks.empty());
}
