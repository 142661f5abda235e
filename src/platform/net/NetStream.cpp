/*
 * Stores or replays the ordered values of one stream update, from a NetArray or straight from the
 * wire form. read_ advances in both modes, so a stream that values() decodes midway carries on at
 * the same item.
 */
#include "platform/net/NetStream.h"

#include "platform/net/StreamValues.h"
#include "platform/net/ValueCodec.h"
#include "platform/net/Wire.h"

namespace engine::net {

NetStream NetStream::ForReading(const StreamValues& values) {
    NetStream s(false, NetArray{});
    s.decoded_ = false;
    s.encoded_ = &values;
    s.count_ = values.size();
    s.offset_ = values.itemsOffset();
    return s;
}

void NetStream::SendNext(NetValue value) {
    if (!writing_) return;
    values_.Push(std::move(value));
    count_ = values_.size();
}

NetValue NetStream::ReceiveNext() {
    if (writing_ || read_ >= count_) return NetValue();
    if (decoded_) return values_[read_++];
    // The array was checked whole when its message was decoded.
    WireReader r(encoded_->bytes().subspan(offset_));
    NetValue v;
    const NetType elem = encoded_->elementType();
    // Items of an object array carry their own type tag; those of a typed array are bare payloads.
    const bool ok = elem == NetType::Null ? ReadValue(r, v) : ReadPayload(r, elem, v);
    offset_ += r.position();
    ++read_;
    return ok ? v : NetValue();
}

const NetArray& NetStream::values() const {
    if (!decoded_) {
        values_ = encoded_->ToArray();
        decoded_ = true;
    }
    return values_;
}

NetArray NetStream::Take() {
    // Fills values_ first if the stream still reads from the wire form.
    values();
    count_ = 0;
    read_ = 0;
    return std::move(values_);
}

}  // namespace engine::net
