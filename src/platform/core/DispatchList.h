#pragma once
// An ordered list of receivers for one per-frame call. Receivers are called in
// the order they were added; one removed and added again goes to the end.
// Adding or removing during a pass is allowed: a receiver removed during the
// pass is not called afterwards; one added during the pass is first called in
// the next pass, or in the same pass when it re-reads the count at every step.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

template <class T>
class DispatchList {
public:
    void Add(T* item) {
        if (!item || index_.count(item)) return;
        index_[item] = items_.size();
        items_.push_back(item);
    }

    void Remove(T* item) {
        auto it = index_.find(item);
        if (it == index_.end()) return;
        items_[it->second] = nullptr;
        index_.erase(it);
        ++holes_;
        // Compacting costs a pass over the list: done once holes are half of it,
        // so removing many receivers one by one stays linear.
        if (depth_ == 0 && holes_ * 2 > items_.size()) Compact();
    }

    bool Contains(const T* item) const { return index_.count(const_cast<T*>(item)) != 0; }
    std::size_t size() const { return index_.size(); }
    bool empty() const { return index_.empty(); }

    enum class Added { NextPass, SamePass };

    template <class F>
    void ForEach(F&& fn, Added added = Added::NextPass) {
        ++depth_;
        const std::size_t n = items_.size();
        try {
            for (std::size_t i = 0; i < (added == Added::SamePass ? items_.size() : n); ++i) {
                if (T* item = items_[i]) fn(item);
            }
        } catch (...) {
            --depth_;
            throw;
        }
        if (--depth_ == 0 && holes_ > 0) Compact();
    }

    // Snapshot of the live receivers in order.
    std::vector<T*> Items() const {
        std::vector<T*> out;
        out.reserve(index_.size());
        for (T* p : items_)
            if (p) out.push_back(p);
        return out;
    }

    void Clear() {
        if (depth_ > 0) {
            for (auto& p : items_) p = nullptr;
            index_.clear();
            holes_ = items_.size();
            return;
        }
        items_.clear();
        index_.clear();
        holes_ = 0;
    }

private:
    void Compact() {
        std::size_t w = 0;
        for (std::size_t r = 0; r < items_.size(); ++r) {
            if (T* p = items_[r]) {
                items_[w] = p;
                index_[p] = w;
                ++w;
            }
        }
        items_.resize(w);
        holes_ = 0;
    }

    std::vector<T*> items_;
    std::unordered_map<T*, std::size_t> index_;
    int depth_ = 0;
    std::size_t holes_ = 0;  // null slots in items_
};

}  // namespace engine
