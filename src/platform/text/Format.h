#pragma once
// Composite formatting in the invariant culture, as String.Format does it:
// "{index[,alignment][:format]}" items, "{{" and "}}" escapes, the standard
// numeric formats D, E, F, G, N, P, R, X with precision and the custom numeric
// formats ("00", "0.00", "0.##", "#,##0", "0%", "0.0E+00", sections with ';').
//
// Nothing here throws or logs: a malformed item, an unknown format or a missing
// argument leaves the item's text in the output as written (e.g. "{3}"), which
// is the marker to look for.
//
// Numbers follow the modern runtime's rules: a float or double without a format
// prints the shortest text that reads back to the same value ("G"); formats with
// a precision round the exact binary value, halves (exact decimal ties) away
// from zero; -0.0 keeps its sign. Alignment pads to a width in code points.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/text/FormatArg.h"

namespace engine {

std::string FormatComposite(std::string_view format, std::span<const FormatArg> args);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
    return FormatComposite(format, std::span<const FormatArg>(list.data(), list.size()));
}

// One value with a format format string ("F2", "N0", "X8", "0.##"; empty for the
// default text). Text, bool and char ignore the format string. An invalid
// format string gives the marker "{0:<specifier>}".
std::string FormatNumber(const FormatArg& value, std::string_view specifier);

// Appends the formatted value; false (nothing appended) when the format string
// is not valid for the value.
bool TryFormatValue(std::string& out, const FormatArg& value, std::string_view specifier);

// The default text of a value, as ToString() gives it: "True", "1.5", "-0", "NaN".
inline std::string ToInvariantString(const FormatArg& value) { return FormatNumber(value, {}); }

}  // namespace engine
