#pragma once
// An optional developer overlay with the connection's ping and traffic figures.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Rect.h"

namespace Vantor {

class kx_RoomNetworkStats : public engine::Behaviour {
public:
    enum class LogType { Full = 0, Resume = 1 };
    struct StatInfo {
        std::string Variable;
        std::string Value;
    };

    static constexpr std::array<std::string_view, 9> SizeSuffixes = {"bytes", "KB", "MB", "GB", "TB",
                                                                     "PB",    "EB", "ZB", "YB"};

    int UpdateRate = 5;
    LogType m_LogType = LogType::Resume;
    bool LogTrafficStats = false;
    engine::Rect m_GUIArea{25, 10, 300, 500};
    int DownCommandsStimated = 0;
    int UpCommandsStimated = 0;
    int DownPackagesStimated = 0;
    int UpPackagesStimated = 0;
    std::vector<StatInfo> ValuesList;
    std::vector<StatInfo> LastValuesList;
    bool isInitialized = false;

    void Awake() override;
    void Start() override;
    void OnGUI() override;
    // While LogTrafficStats is set: the connection's traffic figures as pairs ("In Calls", "Out Calls",
    // ...), logged in one line; the estimated counters are the calls and packages since the last turn.
    void LogStats();

    // A byte count scaled by powers of 1024 with its unit ("1.5 KB").
    static std::string SizeSuffix(long long value, int decimalPlaces = 1);
    // The overlay's lines, for whatever draws it inside m_GUIArea.
    std::vector<std::string> Lines() const;

private:
    engine::Routine WaitForGameData();
    std::uint64_t lastIn_ = 0, lastOut_ = 0, lastBytesIn_ = 0, lastBytesOut_ = 0;
};

}  // namespace Vantor
