#pragma once
// The server's records by connection id. Ids are handed out in order and
// never used again, so a table of pages indexed by the id finds a record
// with two reads (a hash map took three dependent cache misses at 8,000
// connections). A page goes once every id on it is gone, so the table
// stays the size of the ids in use, plus a pointer per 1,024 ids ever given.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::net {

template <class T>
class ConnectionTable {
public:
    // A new record for an id not in the table (default-constructed).
    T& Add(std::uint32_t id) {
        const std::size_t page = id >> kPageBits;
        if (page >= pages_.size()) pages_.resize(page + 1);
        if (!pages_[page]) pages_[page] = std::make_unique<Page>();
        Page& p = *pages_[page];
        auto& slot = p.slots[id & kMask];
        if (!slot) {
            slot = std::make_unique<T>();
            ++p.live;
            ++size_;
        }
        return *slot;
    }
    T* Find(std::uint32_t id) const {
        const std::size_t page = id >> kPageBits;
        if (page >= pages_.size() || !pages_[page]) return nullptr;
        return pages_[page]->slots[id & kMask].get();
    }
    void Erase(std::uint32_t id) {
        const std::size_t page = id >> kPageBits;
        if (page >= pages_.size() || !pages_[page]) return;
        Page& p = *pages_[page];
        auto& slot = p.slots[id & kMask];
        if (!slot) return;
        slot.reset();
        --size_;
        if (--p.live == 0) pages_[page].reset();
    }
    std::size_t size() const { return size_; }

private:
    static constexpr unsigned kPageBits = 10;
    static constexpr std::uint32_t kMask = (1u << kPageBits) - 1;
    struct Page {
        std::array<std::unique_ptr<T>, std::size_t{1} << kPageBits> slots;
        std::uint32_t live = 0;
    };
    std::vector<std::unique_ptr<Page>> pages_;
    std::size_t size_ = 0;
};

}  // namespace engine::net
