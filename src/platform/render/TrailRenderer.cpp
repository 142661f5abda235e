/*
 * Records where a moving object has been as timed points, oldest first. While its owner is active
 * the trail is registered with the render service, which calls Sample for each frame to drop old
 * points and add new ones. The accessors and bounds read the same list.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/RenderService.h"

namespace engine {

double TrailRenderer::Now() const {
    Engine* e = Engine::TryCurrent();
    return e ? e->time().time : 0.0;
}

void TrailRenderer::OnOwnerActivated() { RenderService::Get().AddTrail(this); }

void TrailRenderer::OnOwnerDeactivated() {
    // Find can return null, and then there is no service to leave.
    if (RenderService* s = RenderService::Find()) s->RemoveTrail(this);
}

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return points_[static_cast<std::size_t>(index)].position;
}

std::vector<Vector3> TrailRenderer::GetPositions() const {
    std::vector<Vector3> out;
    out.reserve(points_.size());
    for (const Point& p : points_) out.push_back(p.position);
    return out;
}

void TrailRenderer::AddPosition(const Vector3& position) {
    points_.push_back({position, Now()});
    hadPoints_ = true;
}

void TrailRenderer::Sample() {
    const double now = Now();
    // Expiry runs first, so a trail emptied here can start again below without having to cover
    // minVertexDistance.
    points_.erase(std::remove_if(points_.begin(), points_.end(),
                                 [&](const Point& p) { return now - p.time > static_cast<double>(time); }),
                  points_.end());
    if (enabled() && emitting) {
        const Vector3 here = transform()->position();
        // Distance is measured from the last stored point, not the last frame, so slow movement
        // adds up.
        if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance)
            AddPosition(here);
    }
    // hadPoints_ spares a trail that has not started yet. While emission is on, the list was
    // refilled just above, so this happens once emission stops.
    if (autodestruct && hadPoints_ && points_.empty()) Destroy(gameObject());
}

Bounds TrailRenderer::bounds() const {
    if (points_.empty()) return Bounds(transform()->position(), Vector3::zero());
    Bounds b(points_[0].position, Vector3::zero());
    for (const Point& p : points_) b.Encapsulate(p.position);
    b.Expand(Mathf::Max(startWidth, endWidth) * widthMultiplier);
    return b;
}

}  // namespace engine
