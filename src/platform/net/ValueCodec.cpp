/*
 * Turns network values into bytes and back, and can step over encoded values without building
 * them. A tagged value is a one-byte type followed by its payload; arrays and hashtables put a
 * count before their items and call back into the value functions for nested content. Readers and
 * skippers share one failure state in the WireReader and pass along a depth that is held against
 * kMaxValueDepth. The write, read and skip switches describe the same format, so a changed payload
 * has to be changed in each of them and in the two size tables.
 */
#include "platform/net/ValueCodec.h"

#include <unordered_set>

namespace engine::net {
namespace {

// Smallest encoding of one untagged payload of each type (for count checks).
std::size_t MinPayloadBytes(NetType t) {
    // Sizes leave out the tag. An Enum is a 2-byte typeId and at least one varint byte, so 3; a
    // nested Array is its element tag and at least one count byte, so 2. ReadArray and SkipArray
    // hand these numbers to Count, so a number above the true minimum could get valid arrays
    // refused.
    switch (t) {
        case NetType::Null: return 0;
        case NetType::Short: return 2;
        case NetType::Int:
        case NetType::Float: return 4;
        case NetType::Long:
        case NetType::Double:
        case NetType::Vector2: return 8;
        case NetType::Vector3: return 12;
        case NetType::Quaternion: return 16;
        case NetType::Enum: return 3;
        case NetType::Array: return 2;
        // Bool and Byte take one byte; String, ByteArray, Player and Hashtable begin with a
        // varint, which takes at least one.
        default: return 1;
    }
}

// Writes no tag, so the reader has to know the type already, either from the tag WriteValue puts
// in front or from the element type of a typed array. The Get results are dereferenced unchecked,
// which relies on the case having been chosen by the value's own type().
void WritePayload(WireWriter& w, const NetValue& v) {
    switch (v.type()) {
        case NetType::Null: break;
        case NetType::Bool: w.Bool(*v.Get<bool>()); break;
        case NetType::Byte: w.U8(*v.Get<std::uint8_t>()); break;
        case NetType::Short: w.I16(*v.Get<std::int16_t>()); break;
        case NetType::Int: w.I32(*v.Get<std::int32_t>()); break;
        case NetType::Long: w.I64(*v.Get<std::int64_t>()); break;
        case NetType::Float: w.F32(*v.Get<float>()); break;
        case NetType::Double: w.F64(*v.Get<double>()); break;
        case NetType::String: w.String(*v.Get<std::string>()); break;
        case NetType::Vector2: {
            auto& q = *v.Get<Vector2>();
            w.F32(q.x), w.F32(q.y);
            break;
        }
        case NetType::Vector3: {
            auto& q = *v.Get<Vector3>();
            w.F32(q.x), w.F32(q.y), w.F32(q.z);
            break;
        }
        case NetType::Quaternion: {
            auto& q = *v.Get<Quaternion>();
            // The order x, y, z, w is part of the format; ReadPayload takes the floats back in the
            // same order.
            w.F32(q.x), w.F32(q.y), w.F32(q.z), w.F32(q.w);
            break;
        }
        case NetType::Player: w.VarI32(v.Get<PlayerRef>()->actorNumber); break;
        case NetType::Enum: {
            auto& e = *v.Get<NetEnum>();
            w.U16(e.typeId);
            w.VarI32(e.value);
            break;
        }
        case NetType::ByteArray: {
            auto& b = *v.Get<ByteArray>();
            w.VarU32(static_cast<std::uint32_t>(b.size()));
            w.Bytes(b.data(), b.size());
            break;
        }
        case NetType::Array: WriteArray(w, *v.Get<NetArray>()); break;
        case NetType::Hashtable: WriteHashtable(w, *v.Get<NetHashtable>()); break;
    }
}

}  // namespace

// The type comes from the caller, who has read the tag or knows the array's element type. For
// plain types `out` is assigned even when the reader has failed, so it may be used only after a
// true result.
bool ReadPayload(WireReader& r, NetType t, NetValue& out, int depth) {
    switch (t) {
        case NetType::Null: out = NetValue(); break;
        case NetType::Bool: out = NetValue(r.Bool()); break;
        case NetType::Byte: out = NetValue(r.U8()); break;
        case NetType::Short: out = NetValue(r.I16()); break;
        case NetType::Int: out = NetValue(r.I32()); break;
        case NetType::Long: out = NetValue(r.I64()); break;
        case NetType::Float: out = NetValue(r.F32()); break;
        case NetType::Double: out = NetValue(r.F64()); break;
        case NetType::String: out = NetValue(r.String()); break;
        case NetType::Vector2: {
            Vector2 q;
            // The comma operator fixes the order of the reads; as arguments of one function call
            // they could run in any order and swap the components.
            q.x = r.F32(), q.y = r.F32();
            out = NetValue(q);
            break;
        }
        case NetType::Vector3: {
            Vector3 q;
            q.x = r.F32(), q.y = r.F32(), q.z = r.F32();
            out = NetValue(q);
            break;
        }
        case NetType::Quaternion: {
            Quaternion q;
            q.x = r.F32(), q.y = r.F32(), q.z = r.F32(), q.w = r.F32();
            out = NetValue(q);
            break;
        }
        case NetType::Player: out = NetValue(PlayerRef{r.VarI32()}); break;
        case NetType::Enum: {
            NetEnum e;
            e.typeId = r.U16();
            e.value = r.VarI32();
            out = NetValue(e);
            break;
        }
        case NetType::ByteArray: {
            // The count has to go through Count before it sizes the buffer, since it comes
            // straight from the input.
            std::uint32_t n = r.Count(1);
            ByteArray b(n);
            if (n) r.ReadBytes(b.data(), n);
            out = NetValue(std::move(b));
            break;
        }
        case NetType::Array: {
            NetArray a;
            // On failure the partly read container is dropped and `out` keeps its former value.
            if (!ReadArray(r, a, depth + 1)) return false;
            out = NetValue(std::move(a));
            break;
        }
        case NetType::Hashtable: {
            NetHashtable h;
            if (!ReadHashtable(r, h, depth + 1)) return false;
            out = NetValue(std::move(h));
            break;
        }
    }
    return r.ok();
}

namespace {

// Payload bytes of the fixed-size types by tag (0: variable or checked).
constexpr std::uint8_t kFixedPayload[kNetTypeCount] = {
    0,   // Null (no payload)
    0,   // Bool (checked: 0 or 1)
    1,   // Byte
    2,   // Short
    4,   // Int
    8,   // Long
    4,   // Float
    8,   // Double
    0,   // String
    8,   // Vector2
    12,  // Vector3
    16,  // Quaternion
    0, 0, 0, 0, 0,
};

// Steps over one untagged plain value with the checks ReadPayload makes;
// containers (rare inside a stream update) are read in full, so their checks
// (repeated keys, nesting) stay the decoder's own.
bool SkipHashtable(WireReader& r, int depth);

// Must consume exactly the bytes ReadPayload would, or whatever follows is read from the wrong
// place. Arrays go to SkipArray and hashtables to SkipHashtable, each one level deeper.
bool SkipPayload(WireReader& r, NetType t, int depth) {
    switch (t) {
        case NetType::Null: break;
        // Read rather than skipped, because a Bool byte has to be checked for being 0 or 1.
        case NetType::Bool: r.Bool(); break;
        case NetType::Byte: r.Skip(1); break;
        case NetType::Short: r.Skip(2); break;
        case NetType::Int:
        case NetType::Float: r.Skip(4); break;
        case NetType::Long:
        case NetType::Double:
        case NetType::Vector2: r.Skip(8); break;
        case NetType::Vector3: r.Skip(12); break;
        case NetType::Quaternion: r.Skip(16); break;
        case NetType::Player: r.VarI32(); break;
        case NetType::Enum:
            r.Skip(2);
            r.VarI32();
            break;
        case NetType::String: r.Skip(r.VarU32()); break;
        case NetType::ByteArray: r.Skip(r.Count(1)); break;
        case NetType::Array: {
            std::uint32_t count = 0;
            return SkipArray(r, count, depth + 1);
        }
        case NetType::Hashtable: return SkipHashtable(r, depth + 1);
    }
    return r.ok();
}

bool ReadTag(WireReader& r, NetType& t) {
    std::uint8_t tag = r.U8();
    // Checked before the tag is looked at, so that input that has ended is not reported as an
    // unknown type.
    if (!r.ok()) return false;
    // Range-checked before the cast, so the switches that follow see only declared types. On
    // failure `t` stays unset.
    if (tag >= kNetTypeCount) {
        r.Fail("unknown value type");
        return false;
    }
    t = static_cast<NetType>(tag);
    return true;
}

// A key is written with its own tag and is a String, a Byte or an Int. ReadKey and SkipHashtable
// accept just these three, so a new kind of key needs a branch in all three places.
void WriteKey(WireWriter& w, const NetKey& k) {
    if (auto* s = k.AsString()) {
        w.U8(static_cast<std::uint8_t>(NetType::String));
        w.String(*s);
    } else if (k.IsByte()) {
        w.U8(static_cast<std::uint8_t>(NetType::Byte));
        w.U8(k.AsByte());
    } else {
        w.U8(static_cast<std::uint8_t>(NetType::Int));
        w.I32(k.AsInt());
    }
}

bool ReadKey(WireReader& r, NetKey& out) {
    std::uint8_t tag = r.U8();
    switch (static_cast<NetType>(tag)) {
        case NetType::String: out = NetKey(r.String()); break;
        case NetType::Byte: out = NetKey(r.U8()); break;
        case NetType::Int: out = NetKey(r.I32()); break;
        default: r.Fail("bad hashtable key type"); return false;
    }
    return r.ok();
}

}  // namespace

void WriteValue(WireWriter& w, const NetValue& v) {
    w.U8(static_cast<std::uint8_t>(v.type()));
    WritePayload(w, v);
}

// The element type is written once. In a typed array the items follow without tags, in an object
// array each has its own: two Ints take 1 + 1 + 2 * 4 = 10 bytes typed, and 1 + 1 + 2 * 5 = 12 as
// objects.
void WriteArray(WireWriter& w, const NetArray& a) {
    w.U8(static_cast<std::uint8_t>(a.elementType()));
    w.VarU32(static_cast<std::uint32_t>(a.size()));
    for (auto& item : a) {
        if (a.typed())
            WritePayload(w, item);
        else
            WriteValue(w, item);
    }
}

void WriteHashtable(WireWriter& w, const NetHashtable& t) {
    // The count goes first because the reader has no end mark to look for; it must equal the
    // number of pairs written below.
    w.VarU32(static_cast<std::uint32_t>(t.size()));
    for (auto& [k, v] : t) {
        WriteKey(w, k);
        WriteValue(w, v);
    }
}

bool ReadValue(WireReader& r, NetValue& out, int depth) {
    // Tested before anything is read, so deeply nested input ends here instead of using up the
    // call stack.
    if (depth > kMaxValueDepth) {
        r.Fail("values nested too deep");
        return false;
    }
    NetType t;
    if (!ReadTag(r, t)) return false;
    return ReadPayload(r, t, out, depth);
}

bool ReadArray(WireReader& r, NetArray& out, int depth) {
    if (depth > kMaxValueDepth) {
        r.Fail("values nested too deep");
        return false;
    }
    NetType elem;
    if (!ReadTag(r, elem)) return false;
    // An object array is marked by the element type Null; its items take at least their one-byte
    // tag. Typed items take their smallest payload, such as 12 bytes for a Vector3.
    std::uint32_t n = r.Count(elem == NetType::Null ? 1 : std::max<std::size_t>(1, MinPayloadBytes(elem)));
    if (!r.ok()) return false;
    NetArray a(elem);
    // Comes after the count has been checked, as the memory reserved here depends on it.
    a.Reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        NetValue v;
        // Items are one level below the array, and ReadPayload adds another for a container. An
        // array at depth 0 has its items at 1 and an array inside it at 2.
        bool ok = elem == NetType::Null ? ReadValue(r, v, depth + 1) : ReadPayload(r, elem, v, depth + 1);
        if (!ok) return false;
        a.Push(std::move(v));
    }
    // Handed over only when complete, so a failed read leaves `out` as it was.
    out = std::move(a);
    return true;
}

