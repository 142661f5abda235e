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
//   cmp     := = | <> | != | < | > | <= | >=
//   operand := C0..C9 | integer | 'text' ('' inside is a quote) | NULL
// Missing keys read as NULL; comparisons with NULL are unknown (SQL logic).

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
