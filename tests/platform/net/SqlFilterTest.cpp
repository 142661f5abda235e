#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/net/SqlFilter.h"
#include "platform/net/SqlLike.h"

using namespace engine::net;

TEST(SqlFilter, EvaluatesOverListedKeys) {
    const NetHashtable room{{"C0", std::int32_t{150}}, {"C1", "TDM"}, {"C2", std::int16_t{3}}, {"C4", "%ab"}, {"Other", 1}};
    struct Case {
        const char* filter;
        bool expected;
    };
    const Case cases[] = {
        {"C0 BETWEEN 100 AND 200", true},
        {"C0 BETWEEN 151 AND 200", false},
        {"C0 NOT BETWEEN 151 AND 200", true},
        {"C0 = 150", true},
        {"c0 = 150", true},
        {"C0 <> 150", false},
        {"C0 != 149", true},
        {"C0 >= 150 AND C0 <= 150", true},
        {"C0 > 150 OR C1 = 'TDM'", true},
        {"NOT (C0 > 100)", false},
        {"C1 = 'TDM' AND (C2 < 3 OR C2 > 3)", false},
        {"C1 LIKE 'T%'", true},
        {"C1 LIKE '_DM'", true},
        {"C1 LIKE 'D%'", false},
        {"C1 NOT LIKE 'D%'", true},
        // A '%' or '_' in the pattern is a wildcard even where the text holds the same character.
        {"C4 LIKE '%b'", true},
        {"C4 LIKE '%%b'", true},
        {"C4 LIKE '_a_'", true},
        {"C1 IN ('FFA', 'TDM')", true},
        {"C0 NOT IN (1, 2)", true},
        {"C3 IS NULL", true},
        {"C0 IS NOT NULL", true},
        // Missing keys and mixed kinds are unknown, and unknown never matches (not even negated).
        {"C3 = 1", false},
        {"NOT C3 = 1", false},
        {"C1 = 150", false},
        {"C3 = 1 OR C0 = 150", true},
        {"C0 = -5 OR C0 > -1", true},
        {"C1 = 'it''s'", false},
    };
    for (auto& c : cases) {
        std::string error;
        auto f = SqlFilter::Parse(c.filter, error);
        ASSERT_TRUE(f.has_value()) << c.filter << ": " << error;
        EXPECT_EQ(f->Matches(room), c.expected) << c.filter;
    }
}

