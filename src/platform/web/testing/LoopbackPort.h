#pragma once

namespace engine::testing {

// A loopback TCP port nobody listens on at the time of the call (for
// connection-refused cases).
int UnusedLoopbackPort();

}  // namespace engine::testing
