#pragma once
// Position and rotation of a networked body on the machines that only watch
// it: the owner writes its local position / rotation into the stream, each
// copy keeps the last few updates stamped with the server time at which they
// were routed, and shows the value a short, fixed delay in the past,
// interpolated between the two updates around that time (so a copy moves
// smoothly whatever the frame rate and however updates bunch up). Game code
// shared by players and vehicles.

#include <cstddef>
#include <deque>
#include <optional>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/net/NetStream.h"

namespace Vantor {

// How a copy follows: whether it follows at all, and how far behind the
// server clock it shows the body (about two stream updates).
class kx_TransformSyncModel {
public:
    bool SynchronizeEnabled = true;
    double InterpolationDelay = 0.15;  // seconds
    std::size_t MaxSamples = 8;
};

template <class T>
class kx_TransformSnapshots {
public:
    explicit kx_TransformSnapshots(kx_TransformSyncModel model = {}) : model_(model) {}

    const kx_TransformSyncModel& model() const { return model_; }
    kx_TransformSyncModel& model() { return model_; }

    // Owner: the value of this update.
    void OnWrite(engine::net::NetStream& stream, const T& value) const { stream.SendNext(engine::net::NetValue(value)); }

    // Copy: one received value routed at serverTime. An update older than the
    // newest kept is ignored (the stream carries no sequence of its own).
    void Push(const T& value, double serverTime) {
        if (!samples_.empty() && serverTime < samples_.back().time) return;
        if (!samples_.empty() && serverTime == samples_.back().time) {
            samples_.back().value = value;
            return;
        }
        samples_.push_back({serverTime, value});
        while (samples_.size() > model_.MaxSamples) samples_.pop_front();
    }
    bool HasSample() const { return !samples_.empty(); }
    std::size_t SampleCount() const { return samples_.size(); }
    void Clear() { samples_.clear(); }

    // The value to show at server time `now`, or nothing before any update.
    std::optional<T> Evaluate(double now) const {
        if (samples_.empty()) return std::nullopt;
        const double t = now - model_.InterpolationDelay;
        if (t <= samples_.front().time) return samples_.front().value;
        if (t >= samples_.back().time) return samples_.back().value;
        for (std::size_t i = 1; i < samples_.size(); ++i) {
            const Sample& b = samples_[i];
            if (t > b.time) continue;
            const Sample& a = samples_[i - 1];
            const float f = static_cast<float>((t - a.time) / (b.time - a.time));
            return Blend(a.value, b.value, f);
        }
        return samples_.back().value;
    }

private:
    struct Sample {
        double time;
        T value;
    };
    static engine::Vector3 Blend(const engine::Vector3& a, const engine::Vector3& b, float f) {
        return engine::Vector3::Lerp(a, b, f);
    }
    static engine::Quaternion Blend(const engine::Quaternion& a, const engine::Quaternion& b, float f) {
        return engine::Quaternion::Slerp(a, b, f);
    }

    kx_TransformSyncModel model_;
    std::deque<Sample> samples_;
};

using kx_PositionSync = kx_TransformSnapshots<engine::Vector3>;
using kx_RotationSync = kx_TransformSnapshots<engine::Quaternion>;

}  // namespace Vantor
