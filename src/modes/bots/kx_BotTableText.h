#pragma once
// The text of the bot manager's tables and slot commands. Fields are
// separated by ',', entries by '|' and the two slot lists by '&'; a name
// carries each of these (and '%') as '%' and two hexadecimal digits, so any
// name survives the trip.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor::BotTableText {

std::string Escape(std::string_view name);
// The name back; none for a malformed escape.
std::optional<std::string> Unescape(std::string_view text);
// A whole invariant integer (an optional '-', digits only); none otherwise.
std::optional<int> ParseInt(std::string_view text);
// The parts between separators, empty ones included.
std::vector<std::string_view> Split(std::string_view text, char separator);

}  // namespace Vantor::BotTableText
