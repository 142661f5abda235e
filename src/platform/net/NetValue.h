#pragma once
// The values that travel through the room service: scalars, text, vectors,
// player references, arrays, byte arrays and hashtables. A NetValue is a small
// immutable-payload value: copies share their array / table payload.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/net/NetMath.h"

namespace engine::net {

// Wire tags of the value types (stable: part of the message format).
enum class NetType : std::uint8_t {
    Null = 0,
    Bool = 1,
    Byte = 2,
    Short = 3,
    Int = 4,
    Long = 5,
    Float = 6,
    Double = 7,
    String = 8,
    Vector2 = 9,
    Vector3 = 10,
    Quaternion = 11,
    Player = 12,
    Enum = 13,
    ByteArray = 14,
    Array = 15,
    Hashtable = 16,
};
constexpr std::uint8_t kNetTypeCount = 17;
const char* NetTypeName(NetType type);

// A player of the room, sent as its actor number; the receiver resolves it
// against its own room (an actor number it does not know reads as no player).
struct PlayerRef {
    std::int32_t actorNumber = 0;
    bool operator==(const PlayerRef&) const = default;
};

// An enumeration value with a type id chosen by the game, so that a reader can
// tell "a Team" from a plain integer.
struct NetEnum {
    std::uint16_t typeId = 0;
    std::int32_t value = 0;
    bool operator==(const NetEnum&) const = default;
};

using ByteArray = std::vector<std::uint8_t>;
class NetArray;
class NetHashtable;

class NetValue {
public:
    NetValue() = default;
    NetValue(std::nullptr_t) {}
    NetValue(bool v) : v_(v) {}
    NetValue(std::uint8_t v) : v_(v) {}
    NetValue(std::int16_t v) : v_(v) {}
    NetValue(std::int32_t v) : v_(v) {}
    NetValue(std::int64_t v) : v_(v) {}
    NetValue(float v) : v_(v) {}
    NetValue(double v) : v_(v) {}
    NetValue(std::string v) : v_(std::move(v)) {}
    NetValue(std::string_view v) : v_(std::string(v)) {}
    NetValue(const char* v) : v_(std::string(v ? v : "")) {}
    NetValue(const Vector2& v) : v_(v) {}
    NetValue(const Vector3& v) : v_(v) {}
    NetValue(const Quaternion& v) : v_(v) {}
    NetValue(PlayerRef v) : v_(v) {}
    NetValue(NetEnum v) : v_(v) {}
    NetValue(ByteArray v);
    NetValue(NetArray v);
    NetValue(NetHashtable v);
    // Other arithmetic types (char, unsigned, long long on some targets) would
    // silently pick a wire type; say which one you mean.
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, std::uint8_t> &&
                 !std::is_same_v<T, std::int16_t> && !std::is_same_v<T, std::int32_t> &&
                 !std::is_same_v<T, std::int64_t> && !std::is_same_v<T, float> && !std::is_same_v<T, double>)
    NetValue(T) = delete;

    template <class E>
        requires std::is_enum_v<E>
    static NetValue FromEnum(E value, std::uint16_t typeId) {
        return NetValue(NetEnum{typeId, static_cast<std::int32_t>(value)});
    }

    NetType type() const;
    bool IsNull() const { return v_.index() == 0; }

    // The payload when the value holds exactly type T, else nullptr.
    // T: bool, uint8_t, int16_t, int32_t, int64_t, float, double, std::string,
    // Vector2, Vector3, Quaternion, PlayerRef, NetEnum, ByteArray, NetArray, NetHashtable.
    template <class T>
    const T* Get() const;
    template <class T>
    bool Is() const { return Get<T>() != nullptr; }
    // The payload of exactly type T, or the fallback.
    template <class T>
    T ValueOr(T fallback) const {
        const T* p = Get<T>();
        return p ? *p : fallback;
    }
    // An enumeration with the given type id, or nothing.
    template <class E>
        requires std::is_enum_v<E>
    bool GetEnum(std::uint16_t typeId, E& out) const {
        const NetEnum* e = Get<NetEnum>();
        if (!e || e->typeId != typeId) return false;
        out = static_cast<E>(e->value);
        return true;
    }

    bool operator==(const NetValue& other) const;
    bool operator!=(const NetValue& other) const { return !(*this == other); }

    // Short readable form for logs ("5", "\"abc\"", "{Team=\"Team1\"}").
    std::string ToString() const;

private:
    using Storage = std::variant<std::monostate, bool, std::uint8_t, std::int16_t, std::int32_t, std::int64_t, float,
                                 double, std::string, Vector2, Vector3, Quaternion, PlayerRef, NetEnum,
                                 std::shared_ptr<const ByteArray>, std::shared_ptr<const NetArray>,
                                 std::shared_ptr<const NetHashtable>>;
    Storage v_;
};

// An array. A typed array holds items of one type (elementType); an object
// array (elementType Null) holds items of any type, each tagged on the wire.
class NetArray {
public:
    NetArray() = default;
    explicit NetArray(NetType elementType) : elementType_(elementType) {}
    NetArray(std::initializer_list<NetValue> items) : items_(items) {}
    explicit NetArray(std::vector<NetValue> items) : items_(std::move(items)) {}
    template <class T>
    static NetArray Of(const std::vector<T>& values);

