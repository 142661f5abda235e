#include <gtest/gtest.h>

#include "platform/text/TextCase.h"

namespace engine {
namespace {

struct CaseRow {
    const char* lower;
    const char* upper;
};

TEST(TextCase, MapsEachCoveredScriptBothWays) {
    const CaseRow rows[] = {
        {"hello, world 42", "HELLO, WORLD 42"},
        {"àéîõüøþ", "ÀÉÎÕÜØÞ"},          // Latin-1 Supplement
        {"łódź čěř ŋ", "ŁÓDŹ ČĚŘ Ŋ"},     // Latin Extended-A, odd and even pairs
        {"șț ǎ", "ȘȚ Ǎ"},                 // Latin Extended-B pairs
        {"việt", "VIỆT"},                 // Latin Extended Additional
        {"αβγ ω άέόύώ ϊ", "ΑΒΓ Ω ΆΈΌΎΏ Ϊ"},  // Greek
        {"привет ёї ґә", "ПРИВЕТ ЁЇ ҐӘ"},   // Cyrillic
        {"աբ", "ԱԲ"},                     // Armenian
        {"ａｚ", "ＡＺ"},                   // full-width Latin
    };
    for (const CaseRow& r : rows) {
        EXPECT_EQ(ToUpper(r.lower), r.upper) << r.lower;
        EXPECT_EQ(ToLower(r.upper), r.lower) << r.upper;
    }
}

TEST(TextCase, OneWayAndUnmappedCharacters) {
    EXPECT_EQ(ToUpper("straße"), "STRAßE");  // ß has no single upper case
    EXPECT_EQ(ToUpper("ÿ"), "Ÿ");
    EXPECT_EQ(ToLower("Ÿ"), "ÿ");
    EXPECT_EQ(ToLower("İ"), "i");
    EXPECT_EQ(ToUpper("ı"), "I");
    EXPECT_EQ(ToUpper("ς"), "Σ");  // final sigma
    EXPECT_EQ(ToLower("Σ"), "σ");  // no context rule
    EXPECT_EQ(ToUpper("µ"), "Μ");  // micro sign
    EXPECT_EQ(ToUpper("×÷ĸ"), "×÷ĸ");
    EXPECT_EQ(ToUpper("中😀"), "中😀");
    // Invalid bytes are kept as they are.
    EXPECT_EQ(ToUpper("a\xFF" "b\xC3"), "A\xFF" "B\xC3");
    EXPECT_EQ(ToUpper(""), "");
}

TEST(TextCase, TitleCaseKeepsAcronyms) {
    const CaseRow rows[] = {
        {"the quick BROWN fox", "The Quick BROWN Fox"},
        {"hELLO wORLD", "Hello World"},
        {"o'neil's x-ray", "O'neil's X-Ray"},
        {"3rd place", "3rd Place"},
        {"привет мир", "Привет Мир"},
        {"été ÉTÉ", "Été ÉTÉ"},
        {"  spaced\tout  ", "  Spaced\tOut  "},
        {"max players", "Max Players"},
    };
    for (const CaseRow& r : rows) EXPECT_EQ(ToTitleCase(r.lower), r.upper) << r.lower;
}

}  // namespace
}  // namespace engine
