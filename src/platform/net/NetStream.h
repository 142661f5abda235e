#pragma once
// The ordered values of one stream update of a network view: the owner writes
// them, the other clients read them back in the same order.

#include <cstddef>

#include "platform/net/NetValue.h"

namespace engine::net {

class StreamValues;

class NetStream {
public:
    static NetStream ForWriting() { return NetStream(true, NetArray{}); }
    static NetStream ForReading(NetArray values) { return NetStream(false, std::move(values)); }
    // Reads the values from their wire form as they are asked for (none is
    // built before). `values` must outlive the stream.
    static NetStream ForReading(const StreamValues& values);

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
    std::size_t Count() const { return count_; }
    std::size_t Remaining() const { return count_ - read_; }
    // Every value (a stream read from the wire decodes them all here, once).
    const NetArray& values() const;
    NetArray Take();

private:
    NetStream(bool writing, NetArray values)
        : writing_(writing), values_(std::move(values)), count_(values_.size()), decoded_(true) {}
    bool writing_;
    mutable NetArray values_;
    std::size_t count_ = 0;
    std::size_t read_ = 0;
    const StreamValues* encoded_ = nullptr;  // reading from the wire form
    std::size_t offset_ = 0;                  // of the next value in encoded_
    mutable bool decoded_ = false;            // values_ holds every value
};

}  // namespace engine::net
