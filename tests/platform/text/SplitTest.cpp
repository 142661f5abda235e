/*
 * Checks that a text splits into one more part than it has separators, so neighbouring, leading
 * and trailing separators give empty parts and "|a|" gives three.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/Split.h"

namespace engine {
namespace {

TEST(Split, KeepsEveryPartEmptyOnesIncluded) {
    struct Row {
        const char* text;
        std::vector<std::string> parts;
    };
    const Row rows[] = {
        {"a|b|c", {"a", "b", "c"}},
        {"a||b", {"a", "", "b"}},
        {"|a|", {"", "a", ""}},
        {"", {""}},
        {"abc", {"abc"}},
    };
    for (const Row& row : rows) EXPECT_EQ(Split(row.text, '|'), row.parts) << row.text;
}

}  // namespace
}  // namespace engine
