#pragma once
// One argument of a composite format: null, bool, char, an integer (with its
// width, for hexadecimal of negative values), float, double or text.
// A small, trivially copyable type with `bool TryFormat(std::string& out,
// std::string_view specifier) const` (DateTime, TimeSpan) is copied in and formatted
// with the item's format string; any other type with a `std::string ToString()
// const` member is converted to text on construction.

#include <concepts>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

template <class T>
concept HasToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};

template <class T>
concept FormattableWithSpec =
    std::is_trivially_copyable_v<T> && sizeof(T) <= 16 && alignof(T) <= 8 &&
    requires(const T& value, std::string& out, std::string_view specifier) {
        { value.TryFormat(out, specifier) } -> std::same_as<bool>;
    };

template <class T>
concept FormatCharacterType = std::same_as<T, char> || std::same_as<T, wchar_t> || std::same_as<T, char8_t> ||
                              std::same_as<T, char16_t> || std::same_as<T, char32_t>;

class FormatArg {
public:
    enum class Kind : std::uint8_t { Null, Bool, Char, Signed, Unsigned, Float, Double, String, Custom };

    FormatArg() noexcept = default;
    FormatArg(std::nullptr_t) noexcept {}
    FormatArg(bool value) noexcept : kind_(Kind::Bool) { u_ = value ? 1 : 0; }
    FormatArg(char value) noexcept : kind_(Kind::Char) { u_ = static_cast<unsigned char>(value); }

    template <std::signed_integral T>
        requires(!FormatCharacterType<T>)
    FormatArg(T value) noexcept : kind_(Kind::Signed), bits_(sizeof(T) * 8) {
        i_ = value;
    }
    template <std::unsigned_integral T>
        requires(!FormatCharacterType<T> && !std::same_as<T, bool>)
    FormatArg(T value) noexcept : kind_(Kind::Unsigned), bits_(sizeof(T) * 8) {
        u_ = value;
    }
    template <class T>
        requires std::is_enum_v<T>
    FormatArg(T value) noexcept : FormatArg(static_cast<std::underlying_type_t<T>>(value)) {}

    FormatArg(float value) noexcept : kind_(Kind::Float) { f_ = value; }
    FormatArg(double value) noexcept : kind_(Kind::Double) { d_ = value; }

    FormatArg(const char* text) : kind_(text ? Kind::String : Kind::Null), text_(text ? text : "") {}
    FormatArg(std::string_view text) : kind_(Kind::String), text_(text) {}
    FormatArg(const std::string& text) : kind_(Kind::String), text_(text) {}
    FormatArg(std::string&& text) noexcept : kind_(Kind::String), text_(std::move(text)) {}

    template <class T>
        requires(FormattableWithSpec<T> && !std::same_as<T, FormatArg>)
    FormatArg(const T& value) noexcept : kind_(Kind::Custom) {
        std::memcpy(custom_, &value, sizeof(T));
        formatter_ = [](std::string& out, const void* stored, std::string_view specifier) {
            return std::launder(static_cast<const T*>(stored))->TryFormat(out, specifier);
        };
    }

    template <class T>
        requires(HasToString<T> && !FormattableWithSpec<T> && !std::same_as<T, FormatArg>)
    FormatArg(const T& value) : kind_(Kind::String), text_(value.ToString()) {}

    Kind kind() const { return kind_; }
    // Width in bits of the integer type it was made from (8, 16, 32 or 64).
    int bits() const { return bits_; }
    bool AsBool() const { return u_ != 0; }
    char AsChar() const { return static_cast<char>(u_); }
    std::int64_t AsSigned() const { return i_; }
    std::uint64_t AsUnsigned() const { return u_; }
    float AsFloat() const { return f_; }
    double AsDouble() const { return d_; }
    const std::string& AsString() const { return text_; }
    // Custom values: appends the value formatted with `specifier`; false for a bad specifier.
    bool FormatCustom(std::string& out, std::string_view specifier) const {
        return formatter_ && formatter_(out, custom_, specifier);
    }

private:
    Kind kind_ = Kind::Null;
    std::uint8_t bits_ = 0;
    union {
        std::int64_t i_;
        std::uint64_t u_ = 0;
        float f_;
        double d_;
        alignas(8) unsigned char custom_[16];
    };
    bool (*formatter_)(std::string&, const void*, std::string_view) = nullptr;
    std::string text_;
};

}  // namespace engine
