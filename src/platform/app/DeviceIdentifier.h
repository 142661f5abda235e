#pragma once
// The device's unique identifier: 32 lower-case hex digits, made once per
// profile directory and kept in the file "device-id" there.

#include <string>

namespace engine {

// Reads the identifier kept in `directory`, or makes and keeps a new one when
// there is none or the kept one is not valid. Returns an identifier even when
// it cannot be written (it then lasts for this run only).
std::string LoadOrCreateDeviceIdentifier(const std::string& directory);

bool IsValidDeviceIdentifier(const std::string& id);

}  // namespace engine