// The counterpart of ReadValue for callers that need only the position after the value; it moves
// the reader and stores nothing.
bool SkipValue(WireReader& r, int depth) {
    if (depth > kMaxValueDepth) {
        r.Fail("values nested too deep");
        return false;
    }
    NetType t;
    if (!ReadTag(r, t)) return false;
    return SkipPayload(r, t, depth);
}

// Sets `count` only on success; StreamValues::Read keeps it as the number of items.
bool SkipArray(WireReader& r, std::uint32_t& count, int depth) {
    if (depth > kMaxValueDepth) {
        r.Fail("values nested too deep");
        return false;
    }
    NetType elem;
    if (!ReadTag(r, elem)) return false;
    std::uint32_t n = r.Count(elem == NetType::Null ? 1 : std::max<std::size_t>(1, MinPayloadBytes(elem)));
    if (!r.ok()) return false;
    if (elem != NetType::Null) {
        // Typed items carry no tag, so the element type read above serves for all of them.
        for (std::uint32_t i = 0; i < n; ++i)
            if (!SkipPayload(r, elem, depth + 1)) return false;
    } else {
        // Most items of a stream update are fixed-size scalars and vectors:
        // stepped over here without a call per item.
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint8_t tag = r.U8();
            if (!r.ok()) return false;
            // The tag is tested before it indexes the table. An unknown tag gives 0 here, as do
            // the types without a fixed size, and is sorted out below.
            const std::size_t fixed = tag < kNetTypeCount ? kFixedPayload[tag] : 0;
            if (fixed > 0) {
                // An Int item, for example, takes its tag byte and then this skip of 4.
                if (!r.Skip(fixed)) return false;
                continue;
            }
            if (tag >= kNetTypeCount) {
                r.Fail("unknown value type");
                return false;
            }
            if (depth + 1 > kMaxValueDepth) {
                r.Fail("values nested too deep");
                return false;
            }
            if (!SkipPayload(r, static_cast<NetType>(tag), depth + 1)) return false;
        }
    }
    count = n;
    return true;
}

