#include "player/controller/JetpackData.h"

#include "platform/assets/AssetService.h"

namespace Vantor {

namespace {
struct ShakeTuning {
    ShakerPresent::ShakeMethod shakeMethod = ShakerPresent::ShakeMethod::PerlinNoise;
    float Duration = 0.4f;
    float amplitude = 1;
    float frequency = 0.98f;
    int octaves = 2;
    float persistance = 0.2f;
    float lacunarity = 20;
    float burstFrequency = 0.5f;
    int burstContrast = 2;
    float fadeInTime = 0.2f;
    bool Loop = false;
    VANTOR_FIELDS(ShakeTuning, shakeMethod, Duration, amplitude, frequency, octaves, persistance, lacunarity,
                  burstFrequency, burstContrast, fadeInTime, Loop)
};
}  // namespace

void WriteJsonValue(engine::Json& out, const ShakerPresent& p) {
    ShakeTuning t;
    t.shakeMethod = p.shakeMethod;
    t.Duration = p.Duration;
    t.amplitude = p.amplitude;
    t.frequency = p.frequency;
    t.octaves = p.octaves;
    t.persistance = p.persistance;
    t.lacunarity = p.lacunarity;
    t.burstFrequency = p.burstFrequency;
    t.burstContrast = p.burstContrast;
    t.fadeInTime = p.fadeInTime;
    t.Loop = p.Loop;
    engine::WriteJson(out, t);
}

void ReadJsonValue(const engine::Json& in, ShakerPresent& p, engine::JsonReadContext& context) {
    ShakeTuning t;
    t.shakeMethod = p.shakeMethod;
    t.Duration = p.Duration;
    t.amplitude = p.amplitude;
    t.frequency = p.frequency;
    t.octaves = p.octaves;
    t.persistance = p.persistance;
    t.lacunarity = p.lacunarity;
    t.burstFrequency = p.burstFrequency;
    t.burstContrast = p.burstContrast;
    t.fadeInTime = p.fadeInTime;
    t.Loop = p.Loop;
    engine::ReadJson(in, t, context);
    p.shakeMethod = t.shakeMethod;
    p.Duration = t.Duration;
    p.amplitude = t.amplitude;
    p.frequency = t.frequency;
    p.octaves = t.octaves;
    p.persistance = t.persistance;
    p.lacunarity = t.lacunarity;
    p.burstFrequency = t.burstFrequency;
    p.burstContrast = t.burstContrast;
    p.fadeInTime = t.fadeInTime;
    p.Loop = t.Loop;
}

std::shared_ptr<const JetpackData> JetpackData::Instance() {
    // Read again on every access: a fresh record, not the shared cached one.
    auto& assets = engine::Engine::Current().GetService<engine::AssetService>();
    auto fresh = std::make_shared<JetpackData>();
    if (assets.Exists(kAssetName)) *fresh = *assets.Load<JetpackData>(kAssetName);
    return fresh;
}

}  // namespace Vantor
