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

// The tuning fields, named alike in the preset and the stored record.
template <class From, class To>
void CopyTuning(const From& from, To& to) {
    to.shakeMethod = from.shakeMethod;
    to.Duration = from.Duration;
    to.amplitude = from.amplitude;
    to.frequency = from.frequency;
    to.octaves = from.octaves;
    to.persistance = from.persistance;
    to.lacunarity = from.lacunarity;
    to.burstFrequency = from.burstFrequency;
    to.burstContrast = from.burstContrast;
    to.fadeInTime = from.fadeInTime;
    to.Loop = from.Loop;
}
}  // namespace

void WriteJsonValue(engine::Json& out, const ShakerPresent& p) {
    ShakeTuning t;
    CopyTuning(p, t);
    engine::WriteJson(out, t);
}

void ReadJsonValue(const engine::Json& in, ShakerPresent& p, engine::JsonReadContext& context) {
    ShakeTuning t;
    CopyTuning(p, t);  // fields the text leaves out keep the preset's values
    engine::ReadJson(in, t, context);
    CopyTuning(t, p);
}

std::shared_ptr<const JetpackData> JetpackData::Instance() {
    // Read again on every access: a fresh record, not the shared cached one.
    auto& assets = engine::Engine::Current().GetService<engine::AssetService>();
    auto fresh = std::make_shared<JetpackData>();
    if (assets.Exists(kAssetName)) *fresh = *assets.Load<JetpackData>(kAssetName);
    return fresh;
}

}  // namespace Vantor
