#pragma once
// How a curve or a clip continues past its ends. Once and Clamp are the same
// mode; curves treat Default and ClampForever as Clamp.

namespace engine {

enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

}  // namespace engine
