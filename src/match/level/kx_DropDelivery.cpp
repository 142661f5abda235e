/*
 * Plays one supply delivery from start to end on the local client. Dispatch stores the drop's
 * data, puts the parts in their starting state and starts Deliver, a routine that grows the circle
 * and line, lowers the package, waits and then creates the kit. The object's own position is the
 * landing point for each of these stages, and the object destroys itself at the end.
 */
#include "match/level/kx_DropDelivery.h"

#include "foundation/pool/kx_StringUtility.h"
#include "match/level/kx_NetworkItem.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Text.h"

namespace Vantor {

namespace {
float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
}

void kx_DropDelivery::Dispatch(const DropData& data) {
    DeliveryTime = data.DeliveryDuration;
    InstacePrefab = data.DropPrefab;
    itemName_ = data.ItemName;
    lineRender = GetComponent<engine::LineRenderer>();
    // The root moves first because the package's height is measured from it. The kit and the
    // effect later appear at this slightly lowered point too.
    transform()->SetPosition(data.DropPosition + engine::Vector3{0, -0.1f, 0});
    if (engine::Transform* package = PackageHolder.get())
        package->SetPosition(transform()->position() + engine::Vector3{0, 500, 0});
    if (engine::Transform* circle = CircleTransform.get()) circle->SetLocalScale(engine::Vector3::zero());
    if (engine::LineRenderer* line = lineRender.get()) line->SetPosition(1, engine::Vector3::zero());
    if (engine::ui::Text* text = TimeText.get()) text->gameObject()->SetActive(false);
    StartCoroutine(Deliver(), "Deliver");
}

engine::Routine kx_DropDelivery::Deliver() {
    // The circle and the line to the sky grow.
    float d = 0;
    // Half a unit of progress per second makes this stage last about 2 s, whatever the frame rate.
    while (d < 1) {
        d += engine::Time::deltaTime() * 0.5f;
        const float t = LineExpandCurve.Evaluate(d);
        if (engine::Transform* circle = CircleTransform.get()) circle->SetLocalScale(engine::Vector3{3, 3, 3} * t);
        if (engine::LineRenderer* line = lineRender.get()) line->SetPosition(1, engine::Vector3{0, 500 * t, 0});
        co_await engine::NextFrame();
    }
    if (engine::Transform* circle = CircleTransform.get())
        if (auto* animator = circle->GetComponent<engine::Animator>()) animator->SetEnabled(true);
    engine::Transform* package = PackageHolder.get();
    // Taken once before the fall: the loop blends from this fixed point, and reading the moving
    // package instead would compound the motion each frame. Without a package the start is the
    // landing point, and the timing still runs.
    const engine::Vector3 start = package ? package->position() : transform()->position();
    if (engine::ui::Text* text = TimeText.get()) text->gameObject()->SetActive(true);

    // The fall.
    d = 0;
    while (d < 1) {
        // A delivery time of zero or less finishes the fall in one step instead of dividing by it.
        // With 10 s, d = 0.25 comes after 2.5 s: a linear curve puts the package 375 m up and the
        // text gets 7.5 s.
        d += DeliveryTime > 0 ? engine::Time::deltaTime() / DeliveryTime : 1.0f;
        // The reference is fetched again each frame, since the package may go away between frames.
        // The clamp stops the last step, where d can pass 1, from carrying it below the landing
        // point.
        if ((package = PackageHolder.get()))
            package->SetPosition(start + (transform()->position() - start) * Clamp01(DropCurve.Evaluate(d)));
        if (engine::ui::Text* text = TimeText.get())
            text->SetText(kx_StringUtility::GetTimeFormat(0.0f, DeliveryTime * (1 - Clamp01(d))));
        co_await engine::NextFrame();
    }

    co_await engine::WaitForSeconds(1.5f);
    const engine::Vector3 at = transform()->position();
    if (!DeliveryEffect.empty()) engine::Templates::Instantiate(DeliveryEffect, at, engine::Quaternion::identity());
    engine::GameObject* kit =
        InstacePrefab.empty() ? nullptr : engine::Templates::Instantiate(InstacePrefab, at, engine::Quaternion::identity());
    if (!kit) {
        engine::Debug::Log("No kit instance");
    } else if (!itemName_.empty()) {
        // The name has to reach the items here because it is made from the drop event, which lets
        // clients refer to the same item by name. Inactive children are searched too.
        for (kx_NetworkItem* item : kit->GetComponentsInChildren<kx_NetworkItem>(true)) item->SetItemName(itemName_);
    }
    if (DropSound) engine::AudioSource::PlayClipAtPoint(DropSound, at, 1.0f);
    engine::Destroy(gameObject());
}

}  // namespace Vantor
