#pragma once
// An address as it may be written to the log: without its query and fragment, which carry tokens,
// referral codes and other values that must not reach log files.

#include <string>
#include <string_view>

namespace engine {

inline std::string LoggableUrl(std::string_view url) {
    return std::string(url.substr(0, url.find_first_of("?#")));
}

}  // namespace engine
