#pragma once
// NetValue <-> bytes. Values carry a one-byte type tag; typed arrays carry the
// element tag once. Decoding is bounded: nesting depth and every count are
// checked against the input, so hostile bytes cannot crash or balloon.

#include "platform/net/NetValue.h"
#include "platform/net/Wire.h"

namespace engine::net {

constexpr int kMaxValueDepth = 16;
constexpr std::uint32_t kMaxHashtableEntries = 4096;

void WriteValue(WireWriter& w, const NetValue& v);
void WriteArray(WireWriter& w, const NetArray& a);
void WriteHashtable(WireWriter& w, const NetHashtable& t);

// Each returns false (reader failed) on malformed input.
bool ReadValue(WireReader& r, NetValue& out, int depth = 0);
bool ReadArray(WireReader& r, NetArray& out, int depth = 0);
bool ReadHashtable(WireReader& r, NetHashtable& out, int depth = 0);

// One untagged value of type t (an item of a typed array).
bool ReadPayload(WireReader& r, NetType t, NetValue& out, int depth = 0);
// Checks one value as ReadValue does and steps over it, building nothing for
// plain values (scalars, text, byte arrays).
bool SkipValue(WireReader& r, int depth = 0);
// Checks an array as ReadArray does and steps over it; its count in `count`.
bool SkipArray(WireReader& r, std::uint32_t& count, int depth = 0);

}  // namespace engine::net
