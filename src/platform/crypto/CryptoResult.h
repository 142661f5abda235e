#pragma once
// The outcome of an operation that can fail on its input (bad key, bad
// padding, text too long for the key). Nothing in the crypto layer throws.
// Error texts describe the failure, never the key or the data.

#include <string>

#include "platform/data/Bytes.h"

namespace engine {

struct CryptoResult {
    bool ok = false;
    Bytes data;
    std::string error;
    explicit operator bool() const { return ok; }

    static CryptoResult Success(Bytes bytes) { return {true, std::move(bytes), {}}; }
    static CryptoResult Failure(std::string message) { return {false, {}, std::move(message)}; }
};

}  // namespace engine
