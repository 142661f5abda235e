#pragma once
// A trail left behind a moving object: while emitting, a point is added each
// frame the object has moved at least minVertexDistance; points older than
// `time` seconds fade out and are dropped.

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    float time = 5.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    // Destroys the object once the trail has no points left (after it had some).
    bool autodestruct = false;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const;
    std::vector<Vector3> GetPositions() const;
    void AddPosition(const Vector3& position);
    // Removes every point.
    void Clear() { points_.clear(); }

    Bounds bounds() const override;

    // One frame of the trail (called by the render service).
    void Sample();

protected:
    void OnOwnerActivated() override;
    void OnOwnerDeactivated() override;

private:
    struct Point {
        Vector3 position;
        double time;
    };
    double Now() const;
    std::vector<Point> points_;
    bool hadPoints_ = false;
};

}  // namespace engine
