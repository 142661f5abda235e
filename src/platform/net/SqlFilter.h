#pragma once
// The filter of a random join in an SQL-typed lobby, e.g.
//   "C0 BETWEEN 100 AND 200 AND (C1 = 'TDM' OR C1 LIKE 'CT%')".
// It is parsed by a small grammar of its own and evaluated over a room's
// lobby-listed properties "C0".."C9"; it is data and never runs as SQL.
//
//   expr    := and { OR and }
//   and     := not { AND not }
//   not     := NOT not | pred
//   pred    := operand [ cmp operand | [NOT] BETWEEN operand AND operand
//                      | [NOT] LIKE operand | [NOT] IN ( operand {, operand} ) | IS [NOT] NULL ]
//             | ( expr )
//   cmp     := = | == | <> | != | < | > | <= | >=        ("==" is "=", as in SQLite)
//   operand := C0..C9 | integer | decimal (1.5) | 'text' ('' inside is a quote) | NULL
//
// Evaluation follows SQL's three-valued logic, and a room matches only when the filter is TRUE:
// - missing keys read as NULL, and so do NaN values; a comparison with NULL is unknown;
// - x BETWEEN a AND b is x >= a AND x <= b, so one known false side makes it false even when the
//   other bound is NULL (and NOT BETWEEN true);
// - integer, float, double, short, byte and bool properties are numbers (bool as 0 / 1) compared
//   by value across kinds (2.5 > 2);
// - a number against a text is unknown (no conversion; a documented choice that differs from SQL);
// - LIKE is case-sensitive (a documented choice), with '%' any run of characters and '_' one
//   character, characters being UTF-8 code points; it costs time linear in text x pattern at most
//   (see SqlLike.h); a number on either side of LIKE is unknown;
// - text compares byte by byte.
// Error messages quote at most a few characters of the filter, always as valid UTF-8.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/NetValue.h"

namespace engine::net {

class SqlFilter {
public:
    struct Node;
    static constexpr std::size_t kMaxLength = 2048;

    // Nothing (and a reason in error) for a text the grammar does not accept.
    static std::optional<SqlFilter> Parse(std::string_view text, std::string& error);

    bool Matches(const NetHashtable& lobbyProperties) const;

    SqlFilter(SqlFilter&&) noexcept;
    SqlFilter& operator=(SqlFilter&&) noexcept;
    ~SqlFilter();

private:
    explicit SqlFilter(std::unique_ptr<Node> root);
    std::unique_ptr<Node> root_;
};

}  // namespace engine::net
