/*
 * Hashes room name, newline and password together into one SHA-256 hex digest.
 */
#include "platform/crypto/Hash.h"
#include "platform/net/Types.h"

namespace engine::net {

std::string RoomPasswordDigest(const std::string& roomName, const std::string& password) {
    return Sha256Hex(roomName + "\n" + password);
}

}  // namespace engine::net