namespace {

// A hashtable key as it stands in the input, for the repeated-key check.
struct SeenKey {
    // Part of the comparison, so Byte 5 and Int 5 count as different keys here.
    std::uint8_t tag = 0;
    std::int32_t number = 0;
    // A view into the input, not a copy, so it must not outlive the reader's bytes. Whichever of
    // number and text a key does not use keeps its default, so it cannot upset the comparison.
    std::string_view text;
    bool operator==(const SeenKey&) const = default;
};

// Checks a hashtable as ReadHashtable does. Small tables (nearly all) are
// stepped over without building anything; large ones are read.
bool SkipHashtable(WireReader& r, int depth) {
    // Sizes the array on the stack and limits the pairwise key check to 16 * 15 / 2 = 120
    // comparisons.
    constexpr std::uint32_t kSmall = 16;
    if (depth > kMaxValueDepth) {
        r.Fail("values nested too deep");
        return false;
    }
    // Peeks at the count with a copy, because ReadHashtable expects `r` to stand before the count.
    // A count that fails here is read again there, so that the failure is recorded in `r` itself.
    WireReader ahead = r;
    std::uint32_t n = ahead.Count(3);
    if (!ahead.ok() || n > kSmall) {
        NetHashtable h;
        return ReadHashtable(r, h, depth);
    }
    // Takes over the position after the count; from here on the table is stepped over in place.
    r = ahead;
    SeenKey seen[kSmall];
    for (std::uint32_t i = 0; i < n; ++i) {
        SeenKey k;
        k.tag = r.U8();
        switch (static_cast<NetType>(k.tag)) {
            case NetType::String: k.text = r.StringView(); break;
            case NetType::Byte: k.number = r.U8(); break;
            case NetType::Int: k.number = r.I32(); break;
            default: r.Fail("bad hashtable key type"); return false;
        }
        // The value is passed before the keys are compared, so a broken value is reported ahead of
        // a repeated key.
        if (!r.ok() || !SkipValue(r, depth + 1)) return false;
        // Only the first i entries of `seen` are filled, so the search stops there.
        for (std::uint32_t j = 0; j < i; ++j)
            if (seen[j] == k) {
                r.Fail("repeated hashtable key");
                return false;
            }
        seen[i] = k;
    }
    return true;
}

}  // namespace

