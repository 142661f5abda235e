/*
 * Samples the service's traffic counters at a fixed interval, logs them and draws a short summary
 * on screen. Start launches WaitForGameData, which decides whether this component stays and only
 * then starts the repeating LogStats. LogStats turns running totals into differences against the
 * previous sample, and OnGUI draws what Lines builds from the results. Drawing goes on between
 * samples with the last values.
 */
#include "foundation/net/kx_RoomNetworkStats.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "foundation/config/kx_GameData.h"
#include "platform/gui/GUI.h"
#include "platform/net/NetworkService.h"
#include "platform/text/Format.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_RoomNetworkStats> t_instance;
}

// Picks the unit by the power of 1024: 1536 has a logarithm of about 1.06 to that base, cut to 1,
// so it is shown as 1.5 with the suffix at index 1.
std::string kx_RoomNetworkStats::SizeSuffix(long long value, int decimalPlaces) {
    // LLONG_MIN has no positive counterpart, so negating it would overflow; LLONG_MAX is one less
    // and stands in for it.
    if (value < 0) return "-" + SizeSuffix(value == LLONG_MIN ? LLONG_MAX : -value, decimalPlaces);
    // Left open on purpose of the two returns below, which add the closing brace: one decimal
    // place gives {0:n1}. Negative places count as 0.
    const std::string number = "{0:n" + std::to_string(decimalPlaces < 0 ? 0 : decimalPlaces);
    // Zero must leave here, since its logarithm is not finite.
    if (value == 0) return engine::Format(number + "} bytes", 0.0);
    int magnitude = static_cast<int>(std::log(static_cast<double>(value)) / std::log(1024.0));
    // Values beyond the last suffix stay in that unit with a larger number, instead of reading
    // past the table.
    if (magnitude >= static_cast<int>(SizeSuffixes.size())) magnitude = static_cast<int>(SizeSuffixes.size()) - 1;
    const double scaled = static_cast<double>(value) / std::pow(1024.0, magnitude);
    return engine::Format(number + "} {1}", scaled, SizeSuffixes[static_cast<std::size_t>(magnitude)]);
}

// InvokeRepeating finds LogStats by this name, so the two strings must stay the same.
void kx_RoomNetworkStats::Awake() { RegisterMethod("LogStats", [this] { LogStats(); }); }

void kx_RoomNetworkStats::Start() { StartCoroutine(WaitForGameData(), "WaitForGameData"); }

void kx_RoomNetworkStats::LogStats() {
    const engine::net::NetworkService& net = engine::net::Network();
    if (!LogTrafficStats || !net.IsConnected()) return;
    const engine::net::TrafficStats& t = net.traffic();
    // The counters are running totals: 120 messages now and 100 at the last sample give 20.
    DownCommandsStimated = static_cast<int>(t.messagesIn - lastIn_);
    UpCommandsStimated = static_cast<int>(t.messagesOut - lastOut_);
    // One message travels in one package here; the bytes tell them apart.
    DownPackagesStimated = DownCommandsStimated;
    UpPackagesStimated = UpCommandsStimated;
    LastValuesList = ValuesList;
    // Rates divide the growth by the interval in whole numbers: 4096 more bytes at an UpdateRate
    // of 2 give 2048 per second. The lower bound of 1 prevents a division by zero.
    ValuesList = {{"In Calls", std::to_string(t.messagesIn)},
                  {"Out Calls", std::to_string(t.messagesOut)},
                  {"In Bytes", SizeSuffix(static_cast<long long>(t.bytesIn))},
                  {"Out Bytes", SizeSuffix(static_cast<long long>(t.bytesOut))},
                  {"In Bytes/s", SizeSuffix(static_cast<long long>((t.bytesIn - lastBytesIn_) / std::max(1, UpdateRate)))},
                  {"Out Bytes/s",
                   SizeSuffix(static_cast<long long>((t.bytesOut - lastBytesOut_) / std::max(1, UpdateRate)))},
                  {"Dropped", std::to_string(t.dropped)},
                  {"Ping", std::to_string(net.GetPing())}};
    // Stored only after the differences and rates above have used the old totals; moved earlier,
    // all of them would come out as 0.
    lastIn_ = t.messagesIn;
    lastOut_ = t.messagesOut;
    lastBytesIn_ = t.bytesIn;
    lastBytesOut_ = t.bytesOut;
    std::string line = "Network stats:";
    for (const StatInfo& stat : ValuesList) line += " " + stat.Variable + " " + stat.Value + ";";
    engine::Debug::Log(line);
}

void kx_RoomNetworkStats::OnGUI() {
    // Set at the end of WaitForGameData, so a component that is about to be removed draws nothing.
    if (!isInitialized) return;
    engine::Rect row{m_GUIArea.x, m_GUIArea.y, m_GUIArea.width, 20};
    for (const std::string& line : Lines()) {
        // Only whole rows are drawn: an area 90 high fits four rows of 20, as the fifth would end
        // at 100.
        if (row.y + row.height > m_GUIArea.y + m_GUIArea.height) break;
        engine::GUI::Label(row, engine::GUIContent(line));
        row.y += row.height;
    }
}

engine::Routine kx_RoomNetworkStats::WaitForGameData() {
    while (!kx_GameData::Instance()) co_await engine::NextFrame();
    // Read once, when the game data appears; here the whole object goes, while a duplicate below
    // loses just its component.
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
    // Every UpdateRate seconds; a turn logs only while LogTrafficStats is set (it may be set later).
    InvokeRepeating("LogStats", static_cast<float>(UpdateRate), static_cast<float>(UpdateRate));
}

// The ping is read afresh on each call, while the other figures date from the last LogStats turn
// that got past its checks.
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
