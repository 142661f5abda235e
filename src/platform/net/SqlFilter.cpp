#include "platform/net/SqlFilter.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <variant>
#include <vector>

namespace engine::net {
namespace {

enum class Tri { False, True, Unknown };
Tri Not(Tri t) { return t == Tri::Unknown ? t : (t == Tri::True ? Tri::False : Tri::True); }
Tri And(Tri a, Tri b) {
    if (a == Tri::False || b == Tri::False) return Tri::False;
    if (a == Tri::Unknown || b == Tri::Unknown) return Tri::Unknown;
    return Tri::True;
}
Tri Or(Tri a, Tri b) {
    if (a == Tri::True || b == Tri::True) return Tri::True;
    if (a == Tri::Unknown || b == Tri::Unknown) return Tri::Unknown;
    return Tri::False;
}
Tri FromBool(bool b) { return b ? Tri::True : Tri::False; }

// A scalar during evaluation: NULL, an integer or a text.
using Scalar = std::variant<std::monostate, std::int64_t, std::string>;

enum class Tok { End, Ident, Int, Str, Op, LParen, RParen, Comma };
struct Token {
    Tok kind = Tok::End;
    std::string text;  // identifier (upper case), operator, string contents
    std::int64_t number = 0;
};

std::string Upper(std::string_view s) {
    std::string u(s);
    for (auto& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

bool Tokenize(std::string_view s, std::vector<Token>& out, std::string& error) {
    std::size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
            out.push_back({Tok::Ident, Upper(s.substr(i, j - i)), 0});
            i = j;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '-' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            // An integer literal, maybe negative.
            std::size_t j = i + 1;
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            Token t{Tok::Int, {}, 0};
            auto [p, ec] = std::from_chars(s.data() + i, s.data() + j, t.number);
            if (ec != std::errc() || p != s.data() + j) {
                error = "number out of range";
                return false;
            }
            out.push_back(t);
            i = j;
        } else if (c == '\'') {
            std::string text;
            ++i;
            bool closed = false;
            while (i < s.size()) {
                if (s[i] == '\'') {
                    if (i + 1 < s.size() && s[i + 1] == '\'') {
                        text += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                text += s[i++];
            }
            if (!closed) {
                error = "unterminated text";
                return false;
            }
            out.push_back({Tok::Str, std::move(text), 0});
        } else if (c == '(' || c == ')' || c == ',') {
            out.push_back({c == '(' ? Tok::LParen : c == ')' ? Tok::RParen : Tok::Comma, std::string(1, c), 0});
            ++i;
        } else if (c == '=' || c == '<' || c == '>' || c == '!') {
            std::string op(1, c);
            if (i + 1 < s.size() && (s[i + 1] == '=' || (c == '<' && s[i + 1] == '>'))) op += s[i + 1];
            if (op == "!") {
                error = "unexpected '!'";
                return false;
            }
            out.push_back({Tok::Op, op, 0});
            i += op.size();
        } else {
            error = std::string("unexpected character '") + c + "'";
            return false;
        }
    }
    out.push_back({Tok::End, {}, 0});
    return true;
}

bool IsKeyword(const std::string& s) {
    static constexpr const char* kWords[] = {"AND", "OR", "NOT", "BETWEEN", "LIKE", "IN", "IS", "NULL"};
    for (auto* w : kWords)
        if (s == w) return true;
    return false;
}

}  // namespace

struct SqlFilter::Node {
    enum class Kind { Or, And, Not, Compare, Between, Like, In, IsNull, Column, Literal } kind;
    std::string op;                          // comparison operator
    bool negated = false;                    // NOT BETWEEN / NOT LIKE / NOT IN / IS NOT NULL
    std::vector<std::unique_ptr<Node>> kids;
    std::string column;                      // "C0".."C9"
    Scalar literal;

    Scalar Value(const NetHashtable& props) const {
        if (kind == Kind::Literal) return literal;
        const NetValue* v = props.Find(NetKey(column));
        if (!v) return {};
        switch (v->type()) {
            case NetType::Int: return std::int64_t{*v->Get<std::int32_t>()};
            case NetType::Long: return *v->Get<std::int64_t>();
            case NetType::Short: return std::int64_t{*v->Get<std::int16_t>()};
            case NetType::Byte: return std::int64_t{*v->Get<std::uint8_t>()};
            case NetType::Bool: return std::int64_t{*v->Get<bool>() ? 1 : 0};
            case NetType::String: return *v->Get<std::string>();
            default: return {};
        }
    }

    // -1, 0, 1; nothing when either side is NULL or the kinds differ.
    static std::optional<int> Compare(const Scalar& a, const Scalar& b) {
        if (a.index() == 0 || b.index() == 0 || a.index() != b.index()) return std::nullopt;
        if (a.index() == 1) {
            auto x = std::get<1>(a), y = std::get<1>(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        int c = std::get<2>(a).compare(std::get<2>(b));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }

    static bool Like(std::string_view text, std::string_view pattern) {
        // Iterative wildcard match: '%' any run, '_' one character.
        std::size_t t = 0, p = 0, starP = std::string_view::npos, starT = 0;
        while (t < text.size()) {
            if (p < pattern.size() && pattern[p] == '%') {
                starP = p++;
                starT = t;
            } else if (p < pattern.size() && (pattern[p] == '_' || pattern[p] == text[t])) {
                ++t, ++p;
            } else if (starP != std::string_view::npos) {
                p = starP + 1;
                t = ++starT;
            } else {
                return false;
            }
        }
        while (p < pattern.size() && pattern[p] == '%') ++p;
        return p == pattern.size();
    }

    Tri Eval(const NetHashtable& props) const {
        switch (kind) {
            case Kind::Or: {
                Tri r = Tri::False;
                for (auto& k : kids) r = Or(r, k->Eval(props));
                return r;
            }
            case Kind::And: {
                Tri r = Tri::True;
                for (auto& k : kids) r = And(r, k->Eval(props));
                return r;
            }
            case Kind::Not: return Not(kids[0]->Eval(props));
            case Kind::Compare: {
                auto c = Compare(kids[0]->Value(props), kids[1]->Value(props));
                if (!c) return Tri::Unknown;
                if (op == "=") return FromBool(*c == 0);
                if (op == "<>" || op == "!=") return FromBool(*c != 0);
                if (op == "<") return FromBool(*c < 0);
                if (op == ">") return FromBool(*c > 0);
                if (op == "<=") return FromBool(*c <= 0);
                return FromBool(*c >= 0);
            }
            case Kind::Between: {
                Scalar v = kids[0]->Value(props);
                auto lo = Compare(v, kids[1]->Value(props));
                auto hi = Compare(v, kids[2]->Value(props));
                if (!lo || !hi) return Tri::Unknown;
                Tri r = FromBool(*lo >= 0 && *hi <= 0);
                return negated ? Not(r) : r;
            }
            case Kind::Like: {
                Scalar v = kids[0]->Value(props), p = kids[1]->Value(props);
                if (v.index() != 2 || p.index() != 2) return Tri::Unknown;
                Tri r = FromBool(Like(std::get<2>(v), std::get<2>(p)));
                return negated ? Not(r) : r;
            }
            case Kind::In: {
                Scalar v = kids[0]->Value(props);
                Tri r = Tri::False;
                for (std::size_t i = 1; i < kids.size(); ++i) {
                    auto c = Compare(v, kids[i]->Value(props));
                    r = Or(r, c ? FromBool(*c == 0) : Tri::Unknown);
                }
                return negated ? Not(r) : r;
            }
            case Kind::IsNull: {
                bool isNull = kids[0]->Value(props).index() == 0;
                return FromBool(negated ? !isNull : isNull);
            }
            case Kind::Column:
            case Kind::Literal: return Tri::Unknown;  // a bare operand is no condition
        }
        return Tri::Unknown;
    }
};

namespace {

using NodePtr = std::unique_ptr<SqlFilter::Node>;
using Kind = SqlFilter::Node::Kind;

class Parser {
public:
    Parser(std::vector<Token> tokens, std::string& error) : t_(std::move(tokens)), error_(error) {}

    NodePtr ParseAll() {
        NodePtr n = Expr(0);
        if (n && Peek().kind != Tok::End) return Fail("unexpected '" + Peek().text + "'");
        return n;
    }

private:
    static constexpr int kMaxDepth = 32;

    const Token& Peek() const { return t_[pos_]; }
    bool IsWord(const char* w) const { return Peek().kind == Tok::Ident && Peek().text == w; }
    bool TakeWord(const char* w) {
        if (!IsWord(w)) return false;
        ++pos_;
        return true;
    }
    NodePtr Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return nullptr;
    }
    static NodePtr Make(Kind k) {
        auto n = std::make_unique<SqlFilter::Node>();
        n->kind = k;
        return n;
    }

    NodePtr Expr(int depth) {
        if (depth > kMaxDepth) return Fail("filter nested too deep");
        return Chain(Kind::Or, "OR", depth, &Parser::AndExpr);
    }
    NodePtr AndExpr(int depth) { return Chain(Kind::And, "AND", depth, &Parser::NotExpr); }

    // operand { word operand } as one node of that kind (or the lone operand).
    NodePtr Chain(Kind kind, const char* word, int depth, NodePtr (Parser::*next)(int)) {
        NodePtr left = (this->*next)(depth);
        if (!left || !IsWord(word)) return left;
        NodePtr n = Make(kind);
        n->kids.push_back(std::move(left));
        while (TakeWord(word)) {
            NodePtr r = (this->*next)(depth);
            if (!r) return nullptr;
            n->kids.push_back(std::move(r));
        }
        return n;
    }

    NodePtr NotExpr(int depth) {
        if (depth > kMaxDepth) return Fail("filter nested too deep");
        if (TakeWord("NOT")) {
            NodePtr inner = NotExpr(depth + 1);
            if (!inner) return nullptr;
            NodePtr n = Make(Kind::Not);
            n->kids.push_back(std::move(inner));
            return n;
        }
        return Predicate(depth);
    }

    NodePtr Predicate(int depth) {
        if (Peek().kind == Tok::LParen) {
            ++pos_;
            NodePtr inner = Expr(depth + 1);
            if (!inner) return nullptr;
            if (Peek().kind != Tok::RParen) return Fail("missing ')'");
            ++pos_;
            return inner;
        }
        NodePtr left = Operand();
        if (!left) return nullptr;
        if (Peek().kind == Tok::Op) {
            NodePtr n = Make(Kind::Compare);
            n->op = t_[pos_++].text;
            NodePtr right = Operand();
            if (!right) return nullptr;
            n->kids.push_back(std::move(left));
            n->kids.push_back(std::move(right));
            return n;
        }
        if (TakeWord("IS")) {
            NodePtr n = Make(Kind::IsNull);
            n->negated = TakeWord("NOT");
            if (!TakeWord("NULL")) return Fail("expected NULL after IS");
            n->kids.push_back(std::move(left));
            return n;
        }
        bool negated = TakeWord("NOT");
        if (TakeWord("BETWEEN")) {
            NodePtr n = Make(Kind::Between);
            n->negated = negated;
            NodePtr lo = Operand();
            if (!lo) return nullptr;
            if (!TakeWord("AND")) return Fail("expected AND in BETWEEN");
            NodePtr hi = Operand();
            if (!hi) return nullptr;
            n->kids.push_back(std::move(left));
            n->kids.push_back(std::move(lo));
            n->kids.push_back(std::move(hi));
            return n;
        }
        if (TakeWord("LIKE")) {
            NodePtr n = Make(Kind::Like);
            n->negated = negated;
            NodePtr pattern = Operand();
            if (!pattern) return nullptr;
            n->kids.push_back(std::move(left));
            n->kids.push_back(std::move(pattern));
            return n;
        }
        if (TakeWord("IN")) {
            NodePtr n = Make(Kind::In);
            n->negated = negated;
            if (Peek().kind != Tok::LParen) return Fail("expected '(' after IN");
            ++pos_;
            n->kids.push_back(std::move(left));
            do {
                NodePtr item = Operand();
                if (!item) return nullptr;
                n->kids.push_back(std::move(item));
            } while (Peek().kind == Tok::Comma && (++pos_, true));
            if (Peek().kind != Tok::RParen) return Fail("missing ')' after IN list");
            ++pos_;
            return n;
        }
        if (negated) return Fail("expected BETWEEN, LIKE or IN after NOT");
        return Fail("expected a comparison");
    }

    NodePtr Operand() {
        const Token& t = Peek();
        if (t.kind == Tok::Int) {
            NodePtr n = Make(Kind::Literal);
            n->literal = t.number;
            ++pos_;
            return n;
        }
        if (t.kind == Tok::Str) {
            NodePtr n = Make(Kind::Literal);
            n->literal = t.text;
            ++pos_;
            return n;
        }
        if (t.kind == Tok::Ident) {
            if (t.text == "NULL") {
                ++pos_;
                return Make(Kind::Literal);
            }
            if (t.text.size() == 2 && t.text[0] == 'C' && t.text[1] >= '0' && t.text[1] <= '9') {
                NodePtr n = Make(Kind::Column);
                n->column = t.text;
                ++pos_;
                return n;
            }
            if (IsKeyword(t.text)) return Fail("unexpected " + t.text);
            return Fail("unknown column '" + t.text + "' (only C0..C9)");
        }
        if (t.kind == Tok::End) return Fail("filter ends too early");
        return Fail("unexpected '" + t.text + "'");
    }

    std::vector<Token> t_;
    std::size_t pos_ = 0;
    std::string& error_;
};

}  // namespace

std::optional<SqlFilter> SqlFilter::Parse(std::string_view text, std::string& error) {
    error.clear();
    if (text.size() > kMaxLength) {
        error = "filter too long";
        return std::nullopt;
    }
    std::vector<Token> tokens;
    if (!Tokenize(text, tokens, error)) return std::nullopt;
    Parser p(std::move(tokens), error);
    NodePtr root = p.ParseAll();
    if (!root) {
        if (error.empty()) error = "invalid filter";
        return std::nullopt;
    }
    if (root->kind == Kind::Column || root->kind == Kind::Literal) {
        error = "expected a comparison";
        return std::nullopt;
    }
    return SqlFilter(std::move(root));
}

bool SqlFilter::Matches(const NetHashtable& lobbyProperties) const {
    return root_ && root_->Eval(lobbyProperties) == Tri::True;
}

SqlFilter::SqlFilter(std::unique_ptr<Node> root) : root_(std::move(root)) {}
SqlFilter::SqlFilter(SqlFilter&&) noexcept = default;
SqlFilter& SqlFilter::operator=(SqlFilter&&) noexcept = default;
SqlFilter::~SqlFilter() = default;

}  // namespace engine::net
