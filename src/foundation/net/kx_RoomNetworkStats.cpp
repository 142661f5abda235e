#include "foundation/net/kx_RoomNetworkStats.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "foundation/config/kx_GameData.h"
#include "platform/net/NetworkService.h"
#include "platform/text/Format.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_RoomNetworkStats> t_instance;
}

std::string kx_RoomNetworkStats::SizeSuffix(long long value, int decimalPlaces) {
    if (value < 0) return "-" + SizeSuffix(value == LLONG_MIN ? LLONG_MAX : -value, decimalPlaces);
    const std::string number = "{0:n" + std::to_string(decimalPlaces < 0 ? 0 : decimalPlaces);
    if (value == 0) return engine::Format(number + "} bytes", 0.0);
    int magnitude = static_cast<int>(std::log(static_cast<double>(value)) / std::log(1024.0));
    if (magnitude >= static_cast<int>(SizeSuffixes.size())) magnitude = static_cast<int>(SizeSuffixes.size()) - 1;
    const double scaled = static_cast<double>(value) / std::pow(1024.0, magnitude);
    return engine::Format(number + "} {1}", scaled, SizeSuffixes[static_cast<std::size_t>(magnitude)]);
}

void kx_RoomNetworkStats::Start() { StartCoroutine(WaitForGameData(), "WaitForGameData"); }

engine::Routine kx_RoomNetworkStats::WaitForGameData() {
    while (!kx_GameData::Instance()) co_await engine::NextFrame();
    if (!kx_GameData::Instance()->ShowNetworkStats) {
        engine::Destroy(gameObject());
        co_return;
    }
    if (t_instance && t_instance.get() != this) {
        engine::Destroy(this);
        co_return;
    }
    t_instance = this;
    engine::DontDestroyOnLoad(gameObject());
    isInitialized = true;
}

std::vector<std::string> kx_RoomNetworkStats::Lines() const {
    std::vector<std::string> lines;
    lines.push_back(engine::Format("Ping: {0}", engine::net::Network().GetPing()));
    lines.push_back(engine::Format("{0}({1}) Calls", DownCommandsStimated, UpCommandsStimated));
    lines.push_back(engine::Format("{0}({1}) Packages", DownPackagesStimated, UpPackagesStimated));
    if (m_LogType == LogType::Full)
        for (const StatInfo& stat : ValuesList) lines.push_back(stat.Variable + ": " + stat.Value);
    return lines;
}

}  // namespace Vantor
