#pragma once
// The spin-wheel configuration asset "SpinWheel" and the exchange with the
// account server's wheel script.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/data/JsonRecord.h"
#include "foundation/records/SpinWheelRecords.h"

namespace Vantor {

class zt_SpinWheelData {
public:
    int paidSpinCoin = 2000;
    std::vector<SpinWheel::Wheel> wheels;
    int version = 1;
    std::vector<WheelData> wheelDatas;

    // Loaded by name on every access (a fresh copy with defaults when the data has none).
    static std::shared_ptr<const zt_SpinWheelData> Instance();

    // The wheel script: the settings' host path followed by this file name.
    static std::string ScriptUrl();
    // Posts "type" = 1 to the wheel script and calls back with the reply text, or "error" when the
    // request fails or takes longer than timeoutSeconds. Never blocks the frame.
    static void GetServerData(std::function<void(const std::string&)> callback, float timeoutSeconds = 10.0f);
    // A routine that waits for GetServerData and leaves the reply text in *reply.
    static engine::Routine AwaitServerData(std::shared_ptr<std::string> reply, float timeoutSeconds = 10.0f);
    // {"metadata": "<JSON text of the sector list>", "version": n}; nothing (logged) for anything else.
    static std::optional<SpinWheelInternalData> ParseServerData(const std::string& text);

    VANTOR_FIELDS(zt_SpinWheelData, paidSpinCoin, wheels, version, wheelDatas)
};

}  // namespace Vantor
