/*
 * Covers matching, captures, replacing and splitting, and the way failures are reported. A bad
 * pattern or an overlong input raises no exception: the call answers with no match or the
 * unchanged input, and an error code tells this apart from an ordinary miss. The last test runs
 * the longest permitted input on a separate thread to prove that the length limit protects the
 * stack.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/text/Regex.h"

namespace engine {
namespace {

TEST(Regex, MatchesAndCaptures) {
    const Regex user("^[a-zA-Z0-9_ ]+$");
    ASSERT_TRUE(user.valid());
    EXPECT_TRUE(user.IsMatch("Neo_1 the One"));
    EXPECT_FALSE(user.IsMatch(""));
    EXPECT_FALSE(user.IsMatch("neo|admin"));
    EXPECT_FALSE(user.IsMatch("j\xC3\xB6rg"));

    const Regex marker("<localized>(.*?)</localized>");
    // The lazy group stops at the first closing tag, so the match is 28 bytes long from index 3.
    // The second search therefore starts at 31 and finds the other marker.
    const RegexMatch m = marker.Match("Hi <localized>greet</localized> and <localized>bye</localized>");
    ASSERT_TRUE(m.success);
    EXPECT_EQ(m.index, 3u);
    EXPECT_EQ(m.value, "<localized>greet</localized>");
    EXPECT_EQ(m.Group(1), "greet");
    // Asking for a group the pattern lacks gives empty text.
    EXPECT_EQ(m.Group(7), "");
    const RegexMatch second = marker.Match("Hi <localized>greet</localized> and <localized>bye</localized>", m.index + m.length);
    EXPECT_EQ(second.Group(1), "bye");
    EXPECT_FALSE(marker.Match("none").success);
    EXPECT_EQ(marker.Matches("<localized>a</localized><localized>b</localized>").size(), 2u);
}

TEST(Regex, ReplaceAndSplit) {
    const Regex tags("<b>|</b>|<i>|</i>|<size=.*?>|</size>|<color=.*?>|</color>");
    EXPECT_EQ(tags.Replace("<b>Kill</b> <color=#FF0000>x2</color>", ""), "Kill x2");
    EXPECT_EQ(Regex("[^a-zA-Z0-9 ]").Replace("Hi, j\xC3\xB6rg! 42", ""), "Hi jrg 42");
    EXPECT_EQ(Regex("(\\w+)@(\\w+)").Replace("a@b c@d", "$2 at $1"), "b at a d at c");
    EXPECT_EQ(Regex("o").ReplaceFirst("foo", "0"), "f0o");
    EXPECT_EQ(Regex(",").Split("a,b,,c"), (std::vector<std::string>{"a", "b", "", "c"}));
    // Text captured by the separator pattern is kept between the parts.
    EXPECT_EQ(Regex("(-)").Split("1-2"), (std::vector<std::string>{"1", "-", "2"}));
    EXPECT_EQ(Regex(",").Split(""), (std::vector<std::string>{""}));
    // The static form takes the input first and the pattern second.
    EXPECT_TRUE(Regex::IsMatch("HELLO", "hello", RegexOptions::IgnoreCase));
    EXPECT_TRUE(Regex::IsMatch("one\ntwo", "^two$", RegexOptions::Multiline));
    EXPECT_FALSE(Regex::IsMatch("one\ntwo", "^two$"));
}

TEST(Regex, ErrorsGiveNoMatchAndAFlag) {
    const Regex bad("([a-z");
    EXPECT_FALSE(bad.valid());
    EXPECT_EQ(bad.error(), RegexError::BadPattern);
    EXPECT_FALSE(bad.errorText().empty());
    // One variable serves several calls, so the final check for None passes only if a successful
    // call clears the earlier InputTooLong.
    RegexError error = RegexError::None;
    EXPECT_FALSE(bad.IsMatch("abc", &error));
    EXPECT_EQ(error, RegexError::BadPattern);
    // Replace and Split hand back their input on failure, so a caller that ignores the error loses
    // no text.
    EXPECT_EQ(bad.Replace("abc", "x", &error), "abc");
    EXPECT_EQ(bad.Split("a,b", &error), std::vector<std::string>{"a,b"});
    EXPECT_EQ(bad.Match("abc").error, RegexError::BadPattern);

    const Regex any(".");
    // One character over the limit; the exact limit is accepted below.
    const std::string tooLong(Regex::kMaxInputLength + 1, 'a');
    EXPECT_FALSE(any.IsMatch(tooLong, &error));
    EXPECT_EQ(error, RegexError::InputTooLong);
    EXPECT_EQ(any.Replace(tooLong, "b", &error), tooLong);
    EXPECT_EQ(any.Match(tooLong).error, RegexError::InputTooLong);
    EXPECT_TRUE(any.IsMatch(std::string(Regex::kMaxInputLength, 'a'), &error));
    EXPECT_EQ(error, RegexError::None);
}

TEST(Regex, LongestAllowedInputStaysWithinAThreadStack) {
    // The matcher recurses once per character for a repeated group.
    const std::string input(Regex::kMaxInputLength, 'a');
    // Written by the worker and read after join, so it needs no lock.
    bool matched = false;
    // Threads often get a smaller stack than the main one. An overflow here would end the whole
    // test process instead of failing one expectation.
    std::thread worker([&] { matched = Regex("^(a|b)*$").IsMatch(input); });
    worker.join();
    EXPECT_TRUE(matched);
}

}  // namespace
}  // namespace engine