    NetType elementType() const { return elementType_; }
    bool typed() const { return elementType_ != NetType::Null; }
    // Appends; false (and nothing added) when the item does not fit a typed array.
    bool Push(NetValue value);
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const NetValue& operator[](std::size_t i) const { return items_[i]; }
    const NetValue* At(std::size_t i) const { return i < items_.size() ? &items_[i] : nullptr; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const std::vector<NetValue>& items() const { return items_; }
    void Reserve(std::size_t n) { items_.reserve(n); }

    bool operator==(const NetArray& other) const;

private:
    NetType elementType_ = NetType::Null;
    std::vector<NetValue> items_;
};

// Hashtable key: text, byte or int (never equal across kinds: "1" != byte 1 != int 1).
class NetKey {
public:
    NetKey(std::string k) : k_(std::move(k)) {}
    NetKey(std::string_view k) : k_(std::string(k)) {}
    NetKey(const char* k) : k_(std::string(k ? k : "")) {}
    NetKey(std::uint8_t k) : k_(k) {}
    NetKey(std::int32_t k) : k_(k) {}

    bool IsString() const { return k_.index() == 0; }
    bool IsByte() const { return k_.index() == 1; }
    bool IsInt() const { return k_.index() == 2; }
    const std::string* AsString() const { return std::get_if<std::string>(&k_); }
    std::uint8_t AsByte() const { return IsByte() ? std::get<std::uint8_t>(k_) : 0; }
    std::int32_t AsInt() const { return IsInt() ? std::get<std::int32_t>(k_) : 0; }
    bool operator==(const NetKey& other) const = default;
    std::string ToString() const;

private:
    std::variant<std::string, std::uint8_t, std::int32_t> k_;
};

struct NetKeyHash {
    std::size_t operator()(const NetKey& k) const;
};

// Insertion-ordered hashtable (tables here are small: a linear search wins).
class NetHashtable {
public:
    using Entry = std::pair<NetKey, NetValue>;
    NetHashtable() = default;
    NetHashtable(std::initializer_list<Entry> entries);

    void Set(NetKey key, NetValue value);
    // Appends a key the caller knows is absent (a decoder that checked it).
    void AppendNew(NetKey key, NetValue value) { entries_.emplace_back(std::move(key), std::move(value)); }
    const NetValue* Find(const NetKey& key) const;
    bool Contains(const NetKey& key) const { return Find(key) != nullptr; }
    bool Remove(const NetKey& key);
    void Clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    void Reserve(std::size_t n) { entries_.reserve(n); }

    // The value of exactly type T under key, or the fallback.
    template <class T>
    T ValueOr(const NetKey& key, T fallback) const {
        const NetValue* v = Find(key);
        return v ? v->ValueOr<T>(fallback) : fallback;
    }
    // Applies a change set: a null value deletes its key, others set it.
    void Merge(const NetHashtable& changes);

    // Same keys with equal values, in any order.
    bool operator==(const NetHashtable& other) const;
    std::string ToString() const;

private:
    std::vector<Entry> entries_;
};

// ---- template definitions -------------------------------------------------

namespace detail {
template <class T>
struct SharedPayload : std::false_type {};
template <>
struct SharedPayload<ByteArray> : std::true_type {};
template <>
struct SharedPayload<NetArray> : std::true_type {};
template <>
struct SharedPayload<NetHashtable> : std::true_type {};
}  // namespace detail

template <class T>
const T* NetValue::Get() const {
    if constexpr (detail::SharedPayload<T>::value) {
        auto* p = std::get_if<std::shared_ptr<const T>>(&v_);
        return p ? p->get() : nullptr;
    } else {
        return std::get_if<T>(&v_);
    }
}

template <class T>
constexpr NetType NetTypeOf() {
    if constexpr (std::is_same_v<T, bool>) return NetType::Bool;
    else if constexpr (std::is_same_v<T, std::uint8_t>) return NetType::Byte;
    else if constexpr (std::is_same_v<T, std::int16_t>) return NetType::Short;
    else if constexpr (std::is_same_v<T, std::int32_t>) return NetType::Int;
    else if constexpr (std::is_same_v<T, std::int64_t>) return NetType::Long;
    else if constexpr (std::is_same_v<T, float>) return NetType::Float;
    else if constexpr (std::is_same_v<T, double>) return NetType::Double;
    else if constexpr (std::is_same_v<T, std::string>) return NetType::String;
    else if constexpr (std::is_same_v<T, Vector2>) return NetType::Vector2;
    else if constexpr (std::is_same_v<T, Vector3>) return NetType::Vector3;
    else if constexpr (std::is_same_v<T, Quaternion>) return NetType::Quaternion;
    else if constexpr (std::is_same_v<T, PlayerRef>) return NetType::Player;
    else if constexpr (std::is_same_v<T, NetEnum>) return NetType::Enum;
    else if constexpr (std::is_same_v<T, ByteArray>) return NetType::ByteArray;
    else if constexpr (std::is_same_v<T, NetArray>) return NetType::Array;
    else if constexpr (std::is_same_v<T, NetHashtable>) return NetType::Hashtable;
    else static_assert(sizeof(T) == 0, "not a wire type");
}

template <class T>
NetArray NetArray::Of(const std::vector<T>& values) {
    NetArray a(NetTypeOf<T>());
    a.items_.reserve(values.size());
    for (const auto& v : values) a.items_.emplace_back(NetValue(static_cast<T>(v)));
    return a;
}

}  // namespace engine::net
