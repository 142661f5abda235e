/*
 * Times small operations of the math library one by one, each in its own loop. Results go through
 * DoNotOptimize so the compiler cannot drop the work, and several loops step their input so that
 * successive calls differ.
 */
#include <benchmark/benchmark.h>

#include "platform/math/Math.h"

namespace engine {
namespace {

void BM_QuaternionRotateVector(benchmark::State& state) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    Vector3 v{1, 2, 3};
    for (auto _ : state) {
        // Each result is the next input, so the rotations form a chain and cannot overlap. A unit
        // rotation keeps the length near 3.74.
        v = q * v;
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_QuaternionRotateVector);

void BM_EulerRoundTrip(benchmark::State& state) {
    float yaw = 0;
    for (auto _ : state) {
        yaw += 0.37f;
        benchmark::DoNotOptimize(Quaternion::Euler(15, yaw, 5).eulerAngles());
    }
}
BENCHMARK(BM_EulerRoundTrip);

void BM_TrsAndInverse(benchmark::State& state) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    for (auto _ : state) {
        const Matrix4x4 m = Matrix4x4::TRS(Vector3{1, 2, 3}, q, Vector3::one());
        benchmark::DoNotOptimize(m.inverse());
    }
}
BENCHMARK(BM_TrsAndInverse);

void BM_RandomValue(benchmark::State& state) {
    // The fixed seed gives every run the same sequence.
    Random::InitState(1);
    for (auto _ : state) benchmark::DoNotOptimize(Random::value());
}
BENCHMARK(BM_RandomValue);

void BM_PerlinNoise(benchmark::State& state) {
    float x = 0;
    for (auto _ : state) {
        x += 0.013f;
        benchmark::DoNotOptimize(Mathf::PerlinNoise(x, x * 0.5f));
    }
}
BENCHMARK(BM_PerlinNoise);

void BM_CurveEvaluate(benchmark::State& state) {
    AnimationCurve c{{0, 0, 0, 1}, {0.3f, 1, 0, 0}, {0.6f, 0.4f, -1, -1}, {1, 0, 0, 0}};
    float t = 0;
    for (auto _ : state) {
        t += 0.001f;
        // Wrapping to 0 keeps t within the keys; one sweep takes about 1000 steps.
        if (t > 1) t = 0;
        benchmark::DoNotOptimize(c.Evaluate(t));
    }
}
BENCHMARK(BM_CurveEvaluate);

}  // namespace
}  // namespace engine
