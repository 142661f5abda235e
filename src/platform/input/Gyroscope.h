#pragma once
// The device gyroscope. Readings are fed by the device layer (or a test) and
// read as zero while the gyroscope is disabled; it starts disabled.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class Gyroscope {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    float updateInterval() const { return updateInterval_; }
    void SetUpdateInterval(float seconds) { updateInterval_ = seconds > 0 ? seconds : updateInterval_; }

    // Radians per second about each axis.
    Vector3 rotationRate() const { return enabled_ ? rotationRate_ : Vector3::zero(); }
    Vector3 rotationRateUnbiased() const { return enabled_ ? rotationRateUnbiased_ : Vector3::zero(); }
    Quaternion attitude() const { return enabled_ ? attitude_ : Quaternion::identity(); }
    Vector3 gravity() const { return enabled_ ? gravity_ : Vector3::zero(); }
    Vector3 userAcceleration() const { return enabled_ ? userAcceleration_ : Vector3::zero(); }

    // Device side ---------------------------------------------------------------
    // A rate without a separate unbiased reading sets both.
    void FeedRotationRate(const Vector3& rate) { rotationRate_ = rotationRateUnbiased_ = rate; }
    void FeedRotationRate(const Vector3& rate, const Vector3& unbiased) {
        rotationRate_ = rate;
        rotationRateUnbiased_ = unbiased;
    }
    void FeedAttitude(const Quaternion& q) { attitude_ = q; }
    void FeedGravity(const Vector3& g) { gravity_ = g; }
    void FeedUserAcceleration(const Vector3& a) { userAcceleration_ = a; }

private:
    bool enabled_ = false;
    float updateInterval_ = 1.0f / 60.0f;
    Vector3 rotationRate_;
    Vector3 rotationRateUnbiased_;
    Quaternion attitude_ = Quaternion::identity();
    Vector3 gravity_{0, -1, 0};
    Vector3 userAcceleration_;
};

}  // namespace engine
