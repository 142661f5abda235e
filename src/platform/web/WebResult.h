#pragma once

#include <string_view>

namespace engine {

// Outcome of a web request. Any HTTP status of 400 or more is a ProtocolError;
// its body and code stay readable.
enum class WebResult {
    InProgress,
    Success,
    ConnectionError,
    ProtocolError,
    DataProcessingError,
};

constexpr std::string_view ToString(WebResult result) {
    switch (result) {
        case WebResult::InProgress: return "InProgress";
        case WebResult::Success: return "Success";
        case WebResult::ConnectionError: return "ConnectionError";
        case WebResult::ProtocolError: return "ProtocolError";
        case WebResult::DataProcessingError: return "DataProcessingError";
    }
    return "Unknown";
}

// A request that finished with anything but Success.
constexpr bool IsFailure(WebResult result) {
    return result != WebResult::Success && result != WebResult::InProgress;
}

}  // namespace engine
