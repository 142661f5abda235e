/*
 * Implements the values, arrays, keys and hashtables that messages carry: type lookup, equality,
 * log text and the merging of change sets. Values can hold arrays and tables of further values, so
 * operator== and ToString recurse through the payloads. Those payloads sit behind shared pointers
 * to const, so changing one means building a new container and a new NetValue. A table is a plain
 * vector in insertion order, and its methods count on each key being there once.
 */
#include "platform/net/NetValue.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <unordered_map>

namespace engine::net {

const char* NetTypeName(NetType type) {
    switch (type) {
        case NetType::Null: return "null";
        case NetType::Bool: return "bool";
        case NetType::Byte: return "byte";
        case NetType::Short: return "short";
        case NetType::Int: return "int";
        case NetType::Long: return "long";
        case NetType::Float: return "float";
        case NetType::Double: return "double";
        case NetType::String: return "string";
        case NetType::Vector2: return "Vector2";
        case NetType::Vector3: return "Vector3";
        case NetType::Quaternion: return "Quaternion";
        case NetType::Player: return "player";
        case NetType::Enum: return "enum";
        case NetType::ByteArray: return "byte[]";
        case NetType::Array: return "array";
        case NetType::Hashtable: return "hashtable";
    }
    return "unknown";
}

// Defined outside the class because NetArray and NetHashtable are only forward-declared where
// NetValue is.
NetValue::NetValue(ByteArray v) : v_(std::make_shared<const ByteArray>(std::move(v))) {}
NetValue::NetValue(NetArray v) : v_(std::make_shared<const NetArray>(std::move(v))) {}
NetValue::NetValue(NetHashtable v) : v_(std::make_shared<const NetHashtable>(std::move(v))) {}

NetType NetValue::type() const {
    // Indexed by the position of the alternative in Storage, so both lists must keep the same
    // order: int32_t is alternative 4 and entry 4 is Int. The static_assert notices a missing
    // entry but not two swapped ones.
    static constexpr NetType kByIndex[] = {
        NetType::Null,    NetType::Bool,     NetType::Byte,       NetType::Short,  NetType::Int,
        NetType::Long,    NetType::Float,    NetType::Double,     NetType::String, NetType::Vector2,
        NetType::Vector3, NetType::Quaternion, NetType::Player,   NetType::Enum,   NetType::ByteArray,
        NetType::Array,   NetType::Hashtable,
    };
    static_assert(std::size(kByIndex) == std::variant_size_v<Storage>);
    return kByIndex[v_.index()];
}

namespace {
// Exact comparison without tolerance: NaN differs even from itself, and 0.0 equals -0.0.
bool SameFloats(const float* a, const float* b, int n) {
    for (int i = 0; i < n; ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}
}  // namespace

bool NetValue::operator==(const NetValue& other) const {
    // Values of different types are unequal even when the numbers agree, as Int 1 and Long 1. The
    // std::get calls on other below depend on this check.
    if (v_.index() != other.v_.index()) return false;
    switch (type()) {
        case NetType::Vector2: {
            auto& a = std::get<Vector2>(v_);
            auto& b = std::get<Vector2>(other.v_);
            const float fa[] = {a.x, a.y}, fb[] = {b.x, b.y};
            return SameFloats(fa, fb, 2);
        }
        case NetType::Vector3: {
            auto& a = std::get<Vector3>(v_);
            auto& b = std::get<Vector3>(other.v_);
            const float fa[] = {a.x, a.y, a.z}, fb[] = {b.x, b.y, b.z};
            return SameFloats(fa, fb, 3);
        }
        case NetType::Quaternion: {
            auto& a = std::get<Quaternion>(v_);
            auto& b = std::get<Quaternion>(other.v_);
            const float fa[] = {a.x, a.y, a.z, a.w}, fb[] = {b.x, b.y, b.z, b.w};
            return SameFloats(fa, fb, 4);
        }
        // Payloads are compared by content. The default branch would compare the shared pointers,
        // and two equal arrays built separately would then differ.
        case NetType::ByteArray: return *Get<ByteArray>() == *other.Get<ByteArray>();
        case NetType::Array: return *Get<NetArray>() == *other.Get<NetArray>();
        case NetType::Hashtable: return *Get<NetHashtable>() == *other.Get<NetHashtable>();
        default: return v_ == other.v_;
    }
}

// Suffixes keep the number types apart: 5 prints as "5b" for a byte, "5s" for a short, "5" for an
// int and "5L" for a long. %g keeps six significant digits, so the float 1234567 prints as
// "1.23457e+06f" and the text can't be read back exactly.
std::string NetValue::ToString() const {
    char buf[96];
    switch (type()) {
        case NetType::Null: return "null";
        case NetType::Bool: return *Get<bool>() ? "true" : "false";
        case NetType::Byte: return std::to_string(*Get<std::uint8_t>()) + "b";
        case NetType::Short: return std::to_string(*Get<std::int16_t>()) + "s";
        case NetType::Int: return std::to_string(*Get<std::int32_t>());
        case NetType::Long: return std::to_string(*Get<std::int64_t>()) + "L";
        case NetType::Float: std::snprintf(buf, sizeof buf, "%gf", static_cast<double>(*Get<float>())); return buf;
        case NetType::Double: std::snprintf(buf, sizeof buf, "%g", *Get<double>()); return buf;
        case NetType::String: return "\"" + *Get<std::string>() + "\"";
        case NetType::Vector2: {
            auto& v = *Get<Vector2>();
            std::snprintf(buf, sizeof buf, "(%g, %g)", double(v.x), double(v.y));
            return buf;
        }
        case NetType::Vector3: {
            auto& v = *Get<Vector3>();
            std::snprintf(buf, sizeof buf, "(%g, %g, %g)", double(v.x), double(v.y), double(v.z));
            return buf;
        }
        case NetType::Quaternion: {
            auto& v = *Get<Quaternion>();
            std::snprintf(buf, sizeof buf, "(%g, %g, %g, %g)", double(v.x), double(v.y), double(v.z), double(v.w));
            return buf;
        }
        case NetType::Player: return "player#" + std::to_string(Get<PlayerRef>()->actorNumber);
        case NetType::Enum: {
            auto& e = *Get<NetEnum>();
            return "enum" + std::to_string(e.typeId) + ":" + std::to_string(e.value);
        }
        case NetType::ByteArray: return "byte[" + std::to_string(Get<ByteArray>()->size()) + "]";
        case NetType::Array: {
            std::string s = "[";
            bool first = true;
            for (auto& item : *Get<NetArray>()) {
                if (!first) s += ", ";
                first = false;
                s += item.ToString();
            }
            return s + "]";
        }
        case NetType::Hashtable: return Get<NetHashtable>()->ToString();
    }
    return "?";
}

bool NetArray::Push(NetValue value) {
    // The type must match exactly, so a typed array refuses null items too.
    if (typed() && value.type() != elementType_) return false;
    items_.push_back(std::move(value));
    return true;
}

bool NetArray::operator==(const NetArray& other) const {
    // An object array of ints differs from a typed Int array with the same items, and so do two
    // empty arrays of different element types.
    return elementType_ == other.elementType_ && items_ == other.items_;
}

std::string NetKey::ToString() const {
    // Text keys print without quotes, so the key "1" and the int key 1 look the same in a log.
    if (auto* s = AsString()) return *s;
    if (IsByte()) return std::to_string(AsByte()) + "b";
    return std::to_string(AsInt());
}

NetHashtable::NetHashtable(std::initializer_list<Entry> entries) {
    entries_.reserve(entries.size());
    // Going through Set lets a repeated key keep its first place and take its last value: a=1,
    // b=2, a=3 gives {a=3, b=2}.
    for (auto& e : entries) Set(e.first, e.second);
}

// Stores a null like any other value; only Merge treats null as a deletion.
void NetHashtable::Set(NetKey key, NetValue value) {
    for (auto& e : entries_) {
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

// The pointer leads into entries_, so adding or removing a key may invalidate it.
const NetValue* NetHashtable::Find(const NetKey& key) const {
    for (auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

bool NetHashtable::Remove(const NetKey& key) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

std::size_t NetKeyHash::operator()(const NetKey& k) const {
    if (const std::string* s = k.AsString()) return std::hash<std::string>{}(*s);
    // Byte keys are lifted above the int32 range, so byte 1 hashes 1099511627777 and int 1 hashes
    // 1. The two kinds are never equal as keys and needn't share a bucket.
    return std::hash<std::int64_t>{}(k.IsByte() ? (std::int64_t{1} << 40) + k.AsByte() : k.AsInt());
}

void NetHashtable::Merge(const NetHashtable& changes) {
    constexpr std::size_t kLinear = 16;
    if (changes.size() <= kLinear) {
        for (auto& [k, v] : changes) {
            if (v.IsNull())
                Remove(k);
            else
                Set(k, v);
        }
        return;
    }
    // Large change sets (a peer may send thousands of keys) go through an
    // index; the result is the same as applying them one by one.
    std::unordered_map<NetKey, std::size_t, NetKeyHash> index;
    index.reserve(entries_.size() + changes.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) index.emplace(entries_[i].first, i);
    // Deleted entries are only marked during the loop; erasing them at once would shift the
    // positions stored in index.
    std::vector<bool> gone(entries_.size(), false);
    for (auto& [k, v] : changes) {
        auto it = index.find(k);
        if (v.IsNull()) {
            if (it == index.end()) continue;
            gone[it->second] = true;
            // Forgetting the key makes a later value for it append a new entry, as Set does after
            // Remove.
            index.erase(it);
        } else if (it != index.end()) {
            entries_[it->second].second = v;
        } else {
            index.emplace(k, entries_.size());
            entries_.emplace_back(k, v);
            // gone must grow along with entries_, because the compaction below looks up every
            // position in it.
            gone.push_back(false);
        }
    }
    // Closes the gaps in one pass and keeps the order: with b deleted from a, b, c, entry c moves
    // from 2 to 1, out ends at 2 and the tail is erased. The test out != i avoids moving an entry
    // onto itself.
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!gone[i]) {
            if (out != i) entries_[out] = std::move(entries_[i]);
            ++out;
        }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(out), entries_.end());
}

bool NetHashtable::operator==(const NetHashtable& other) const {
    // With equal sizes and unique keys, finding each of our keys in other is enough; no second
    // pass the other way is needed.
    if (entries_.size() != other.entries_.size()) return false;
    for (auto& [k, v] : entries_) {
        const NetValue* o = other.Find(k);
        if (!o || !(*o == v)) return false;
    }
    return true;
}

std::string NetHashtable::ToString() const {
    std::string s = "{";
    bool first = true;
    // Prints in insertion order, so two equal tables can give different text.
    for (auto& [k, v] : entries_) {
        if (!first) s += ", ";
        first = false;
        s += k.ToString() + "=" + v.ToString();
    }
    return s + "}";
}

}  // namespace engine::net
