#include "platform/net/NetStream.h"

namespace engine::net {

void NetStream::SendNext(NetValue value) {
    if (writing_) values_.Push(std::move(value));
}

NetValue NetStream::ReceiveNext() {
    if (writing_ || read_ >= values_.size()) return NetValue();
    return values_[read_++];
}

}  // namespace engine::net
