#pragma once
// One encoded room-service message as it travels between client and server:
// shared, so one encoding reaches every receiver without a copy.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::net {

using Packet = std::shared_ptr<const std::vector<std::uint8_t>>;

// The largest message either side accepts.
constexpr std::size_t kMaxMessageBytes = 1u << 20;

}  // namespace engine::net
