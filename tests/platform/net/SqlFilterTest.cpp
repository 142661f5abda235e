#include <gtest/gtest.h>

#include "platform/net/SqlFilter.h"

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
