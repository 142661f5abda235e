#pragma once
// The ordered values of one stream update of a network view: the owner writes
// them, the other clients read them back in the same order.

#include <cstddef>

#include "platform/net/NetValue.h"

namespace engine::net {

class NetStream {
public:
    static NetStream ForWriting() { return NetStream(true, NetArray{}); }
    static NetStream ForReading(NetArray values) { return NetStream(false, std::move(values)); }

    bool IsWriting() const { return writing_; }
    bool IsReading() const { return !writing_; }
    void SendNext(NetValue value);
    // The next value; null once all were read.
    NetValue ReceiveNext();
    // Reads the next value into `value` when it has exactly type T (writing:
    // sends it). False (value unchanged) when the type differs.
    template <class T>
    bool Serialize(T& value) {
        if (writing_) {
            SendNext(NetValue(value));
            return true;
        }
        NetValue v = ReceiveNext();
        if (const T* p = v.Get<T>()) {
            value = *p;
            return true;
        }
        return false;
    }
    std::size_t Count() const { return values_.size(); }
    std::size_t Remaining() const { return values_.size() - read_; }
    const NetArray& values() const { return values_; }
    NetArray Take() { return std::move(values_); }

private:
    NetStream(bool writing, NetArray values) : writing_(writing), values_(std::move(values)) {}
    bool writing_;
    NetArray values_;
    std::size_t read_ = 0;
};

}  // namespace engine::net