bool ReadHashtable(WireReader& r, NetHashtable& out, int depth) {
    if (depth > kMaxValueDepth) {
        r.Fail("values nested too deep");
        return false;
    }
    std::uint32_t n = r.Count(3);  // key tag + key + value tag at least
    if (!r.ok()) return false;
    // Refused before Reserve, so an oversized count costs no memory.
    if (n > kMaxHashtableEntries) {
        r.Fail("hashtable too large");
        return false;
    }
    NetHashtable h;
    h.Reserve(n);
    // A repeated key is malformed (no writer sends one). Large tables check it
    // through a hash set: a linear search per key made them quadratic.
    constexpr std::uint32_t kLinearCheck = 16;
    // Stays empty for up to 16 entries, where h.Contains does the check; from 17 entries on each
    // key goes in here.
    std::unordered_set<NetKey, NetKeyHash> seen;
    if (n > kLinearCheck) seen.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        // A placeholder that ReadKey overwrites.
        NetKey k(std::uint8_t{0});
        NetValue v;
        if (!ReadKey(r, k) || !ReadValue(r, v, depth + 1)) return false;
        // insert gets `k` as an lvalue and so stores a copy; the key is still whole when it is
        // moved into the table below.
        bool repeated = n > kLinearCheck ? !seen.insert(k).second : h.Contains(k);
        if (repeated) {
            r.Fail("repeated hashtable key");
            return false;
        }
        // Reached only with a key that has just been found to be new.
        h.AppendNew(std::move(k), std::move(v));
    }
    out = std::move(h);
    return true;
}

}  // namespace engine::net