TEST(SqlFilter, RefusesWhatTheGrammarDoesNot) {
    const char* bad[] = {
        "",
        "C0",
        "C0 =",
        "C0 = 1 AND",
        "(C0 = 1",
        "C0 = 1)",
        "Other = 1",                        // only C0..C9
        "C0 = 1; DROP TABLE rooms",         // no statements
        "C0 = 1 -- comment",
        "C0 = 'open",
        "C0 BETWEEN 1 OR 2",
        "C0 IN 1, 2",
        "C0 = 99999999999999999999999",
        "C0 NOT = 1",
        "C0 = C1 = C2",
    };
    for (auto* text : bad) {
        std::string error;
        EXPECT_FALSE(SqlFilter::Parse(text, error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string deep;
    for (int i = 0; i < 100; ++i) deep += "(";
    deep += "C0 = 1";
    for (int i = 0; i < 100; ++i) deep += ")";
    std::string error;
    EXPECT_FALSE(SqlFilter::Parse(deep, error).has_value());
    EXPECT_FALSE(SqlFilter::Parse(std::string(SqlFilter::kMaxLength + 1, ' '), error).has_value());
}

// Answers where the filter once differed from SQL (SQLite's reading of the same filter and room).
TEST(SqlFilter, AnswersAsSqlDoes) {
    const NetHashtable room{{"C0", std::int32_t{0}},         {"C1", 2.5f},
                            {"C2", 2.0},                     {"C3", "caf\xC3\xA9"},
                            {"C4", std::int64_t{5}},         {"C5", "\xE2\x82\xAC" "x"},
                            {"C6", std::nanf("")},           {"C7", 9007199254740993.0},
                            {"C8", std::int64_t{9007199254740993}}};
    struct Case {
        const char* filter;
        bool expected;
    };
    const Case cases[] = {
        // "==" is "=", never ">=".
        {"C4 == 1", false},
        {"C4 == 5", true},
        {"NOT C4 == 1", true},
        // BETWEEN is x >= a AND x <= b: FALSE AND UNKNOWN is FALSE.
        {"C0 NOT BETWEEN 1 AND NULL", true},
        {"C0 BETWEEN 1 AND NULL", false},
        {"C0 NOT BETWEEN NULL AND -1", true},
        {"C0 NOT BETWEEN NULL AND 1", false},  // UNKNOWN AND TRUE is UNKNOWN
        {"C0 NOT BETWEEN -1 AND NULL", false},
        // '_' is one UTF-8 character, not one byte.
        {"C3 LIKE 'caf_'", true},
        {"C3 LIKE 'caf__'", false},
        {"C3 LIKE '_af%'", true},
        {"C3 LIKE '%\xC3\xA9'", true},
        {"C5 LIKE '_x'", true},
        {"C5 LIKE '__x'", false},
        {"C3 LIKE 'CAF_'", false},  // case-sensitive
        // Float and double properties are numbers, compared by value with integers and decimals.
        {"C1 > 2", true},
        {"C1 = 2.5", true},
        {"C1 BETWEEN 2 AND 3", true},
        {"C1 IN (1, 2.5)", true},
        {"C2 = 2", true},
        {"C2 < C1", true},
        {"C1 > -2.75 AND C1 < 2.75", true},
        {"C6 IS NULL", true},  // NaN reads as NULL
        {"C6 = C6", false},
        {"C7 = C8", false},  // 2^53 + 1 is no double: compared exactly, they differ
        {"C8 > 9007199254740992.0", true},
        // Documented choices kept: a number against a text is unknown.
        {"C3 = 1", false},
        {"NOT C3 = 1", false},
        {"C1 LIKE '2%'", false},
    };
    for (auto& c : cases) {
        std::string error;
        auto f = SqlFilter::Parse(c.filter, error);
        ASSERT_TRUE(f.has_value()) << c.filter << ": " << error;
        EXPECT_EQ(f->Matches(room), c.expected) << c.filter;
    }
}

// LIKE against an independent reference (a dynamic-programming match over code points) on
// patterns that make a backtracking matcher guess wrong or take long.
TEST(SqlFilter, LikeMatchesTheReferenceOnHardPatterns) {
    const auto reference = [](const std::u32string& t, const std::u32string& p) {
        std::vector<std::vector<bool>> m(t.size() + 1, std::vector<bool>(p.size() + 1, false));
        m[0][0] = true;
        for (std::size_t j = 1; j <= p.size(); ++j) m[0][j] = m[0][j - 1] && p[j - 1] == U'%';
        for (std::size_t i = 1; i <= t.size(); ++i)
            for (std::size_t j = 1; j <= p.size(); ++j) {
                if (p[j - 1] == U'%')
                    m[i][j] = m[i][j - 1] || m[i - 1][j];
                else
                    m[i][j] = m[i - 1][j - 1] && (p[j - 1] == U'_' || p[j - 1] == t[i - 1]);
            }
        return bool(m[t.size()][p.size()]);
    };
    const std::u32string texts[] = {U"", U"a", U"ab", U"aab", U"abab", U"aaaaaaaaab", U"abcabcabd", U"ba", U"%_"};
    const std::u32string pieces[] = {U"a", U"b", U"_", U"%", U"ab", U"a_", U"_b", U"%a", U"b%", U"%__", U"_%_"};
    std::size_t checked = 0;
    for (const auto& p1 : pieces)
        for (const auto& p2 : pieces)
            for (const auto& p3 : pieces) {
                const std::u32string pattern = p1 + p2 + p3;
                const LikePattern like(std::string(pattern.begin(), pattern.end()));
                for (const auto& t : texts) {
                    EXPECT_EQ(like.Matches(std::string(t.begin(), t.end())), reference(t, pattern))
                        << std::string(t.begin(), t.end()) << " LIKE " << std::string(pattern.begin(), pattern.end());
                    ++checked;
                }
            }
    EXPECT_EQ(checked, 11u * 11u * 11u * 9u);
    // Pieces longer than one 64-bit word of search state.
    const std::string a100(100, 'a'), a70(70, 'a');
    EXPECT_TRUE(LikePattern("%" + a70 + "b%").Matches(std::string(200, 'a') + "b"));
    EXPECT_FALSE(LikePattern("%" + a70 + "b%").Matches(std::string(69, 'a') + "b" + a100));
    EXPECT_TRUE(LikePattern("%" + std::string(65, '_') + "b").Matches(a100 + "b"));
    EXPECT_FALSE(LikePattern("%b" + std::string(65, '_') + "%").Matches(a100 + "b" + std::string(64, 'a')));
    EXPECT_TRUE(LikePattern("%" + std::string(1000, '_') + "z%").Matches(std::string(1000, 'a') + "z"));
    EXPECT_FALSE(LikePattern("%" + std::string(1000, '_') + "z%").Matches(std::string(999, 'a') + "z"));
    EXPECT_TRUE(LikePattern("%z__%").Matches("aza" "\xC3\xA9"));
    EXPECT_FALSE(LikePattern("%z__%").Matches("az" "\xC3\xA9"));
    // A byte that is not UTF-8 is one character of its own.
    EXPECT_TRUE(LikePattern("a_b").Matches("a\xFF" "b"));
    EXPECT_TRUE(LikePattern("a\xFF%").Matches("a\xFF\xC3\xA9"));
    EXPECT_FALSE(LikePattern("a_b").Matches("a\xC3" "b" "b"));
}

// Refusals name the fault, quoting outside text briefly and only as valid UTF-8.
TEST(SqlFilter, ErrorMessagesAreValidUtf8) {
    const std::string cases[] = {
        "C0 = 1 \xC3\xA9",           // a two-byte character where none may stand
        "C0 = 1 \xE2\x82",           // a cut sequence
        "C0 = 1 \xFF",               // a byte that is never UTF-8
        "C0 = 1 'x" "\xC3",          // unterminated text with a cut sequence
        "C0 = 1 '" + std::string(500, 'y') + "\xC3\xA9'",  // long text, cut at a character boundary
        "C0 = 1 '\n[forged] line'",  // a control character
        "C0 =< 1",                   // no such operator
        "X\xC3\xA9 = 1",
    };
    for (const std::string& filter : cases) {
        std::string error;
        EXPECT_FALSE(SqlFilter::Parse(filter, error).has_value()) << filter;
        ASSERT_FALSE(error.empty());
        EXPECT_LT(error.size(), 120u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        for (std::size_t at = 0; at < error.size();) EXPECT_LE(DecodeUtf8(error, at), char32_t{0x10FFFF}) << error;
    }
}
