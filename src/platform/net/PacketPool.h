#pragma once
// Buffers for the messages a server sends, used again once every receiver
// has let go of them, so that routing a message costs no heap allocation in
// the steady state. Single-threaded use; a buffer's holders may release it
// on other threads.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/net/MessageCodec.h"

namespace engine::net {

class PacketPool {
public:
    template <class M>
    Packet Encode(const M& message) {
        std::shared_ptr<std::vector<std::uint8_t>>& slot = Take();
        WireWriter w(std::move(*slot));
        EncodeInto(w, message);
        *slot = w.Take();
        return slot;
    }
    // Buffers made (not taken again) since the pool began: how often routing allocated.
    std::uint64_t made() const { return made_; }

private:
    static constexpr std::size_t kSlots = 16;
    // A buffer grown past this goes when released (a rare large message
    // does not keep its memory for small ones).
    static constexpr std::size_t kKeepCapacity = 16 * 1024;

    std::shared_ptr<std::vector<std::uint8_t>>& Take() {
        for (std::size_t k = 0; k < kSlots; ++k) {
            auto& slot = slots_[(next_ + k) % kSlots];
            if (slot && slot.use_count() == 1 && slot->capacity() <= kKeepCapacity) {
                // The last holder's reads of the buffer happened before we write to it.
                std::atomic_thread_fence(std::memory_order_acquire);
                next_ = (next_ + k + 1) % kSlots;
                return slot;
            }
        }
        auto& slot = slots_[next_];
        next_ = (next_ + 1) % kSlots;
        slot = std::make_shared<std::vector<std::uint8_t>>();
        slot->reserve(256);
        ++made_;
        return slot;
    }

    std::array<std::shared_ptr<std::vector<std::uint8_t>>, kSlots> slots_;
    std::size_t next_ = 0;
    std::uint64_t made_ = 0;
};

}  // namespace engine::net
