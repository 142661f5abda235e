/*
 * Folds bytes into a running hash, so the result depends on their order but not on how they are
 * split between calls.
 */
#pragma once
// FNV-1a, 64 bits: file checksums and build fingerprints.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine::nav_detail {

class Fnv {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 1099511628211ull;
        }
    }
    template <class T>
    void Value(const T& v) {
        // Takes the object's raw bytes, so padding and the machine's byte order affect the result.
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        Bytes(raw, sizeof(T));
    }
    std::uint64_t hash() const { return hash_; }

private:
    std::uint64_t hash_ = 1469598103934665603ull;
};

}  // namespace engine::nav_detail
