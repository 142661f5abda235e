/*
 * Turns the text of an SQL-like filter into a tree of conditions and tests property tables against
 * it. Parse cuts the text into tokens, then a recursive-descent parser builds the nodes, with OR
 * binding loosest, then AND, then NOT; the first failure leaves its reason in error and yields no
 * filter. Matches walks the tree in three-valued logic, where a comparison with NULL, or of a
 * number with a text, is Unknown, and only True accepts. Matching leaves the tree unchanged, so
 * one parsed filter serves many tables.
 */
#include "platform/net/SqlFilter.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <variant>
#include <vector>

#include "platform/net/SqlLike.h"

namespace engine::net {
namespace {

// Unknown survives NOT, so with C0 missing neither C0 = 1 nor NOT C0 = 1 matches.
enum class Tri { False, True, Unknown };
Tri Not(Tri t) { return t == Tri::Unknown ? t : (t == Tri::True ? Tri::False : Tri::True); }
Tri And(Tri a, Tri b) {
    // False is tested before Unknown because one false side settles an AND whatever the other
    // would be.
    if (a == Tri::False || b == Tri::False) return Tri::False;
    if (a == Tri::Unknown || b == Tri::Unknown) return Tri::Unknown;
    return Tri::True;
}
Tri Or(Tri a, Tri b) {
    // The mirror of And: with C0 missing and C1 = 2, the filter C0 = 1 OR C1 = 2 is Or(Unknown,
    // True), which is True.
    if (a == Tri::True || b == Tri::True) return Tri::True;
    if (a == Tri::Unknown || b == Tri::Unknown) return Tri::Unknown;
    return Tri::False;
}
Tri FromBool(bool b) { return b ? Tri::True : Tri::False; }

// A scalar during evaluation: NULL, an integer, a floating number or a text.
using Scalar = std::variant<std::monostate, std::int64_t, double, std::string>;
// These are the positions of the alternatives in Scalar, used with index() and std::get, so the
// two lists must change together.
constexpr std::size_t kNull = 0, kInteger = 1, kReal = 2, kText = 3;

enum class Tok { End, Ident, Int, Real, Str, Op, LParen, RParen, Comma };
// number is filled for Int and real for Real; the other kinds leave both at 0.
struct Token {
    Tok kind = Tok::End;
    std::string text;  // identifier (upper case), operator, string contents
    std::int64_t number = 0;
    double real = 0;
};

// Outside text shown in an error message: at most a few characters, always valid UTF-8 (a byte
// that is not, and a control character, is shown as \xNN), so a message never carries broken or
// line-forging bytes to the client or the log.
std::string Shown(std::string_view text) {
    constexpr std::size_t kMaxShown = 24;
    std::string out;
    // shown counts decoded characters, not bytes, so the result can be longer than 24 bytes: an
    // escaped byte alone takes four.
    std::size_t shown = 0, at = 0;
    while (at < text.size() && shown < kMaxShown) {
        const std::size_t start = at;
        // DecodeUtf8 moves at past what it read, which is what ends the loop and marks the bytes
        // to copy or escape.
        const char32_t c = DecodeUtf8(text, at);
        if (c > 0x10FFFF || c < 0x20 || c == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            // Each byte of the refused piece is written by its two halves: 0x0A gives 0 and 10,
            // shown as \x0A.
            for (std::size_t i = start; i < at; ++i) {
                const auto b = static_cast<unsigned char>(text[i]);
                out += "\\x";
                out += kHex[b >> 4];
                out += kHex[b & 15];
            }
        } else {
            out.append(text.substr(start, at - start));
        }
        ++shown;
    }
    // A text of 30 letters shows its first 24 and then the dots.
    if (at < text.size()) out += "...";
    return out;
}

std::string Upper(std::string_view s) {
    std::string u(s);
    // The cast matters: toupper is undefined for a negative char, which a byte above 127 may be.
    for (auto& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// On success the list ends with an End token, which the parser needs to stop at. On failure error
// is set and out may hold the tokens read so far.
bool Tokenize(std::string_view s, std::vector<Token>& out, std::string& error) {
    std::size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
            // Words are stored in upper case, so keywords and columns may be written in any case.
            out.push_back({Tok::Ident, Upper(s.substr(i, j - i)), 0, 0});
            i = j;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '-' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            // An integer or decimal literal, maybe negative.
            std::size_t j = i + 1;
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            // A minus belongs to the number only when a digit follows directly: "-5" is one
            // literal, while "- 5" fails at the minus as an unexpected character.
            Token t{Tok::Int, {}, 0, 0};
            // A dot needs a digit on both sides. "1.5" is a Real; in "1." the 1 is taken alone and
            // the dot is then refused.
            if (j + 1 < s.size() && s[j] == '.' && std::isdigit(static_cast<unsigned char>(s[j + 1]))) {
                j += 2;
                while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
                t.kind = Tok::Real;
                auto [p, ec] = std::from_chars(s.data() + i, s.data() + j, t.real);
                if (ec != std::errc() || p != s.data() + j || !std::isfinite(t.real)) {
                    error = "number out of range";
                    return false;
                }
            } else {
                // The sign is parsed with the digits, so -9223372036854775808 is accepted although
                // its positive counterpart is out of range.
                auto [p, ec] = std::from_chars(s.data() + i, s.data() + j, t.number);
                if (ec != std::errc() || p != s.data() + j) {
                    error = "number out of range";
                    return false;
                }
            }
            out.push_back(t);
            i = j;
        } else if (c == '\'') {
            std::string text;
            ++i;
            bool closed = false;
            while (i < s.size()) {
                if (s[i] == '\'') {
                    // A doubled quote stands for one quote inside the text: 'it''s' is read as
                    // it's.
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
            out.push_back({Tok::Str, std::move(text), 0, 0});
        } else if (c == '(' || c == ')' || c == ',') {
            out.push_back({c == '(' ? Tok::LParen : c == ')' ? Tok::RParen : Tok::Comma, std::string(1, c), 0, 0});
            ++i;
        } else if (c == '=' || c == '<' || c == '>' || c == '!') {
            std::string op(1, c);
            // Joins two characters into ==, <=, >=, != or <>. Other pairs stay apart: "=<" becomes
            // two operators, and the parser then fails for want of an operand between them.
            if (i + 1 < s.size() && (s[i + 1] == '=' || (c == '<' && s[i + 1] == '>'))) op += s[i + 1];
            if (op == "!") {
                error = "unexpected '!'";
                return false;
            }
            out.push_back({Tok::Op, op, 0, 0});
            i += op.size();
        } else {
            std::size_t end = i;
            // Steps over the whole character, so the message does not cut a multi-byte one in
            // half.
            DecodeUtf8(s, end);
            error = "unexpected character '" + Shown(s.substr(i, end - i)) + "'";
            return false;
        }
    }
    out.push_back({Tok::End, {}, 0, 0});
    return true;
}

// Only picks the wording of an error when a word stands where an operand is expected.
bool IsKeyword(const std::string& s) {
    static constexpr const char* kWords[] = {"AND", "OR", "NOT", "BETWEEN", "LIKE", "IN", "IS", "NULL"};
    for (auto* w : kWords)
        if (s == w) return true;
    return false;
}

}  // namespace

// The comparison operators; "==" reads as "=".
enum class CompareOp { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual };

std::optional<CompareOp> CompareOpOf(const std::string& op) {
    if (op == "=" || op == "==") return CompareOp::Equal;
    if (op == "<>" || op == "!=") return CompareOp::NotEqual;
    if (op == "<") return CompareOp::Less;
    if (op == ">") return CompareOp::Greater;
    if (op == "<=") return CompareOp::LessOrEqual;
    if (op == ">=") return CompareOp::GreaterOrEqual;
    return std::nullopt;
}

// -1, 0 or 1 for an integer against a floating number (not NaN), exact at any size.
int CompareIntegerToReal(std::int64_t i, double d) {
    // Both bounds are tested before the cast below, which is undefined for a value outside the
    // integer range. The lower limit itself fits, hence the strict comparison on the next line.
    if (d >= 9223372036854775808.0) return -1;
    if (d < -9223372036854775808.0) return 1;
    // Compares whole parts as integers, because turning the integer into a double could round it:
    // 9007199254740993 would become 9007199254740992.
    const double whole = std::trunc(d);
    const auto w = static_cast<std::int64_t>(whole);
    if (i != w) return i < w ? -1 : 1;
    // With equal whole parts the fraction decides: 2 against 2.5 gives -1, and -2 against -2.5
    // gives 1.
    return d > whole ? -1 : (d < whole ? 1 : 0);
}

// One condition or operand, owning its subtrees. The order in kids is fixed by the parser and read
// by Eval: the tested value comes first, then the right side, the two bounds, the pattern or the
// list items.
struct SqlFilter::Node {
    enum class Kind { Or, And, Not, Compare, Between, Like, In, IsNull, Column, Literal } kind;
    CompareOp op = CompareOp::Equal;         // of a comparison
    bool negated = false;                    // NOT BETWEEN / NOT LIKE / NOT IN / IS NOT NULL
    std::vector<std::unique_ptr<Node>> kids;
    std::string column;                      // "C0".."C9"
    Scalar literal;
    std::shared_ptr<const LikePattern> pattern;  // a LIKE's literal pattern, prepared once

    // Meant for operand nodes, Literal and Column. A column that is absent from the table reads as
    // NULL.
    Scalar Value(const NetHashtable& props) const {
        if (kind == Kind::Literal) return literal;
        const NetValue* v = props.Find(NetKey(column));
        if (!v) return {};
        switch (v->type()) {
            // Whole numbers of any width become 64-bit and a Bool becomes 0 or 1, so C0 = 1 also
            // holds for a stored true.
            case NetType::Int: return std::int64_t{*v->Get<std::int32_t>()};
            case NetType::Long: return *v->Get<std::int64_t>();
            case NetType::Short: return std::int64_t{*v->Get<std::int16_t>()};
            case NetType::Byte: return std::int64_t{*v->Get<std::uint8_t>()};
            case NetType::Bool: return std::int64_t{*v->Get<bool>() ? 1 : 0};
            // Widening keeps the float's rounding: a stored 0.5 equals the literal 0.5, but a
            // stored float 0.1 does not equal 0.1.
            case NetType::Float: return Real(*v->Get<float>());
            case NetType::Double: return Real(*v->Get<double>());
            case NetType::String: return *v->Get<std::string>();
            // A value of any other type reads as NULL, so IS NULL holds for it.
            default: return {};
        }
    }
    static Scalar Real(double d) {
        if (std::isnan(d)) return {};  // NaN reads as NULL
        return d;
    }

    // -1, 0, 1; nothing when either side is NULL or a number meets a text.
    static std::optional<int> Compare(const Scalar& a, const Scalar& b) {
        const auto order = [](auto x, auto y) { return x < y ? -1 : (x > y ? 1 : 0); };
        const std::size_t ka = a.index(), kb = b.index();
        if (ka == kNull || kb == kNull) return std::nullopt;
        if (ka == kText || kb == kText) {
            // A number is not converted to text or back: C0 = '5' is Unknown when C0 holds the
            // number 5.
            if (ka != kb) return std::nullopt;
            // compare may return any negative or positive number; order brings it to -1, 0 or 1.
            // The comparison is case-sensitive.
            return order(std::get<kText>(a).compare(std::get<kText>(b)), 0);
        }
        if (ka == kInteger && kb == kInteger) return order(std::get<kInteger>(a), std::get<kInteger>(b));
        if (ka == kReal && kb == kReal) return order(std::get<kReal>(a), std::get<kReal>(b));
        // NaN cannot arrive here: Real makes it NULL and Tokenize refuses literals that are not
        // finite. A stored infinity is caught by the range tests.
        if (ka == kInteger) return CompareIntegerToReal(std::get<kInteger>(a), std::get<kReal>(b));
        // The helper takes the integer first, so the sides are swapped and the sign turned: 2.5
        // against 2 asks for 2 against 2.5, gets -1 and returns 1.
        return -CompareIntegerToReal(std::get<kInteger>(b), std::get<kReal>(a));
    }
    static Tri Holds(std::optional<int> c, CompareOp op) {
        // Holds for <> too: C0 <> 5 does not match a table without C0.
        if (!c) return Tri::Unknown;
        switch (op) {
            case CompareOp::Equal: return FromBool(*c == 0);
            case CompareOp::NotEqual: return FromBool(*c != 0);
            case CompareOp::Less: return FromBool(*c < 0);
            case CompareOp::Greater: return FromBool(*c > 0);
            case CompareOp::LessOrEqual: return FromBool(*c <= 0);
            case CompareOp::GreaterOrEqual: return FromBool(*c >= 0);
        }
        return Tri::Unknown;
    }

    Tri Eval(const NetHashtable& props) const {
        switch (kind) {
            case Kind::Or: {
                // False is the value that leaves an OR unchanged, as True does for the AND below;
                // every kid is evaluated, without stopping early.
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
            case Kind::Compare: return Holds(Compare(kids[0]->Value(props), kids[1]->Value(props)), op);
            case Kind::Between: {
                // x BETWEEN a AND b is x >= a AND x <= b: one known false side decides it.
                Scalar v = kids[0]->Value(props);
                // For 5 BETWEEN 7 AND NULL the first side is False and the second Unknown, so the
                // whole is False and NOT BETWEEN is True.
                Tri r = And(Holds(Compare(v, kids[1]->Value(props)), CompareOp::GreaterOrEqual),
                            Holds(Compare(v, kids[2]->Value(props)), CompareOp::LessOrEqual));
                return negated ? Not(r) : r;
            }
            case Kind::Like: {
                Scalar v = kids[0]->Value(props);
                // Returns before the negation, so a number or NULL matches neither LIKE nor NOT
                // LIKE.
                if (v.index() != kText) return Tri::Unknown;
                Tri r = Tri::Unknown;
                if (pattern) {
                    r = FromBool(pattern->Matches(std::get<kText>(v)));
                } else {
                    // The pattern comes from a column and may differ per table, so it is prepared
                    // anew at each evaluation.
                    Scalar p = kids[1]->Value(props);
                    if (p.index() != kText) return Tri::Unknown;
                    r = FromBool(LikePattern(std::get<kText>(p)).Matches(std::get<kText>(v)));
                }
                return negated ? Not(r) : r;
            }
            case Kind::In: {
                Scalar v = kids[0]->Value(props);
                // With C0 = 3, C0 IN (1, NULL) goes from False to Unknown, so NOT IN does not
                // match either. With C0 = 1 the first item makes it True and the NULL cannot
                // change that.
                Tri r = Tri::False;
                for (std::size_t i = 1; i < kids.size(); ++i) {
                    auto c = Compare(v, kids[i]->Value(props));
                    r = Or(r, c ? FromBool(*c == 0) : Tri::Unknown);
                }
                return negated ? Not(r) : r;
            }
            case Kind::IsNull: {
                // The one test that turns NULL into a plain yes or no; it never gives Unknown.
                bool isNull = kids[0]->Value(props).index() == kNull;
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

// Reads the tokens once from front to back, one method per level of binding strength. A null node
// means failure and is passed straight up. error_ refers to the caller's string, which must
// outlive the parser.
class Parser {
public:
    Parser(std::vector<Token> tokens, std::string& error) : t_(std::move(tokens)), error_(error) {}

    NodePtr ParseAll() {
        NodePtr n = Expr(0);
        // A complete condition with tokens left over is an error: "C0 = 1 C1 = 2" stops with
        // unexpected 'C1'.
        if (n && Peek().kind != Tok::End) return Fail("unexpected '" + Shown(Peek().text) + "'");
        return n;
    }

private:
    // Parentheses and NOT each add one level: 32 nested parentheses pass and 33 fail. This bounds
    // the recursion here and also that of Eval over the finished tree.
    static constexpr int kMaxDepth = 32;

    // Needs no range check, because pos_ only moves past tokens of another kind than End.
    const Token& Peek() const { return t_[pos_]; }
    bool IsWord(const char* w) const { return Peek().kind == Tok::Ident && Peek().text == w; }
    bool TakeWord(const char* w) {
        if (!IsWord(w)) return false;
        ++pos_;
        return true;
    }
    NodePtr Fail(std::string why) {
        // The first reason is kept, since it was noted nearest to the actual fault.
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
        // A lone operand is handed back as it is, without a node around it that has a single kid.
        if (!left || !IsWord(word)) return left;
        NodePtr n = Make(kind);
        n->kids.push_back(std::move(left));
        // Further operands join the same node, so C0 = 1 AND C1 = 2 AND C2 = 3 is one And with
        // three kids and a long chain adds no depth.
        while (TakeWord(word)) {
            NodePtr r = (this->*next)(depth);
            if (!r) return nullptr;
            n->kids.push_back(std::move(r));
        }
        return n;
    }

    NodePtr NotExpr(int depth) {
        // Checked here as well as in Expr, because a run of NOTs calls itself without passing
        // through Expr.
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
            // Parentheses hold a whole condition, not an operand, so "(C0) = 1" fails with
            // "expected a comparison".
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
            const std::optional<CompareOp> op = CompareOpOf(Peek().text);
            if (!op) return Fail("unknown operator '" + Shown(Peek().text) + "'");
            n->op = *op;
            ++pos_;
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
        // A NOT after the operand belongs to BETWEEN, LIKE or IN; one in front of a condition was
        // already taken by NotExpr.
        bool negated = TakeWord("NOT");
        if (TakeWord("BETWEEN")) {
            NodePtr n = Make(Kind::Between);
            n->negated = negated;
            NodePtr lo = Operand();
            if (!lo) return nullptr;
            // This AND is consumed here, before the AND chain can see it: in C0 BETWEEN 1 AND 5
            // AND C1 = 2 only the second one joins two conditions.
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
            // A literal text is prepared once at parse time. A column, a number or NULL leaves
            // pattern empty and is judged in Eval.
            if (pattern->kind == Kind::Literal && pattern->literal.index() == kText)
                n->pattern = std::make_shared<const LikePattern>(std::get<kText>(pattern->literal));
            n->kids.push_back(std::move(left));
            n->kids.push_back(std::move(pattern));
            return n;
        }
        if (TakeWord("IN")) {
            NodePtr n = Make(Kind::In);
            n->negated = negated;
            if (Peek().kind != Tok::LParen) return Fail("expected '(' after IN");
            ++pos_;
            // The tested value takes place 0, which is why Eval starts the list at 1.
            n->kids.push_back(std::move(left));
            // At least one item is required, so IN () fails; after a comma another must follow, so
            // IN (1, ) fails too.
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
        // The reference stays valid when pos_ moves on, since the token list itself does not
        // change.
        const Token& t = Peek();
        if (t.kind == Tok::Int || t.kind == Tok::Real) {
            NodePtr n = Make(Kind::Literal);
            if (t.kind == Tok::Int)
                n->literal = t.number;
            else
                n->literal = t.real;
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
                // The literal keeps its default value, which is NULL. Hence C0 = NULL is Unknown
                // for any C0, and only IS NULL finds missing values.
                return Make(Kind::Literal);
            }
            // Exactly two characters are accepted: c3 was already raised to C3 and passes, C10
            // does not.
            if (t.text.size() == 2 && t.text[0] == 'C' && t.text[1] >= '0' && t.text[1] <= '9') {
                NodePtr n = Make(Kind::Column);
                n->column = t.text;
                ++pos_;
                return n;
            }
            if (IsKeyword(t.text)) return Fail("unexpected " + t.text);
            return Fail("unknown column '" + Shown(t.text) + "' (only C0..C9)");
        }
        if (t.kind == Tok::End) return Fail("filter ends too early");
        if (t.kind == Tok::Str) return Fail("unexpected text '" + Shown(t.text) + "'");
        return Fail("unexpected '" + Shown(t.text) + "'");
    }

    std::vector<Token> t_;
    std::size_t pos_ = 0;
    std::string& error_;
};

}  // namespace

std::optional<SqlFilter> SqlFilter::Parse(std::string_view text, std::string& error) {
    // Must come first: Fail writes only into an empty error, so an old text would hide the new
    // reason.
    error.clear();
    // Checked before any token is made, which bounds the work and the size of the tree.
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
    // Unknown counts as no match, and a filter whose tree was moved away matches nothing.
    return root_ && root_->Eval(lobbyProperties) == Tri::True;
}

SqlFilter::SqlFilter(std::unique_ptr<Node> root) : root_(std::move(root)) {}
// The moves and the destructor are defined here, where Node is complete, because unique_ptr needs
// the full type to delete it.
SqlFilter::SqlFilter(SqlFilter&&) noexcept = default;
SqlFilter& SqlFilter::operator=(SqlFilter&&) noexcept = default;
SqlFilter::~SqlFilter() = default;

}  // namespace engine::net
