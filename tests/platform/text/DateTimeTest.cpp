/*
 * Pins down DateTime, TimeSpan and the settable clock by exact texts and tick counts, a tick being
 * 100 nanoseconds. Tests that expect a certain local time first install a ScopedLocalTimeZone, so
 * the machine's own zone does not matter. Bad input shows in return values: a bad format gives an
 * empty text, a failed parse returns false, and sums past the range stop at the limits. The clock
 * test changes state that belongs to its thread and must reset it before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "platform/text/DateTime.h"
#include "platform/text/Format.h"
#include "platform/text/LocalTimeZone.h"

namespace engine {
namespace {

// An offset other than zero, so that mixing up local and universal time changes the expected text.
const TimeSpan kPlusTwo(2, 0, 0);

TEST(DateTime, FormatsStandardAndCustomPatterns) {
    const DateTime t(2025, 7, 4, 18, 5, 9, 123, DateTimeKind::Utc);
    // One letter selects a standard format and anything longer is a custom pattern. The percent
    // sign makes a single letter custom: "d" gives the whole date, "%d" gives only the day, 4. In
    // fractions, f keeps trailing zeros and F drops them. A repeat count sets the least width, so
    // five y letters pad 2025 to 02025.
    const std::pair<const char*, const char*> invariant[] = {
        {"MM/dd/yyyy HH:mm:ss", "07/04/2025 18:05:09"},
        {"yyyy-MM-dd", "2025-07-04"},
        {"HH:mm", "18:05"},
        {"O", "2025-07-04T18:05:09.1230000Z"},
        {"s", "2025-07-04T18:05:09"},
        {"u", "2025-07-04 18:05:09Z"},
        {"R", "Fri, 04 Jul 2025 18:05:09 GMT"},
        {"G", "07/04/2025 18:05:09"},
        {"d", "07/04/2025"},
        {"D", "Friday, 04 July 2025"},
        {"t", "18:05"},
        {"hh:mm tt", "06:05 PM"},
        {"h:m:s t", "6:5:9 P"},
        {"ddd d MMM yy", "Fri 4 Jul 25"},
        {"yyyy'-'MM'-'dd'T'HH", "2025-07-04T18"},
        {"ss.fff", "09.123"},
        {"ss.FFFFF", "09.123"},
        {"%d", "4"},
        {"\\d\\a\\y d", "day 4"},
        {"yyyyy", "02025"},
    };
    for (const auto& [format, expected] : invariant) EXPECT_EQ(t.ToString(format), expected) << format;
    EXPECT_EQ(t.ToString(), "07/04/2025 18:05:09");
    // The culture changes the order, the padding and the clock: en-US drops leading zeros and
    // counts 12 hours.
    EXPECT_EQ(t.ToString("G", DateCulture::EnUs), "7/4/2025 6:05:09 PM");
    EXPECT_EQ(t.ToString("D", DateCulture::EnUs), "Friday, July 4, 2025");
    // On the 12-hour clock hour 0 is written as 12 AM and hour 12 as 12 PM.
    EXPECT_EQ(DateTime(2025, 1, 1, 0, 30, 0).ToString("h:mm tt"), "12:30 AM");
    EXPECT_EQ(DateTime(2025, 1, 1, 12, 0, 0).ToString("G", DateCulture::EnUs), "1/1/2025 12:00:00 PM");
    EXPECT_EQ(DateTime(2025, 1, 1, 0, 0, 5).ToString("ss.FFF"), "05");  // no fraction, no point
    // A value made without a kind is Unspecified, so its text ends with neither Z nor an offset.
    EXPECT_EQ(DateTime(2025, 1, 1).ToString("O"), "2025-01-01T00:00:00.0000000");
    // An unknown standard letter and a quote that is never closed both give an empty text.
    EXPECT_EQ(t.ToString("Q"), "");
    EXPECT_EQ(t.ToString("'open"), "");
}

TEST(DateTime, LocalOffsetsInTextAndConversions) {
    const ScopedLocalTimeZone zone(kPlusTwo);
    const DateTime local(2025, 7, 4, 18, 5, 9, DateTimeKind::Local);
    EXPECT_EQ(local.ToString("O"), "2025-07-04T18:05:09.0000000+02:00");
    // The number of z letters sets the form: hours and minutes, two-digit hours, or bare hours.
    EXPECT_EQ(local.ToString("zzz|zz|z"), "+02:00|+02|+2");
    // 18:05 at two hours ahead is 16:05 in universal time.
    EXPECT_EQ(local.ToUniversalTime().ToString("O"), "2025-07-04T16:05:09.0000000Z");
    EXPECT_EQ(local.ToUniversalTime().ToLocalTime().Ticks(), local.Ticks());
    // A Utc value shows a zero offset even while the local zone is +02:00.
    EXPECT_EQ(DateTime(2025, 7, 4, 0, 0, 0, DateTimeKind::Utc).ToString("zzz"), "+00:00");
    // The inner zone takes over from the one above. A local value does not store its offset, so
    // the same object now prints -05:30.
    const ScopedLocalTimeZone west(-TimeSpan(5, 30, 0));
    EXPECT_EQ(local.ToString("%K"), "-05:30");
    EXPECT_EQ(local.ToString("K"), "");  // one letter is a standard format, and K is none
    const DateTime now = DateTime::Now();
    const DateTime utcNow = DateTime::UtcNow();
    EXPECT_EQ(now.Kind(), DateTimeKind::Local);
    EXPECT_EQ(utcNow.Kind(), DateTimeKind::Utc);
    // Subtraction compares the clock readings and ignores the kinds, so the offset of -5:30 shows
    // as -330 minutes. The tolerance covers the moment between the two calls.
    EXPECT_NEAR((now - utcNow).TotalMinutes(), -330.0, 1.0);
}

TEST(DateTime, RoundTripFormatParsesBack) {
    const ScopedLocalTimeZone zone(kPlusTwo);
    const DateTime utc(2025, 7, 4, 18, 5, 9, 123, DateTimeKind::Utc);
    DateTime back;
    // RoundtripKind keeps the Z as kind Utc instead of converting to local time.
    ASSERT_TRUE(DateTime::TryParseExact(utc.ToString("O"), "O", back, DateCulture::Invariant, DateTimeStyles::RoundtripKind));
    EXPECT_EQ(back.Ticks(), utc.Ticks());
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
    // Without RoundtripKind an offset or "Z" reads as local time.
    ASSERT_TRUE(DateTime::TryParseExact(utc.ToString("O"), "O", back));
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
    // 18:05 universal time becomes 20:05 in the zone two hours ahead.
    EXPECT_EQ(back.Hour(), 20);
    // The odd tick count fills all seven fraction digits, so losing even the last one would change
    // the result.
    const DateTime local = DateTime(2025, 12, 31, 23, 59, 59, DateTimeKind::Local).AddTicks(1234567);
    ASSERT_TRUE(DateTime::TryParseExact(local.ToString("O"), "O", back));
    EXPECT_EQ(back.Ticks(), local.Ticks());
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
    // An offset other than the local one is converted.
    ASSERT_TRUE(DateTime::TryParseExact("2025-07-04T18:00:00.0000000+05:00", "O", back));
    // 18:00 at +05:00 is 13:00 universal time, which is 15:00 at +02:00.
    EXPECT_EQ(back.ToString("yyyy-MM-dd HH:mm"), "2025-07-04 15:00");
    ASSERT_TRUE(DateTime::TryParseExact("2025-07-04T18:00:00.0000000-01:00", "O", back, DateCulture::Invariant,
                                        DateTimeStyles::AdjustToUniversal));
    // 18:00 at -01:00 is 19:00 universal time, and AdjustToUniversal leaves it there.
    EXPECT_EQ(back.ToString("O"), "2025-07-04T19:00:00.0000000Z");
    const DateTime unspecified(2025, 7, 4, 18, 5, 9);
    ASSERT_TRUE(DateTime::TryParseExact(unspecified.ToString("O"), "O", back));
    // Text with neither Z nor offset is not converted, so the kind stays Unspecified and the ticks
    // are unchanged.
    EXPECT_EQ(back.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(back.Ticks(), unspecified.Ticks());
}

TEST(DateTime, ParseExactIsStrict) {
    DateTime v;
    ASSERT_TRUE(DateTime::TryParseExact("07/04/2025 18:05:09", "MM/dd/yyyy HH:mm:ss", v));
    EXPECT_EQ(v.ToString("O"), "2025-07-04T18:05:09.0000000");
    // Together the two styles read the text as universal time and keep it so. The hour stays 18
    // whatever the machine's zone, as this test sets none.
    ASSERT_TRUE(DateTime::TryParseExact("07/04/2025 18:05:09", "MM/dd/yyyy HH:mm:ss", v, DateCulture::Invariant,
                                        DateTimeStyles::AssumeUniversal | DateTimeStyles::AdjustToUniversal));
    EXPECT_EQ(v.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(v.Hour(), 18);
    ASSERT_TRUE(DateTime::TryParseExact("2024-02-29", "yyyy-MM-dd", v));
    // 31 days of January plus 29 of a leap February make 60.
    EXPECT_EQ(v.DayOfYear(), 60);
    // Each text breaks one rule of the pattern: month 13, February 30, missing seconds, trailing
    // text, missing leading zeros, hour 24, a two-digit year, and no text at all.
    for (const char* bad : {"13/01/2025 00:00:00", "02/30/2025 00:00:00", "07/04/2025 18:05", "07/04/2025 18:05:09 x",
                            "7/4/2025 18:05:09", "07/04/2025 24:00:00", "07/04/25 18:05:09", ""}) {
        EXPECT_FALSE(DateTime::TryParseExact(bad, "MM/dd/yyyy HH:mm:ss", v)) << bad;
        // The variable held a valid date before the loop, so zero ticks show that a failed parse
        // clears the output.
        EXPECT_EQ(v.Ticks(), 0);
    }
    EXPECT_FALSE(DateTime::TryParseExact("2025-07-04", "Q", v));
    EXPECT_FALSE(DateTime::TryParseExact("2023-02-29", "yyyy-MM-dd", v));
    // "R" and "u" name the zone in their pattern, so the exact reading keeps the clock as written.
    ASSERT_TRUE(DateTime::TryParseExact("Fri, 04 Jul 2025 18:05:09 GMT", "R", v));
    EXPECT_EQ(v.ToString("O"), "2025-07-04T18:05:09.0000000");
    EXPECT_FALSE(DateTime::TryParseExact("Thu, 04 Jul 2025 18:05:09 GMT", "R", v));  // wrong weekday
}

TEST(DateTime, ParseReadsTheUsualForms) {
    const ScopedLocalTimeZone zone(kPlusTwo);
    struct Case {
        const char* text;
        DateCulture culture;
        const char* expected;  // "O" of the result
    };
    // Texts with Z, GMT or an offset come out as local time: 18:05:09 GMT reads as 20:05:09+02:00.
    // The others stay Unspecified with the clock as written. Blanks around the text are ignored, a
    // missing time means midnight, and 12:05 AM is 00:05.
    const Case cases[] = {
        {"2025-07-04", DateCulture::Invariant, "2025-07-04T00:00:00.0000000"},
        {"  2025-07-04 18:05  ", DateCulture::Invariant, "2025-07-04T18:05:00.0000000"},
        {"2025-07-04T18:05:09.123Z", DateCulture::Invariant, "2025-07-04T20:05:09.1230000+02:00"},
        {"2025-07-04T18:05:09+02:00", DateCulture::Invariant, "2025-07-04T18:05:09.0000000+02:00"},
        {"07/04/2025 18:05:09", DateCulture::Invariant, "2025-07-04T18:05:09.0000000"},
        {"7/4/2025 6:05:09 PM", DateCulture::EnUs, "2025-07-04T18:05:09.0000000"},
        {"12/20/2026 7:05:00 PM", DateCulture::EnUs, "2026-12-20T19:05:00.0000000"},
        {"12/20/2026 12:05:00 AM", DateCulture::EnUs, "2026-12-20T00:05:00.0000000"},
        {"7/4/2025", DateCulture::EnUs, "2025-07-04T00:00:00.0000000"},
        {"Fri, 04 Jul 2025 18:05:09 GMT", DateCulture::Invariant, "2025-07-04T20:05:09.0000000+02:00"},
        {"Friday, July 4, 2025", DateCulture::EnUs, "2025-07-04T00:00:00.0000000"},
    };
    for (const Case& c : cases) {
        DateTime v;
        ASSERT_TRUE(DateTime::TryParse(c.text, v, c.culture)) << c.text;
        EXPECT_EQ(v.ToString("O"), c.expected) << c.text;
    }
    // Well-formed texts can still be refused: hour 13 does not go with PM, 4 July 2025 was not a
    // Thursday, and an offset of 15 hours is out of range.
    for (const char* bad : {"", "not a date", "2025-13-01", "2025-02-30", "13/13/2025", "7/4/2025 13:00:00 PM",
                            "Thu, 04 Jul 2025 18:05:09 GMT", "2025-07-04T18:05:09+15:00"}) {
        DateTime v;
        EXPECT_FALSE(DateTime::TryParse(bad, v)) << bad;
    }
    // The en-US general form, as a lock-out end time is stored, reads back.
    const DateTime end = DateTime(2026, 12, 20, 19, 5, 0, DateTimeKind::Utc);
    DateTime back;
    ASSERT_TRUE(DateTime::TryParse(end.ToString("G", DateCulture::EnUs), back, DateCulture::EnUs));
    // The text carries no zone, so the kind is lost on the way. Only the ticks are compared, and
    // they must not shift.
    EXPECT_EQ(back.Ticks(), end.Ticks());
}

TEST(DateTime, CalendarArithmetic) {
    // When the target month is shorter, the day is cut to its last day: 31 January plus one month
    // is 29 February in a leap year.
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1).ToString("yyyy-MM-dd"), "2024-02-29");
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1).ToString("yyyy-MM-dd"), "2025-02-28");
    // Thirteen months back from March 2025 is February 2024, so the year changes and the day is
    // cut to 29.
    EXPECT_EQ(DateTime(2025, 3, 31).AddMonths(-13).ToString("yyyy-MM-dd"), "2024-02-29");
    EXPECT_EQ(DateTime(2025, 12, 31, 23, 59, 0).AddSeconds(90).ToString("O"), "2026-01-01T00:00:30.0000000");
    EXPECT_EQ(DateTime(2025, 1, 1).AddDays(-1).ToString("yyyy-MM-dd"), "2024-12-31");
    // A millisecond has 10000 ticks, so 1.5 of them make 15000. The fraction is not rounded away.
    EXPECT_EQ(DateTime(2025, 1, 1).AddMilliseconds(1.5).Ticks() - DateTime(2025, 1, 1).Ticks(), 15000);
    // From the 2nd at 16:30 to the 4th at 18:00 is 2 days and 1.5 hours, or 49.5 hours. Days()
    // gives just the whole days.
    const TimeSpan diff = DateTime(2025, 7, 4, 18, 0, 0) - DateTime(2025, 7, 2, 16, 30, 0);
    EXPECT_EQ(diff.Days(), 2);
    EXPECT_DOUBLE_EQ(diff.TotalHours(), 49.5);
    EXPECT_EQ(DateTime(2025, 7, 4).DayOfWeek(), DayOfWeek::Friday);
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(2025, 12, 31).DayOfYear(), 365);
    // Dates past either end stop at the limit, so adding to a far date never wraps.
    EXPECT_EQ(DateTime(9999, 1, 1).AddYears(5), DateTime::MaxValue());
    EXPECT_EQ(DateTime(1, 1, 2).AddDays(-5), DateTime::MinValue());
    // A day that does not exist gives zero ticks instead of an exception, the same value as 1
    // January of year 1.
    EXPECT_EQ(DateTime(2025, 2, 29).Ticks(), 0);  // not a date
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(0).ToString("O"), "1970-01-01T00:00:00.0000000Z");
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(1751652309).ToString("O"), "2025-07-04T18:05:09.0000000Z");
    EXPECT_EQ(DateTime(2025, 7, 4, 18, 5, 9, DateTimeKind::Utc).ToUnixTimeSeconds(), 1751652309);
    // Times before 1970 are negative, and one millisecond before the epoch must not round to zero.
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(-1).ToUnixTimeMilliseconds(), -1);
    EXPECT_EQ(DateTime(2025, 7, 4, 18, 5, 9).Date().ToString("O"), "2025-07-04T00:00:00.0000000");
    EXPECT_EQ(DateTime(2025, 7, 4, 18, 5, 9).TimeOfDay(), TimeSpan(18, 5, 9));
}

TEST(TimeSpan, ComponentsAndStandardText) {
    // The arguments are days, hours, minutes, seconds and milliseconds.
    const TimeSpan t(1, 2, 3, 4, 5);
    EXPECT_EQ(t.Days(), 1);
    EXPECT_EQ(t.Hours(), 2);
    EXPECT_EQ(t.Minutes(), 3);
    EXPECT_EQ(t.Seconds(), 4);
    EXPECT_EQ(t.Milliseconds(), 5);
    // 86400 + 7200 + 180 + 4 + 0.005 seconds.
    EXPECT_DOUBLE_EQ(t.TotalSeconds(), 93784.005);
    // The default form shows a fraction with all seven digits, "g" trims the zeros, and "G" pads
    // in full.
    EXPECT_EQ(t.ToString(), "1.02:03:04.0050000");
    EXPECT_EQ(t.ToString("g"), "1:2:03:04.005");
    EXPECT_EQ(t.ToString("G"), "1:02:03:04.0050000");
    // Days and fraction are left out of the default form when they are zero.
    EXPECT_EQ(TimeSpan(0, 30, 0).ToString(), "00:30:00");
    const TimeSpan negative = -TimeSpan(1, 0, 0);
    EXPECT_EQ(negative.ToString(), "-01:00:00");
    // The components of a negative span carry the sign too.
    EXPECT_EQ(negative.Hours(), -1);
    EXPECT_EQ(negative.Duration(), TimeSpan(1, 0, 0));
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
    // NaN becomes zero, and a number too large for the range becomes the limit.
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")), TimeSpan::Zero());
    EXPECT_EQ(TimeSpan::FromDays(1e300), TimeSpan::MaxValue());
    // Hours() is the component, not the total: 125 minutes are 2 hours and 5 minutes.
    EXPECT_EQ(TimeSpan::FromMinutes(125).Hours(), 2);
    // The magnitude of MinValue is one tick more than a positive span can hold, so its text cannot
    // come from simply negating the value.
    EXPECT_EQ(TimeSpan::MinValue().ToString(), "-10675199.02:48:05.4775808");
}

TEST(TimeSpan, CustomFormats) {
    const TimeSpan t(1, 2, 3, 4, 56);
    EXPECT_EQ(t.ToString("hh\\:mm\\:ss"), "02:03:04");
    EXPECT_EQ(t.ToString("mm':'ss"), "03:04");
    EXPECT_EQ(t.ToString("d\\.hh\\:mm\\:ss\\.fff"), "1.02:03:04.056");
    // Quotes take a whole run of literal text, a backslash takes the one character after it.
    EXPECT_EQ(t.ToString("dd' days 'h\\h"), "01 days 2h");
    EXPECT_EQ(t.ToString("ss\\.FFFF"), "04.056");
    EXPECT_EQ((-t).ToString("hh\\:mm"), "02:03");  // custom formats show no sign
    EXPECT_EQ(t.ToString("hh:mm"), "");            // ':' must be quoted or escaped
    EXPECT_EQ(t.ToString("q"), "");
    // Hours have at most two digits, so a third h makes the format invalid.
    EXPECT_EQ(t.ToString("hhh"), "");
    // Only the first colon in the braces ends the index. The rest, escaped colons included,
    // belongs to the format, and 75 seconds print as 01:15.
    EXPECT_EQ(Format("{0:hh\\:mm\\:ss} left, {1:mm\\:ss}", t, TimeSpan::FromSeconds(75)), "02:03:04 left, 01:15");
    // Where ToString would give an empty text for a bad format, Format leaves the whole
    // placeholder in place.
    EXPECT_EQ(Format("{0} {1:yyyy-MM-dd} {2:Q}", TimeSpan(0, 1, 2), DateTime(2025, 7, 4), DateTime(2025, 7, 4)),
              "00:01:02 2025-07-04 {2:Q}");
}

TEST(TimeSpan, ParsesTheConstantForm) {
    // A lone number counts days, and two parts are hours and minutes. Digits after the last point
    // are a decimal fraction, so .5 is 500 milliseconds and the seventh digit is one tick.
    const std::pair<const char*, TimeSpan> good[] = {
        {"01:02:03", TimeSpan(1, 2, 3)},
        {"1.02:03:04.5", TimeSpan(1, 2, 3, 4, 500)},
        {"-00:30:00", -TimeSpan(0, 30, 0)},
        {" 5 ", TimeSpan(5, 0, 0, 0)},
        {"1:05", TimeSpan(1, 5, 0)},
        {"00:00:00.0000001", TimeSpan(1)},
    };
    for (const auto& [text, expected] : good) {
        TimeSpan v;
        EXPECT_TRUE(TimeSpan::TryParse(text, v)) << text;
        EXPECT_EQ(v, expected) << text;
    }
    // Refused are an hour of 25, a minute of 60, a point with no digits after it, days followed by
    // hours alone, trailing text and a double sign.
    for (const char* bad : {"", "abc", "25:00:00", "1:60", "01:02:03.", "1.2", "01:02:03x", "--1"}) {
        // Starts at 5 ticks so that the reset to zero on failure can be seen.
        TimeSpan v(5);
        EXPECT_FALSE(TimeSpan::TryParse(bad, v)) << bad;
        EXPECT_EQ(v, TimeSpan());
    }
}

// The largest span is 10675199.02:48:05.4775807 ticks; the negative side holds one tick more.
// Past either end the text is refused, never wrapped to the other sign.
TEST(TimeSpan, ParsingAtAndPastBothEndsNeverWraps) {
    struct Case {
        const char* text;
        bool ok;
        std::int64_t ticks;
    };
    // The edge is tried in each part of the text. 10675199 days alone still fit, but with
    // 23:59:59.9999999 added they do not, and 10675200 days are too many before any time is added.
    // The negative side accepts a last digit of 8, the positive side stops at 7.
    const Case cases[] = {
        {"10675199.02:48:05.4775807", true, INT64_MAX},
        {"-10675199.02:48:05.4775808", true, INT64_MIN},
        {"-10675199.02:48:05.4775807", true, -INT64_MAX},
        {"10675199.02:48:05.4775808", false, 0},
        {"-10675199.02:48:05.4775809", false, 0},
        {"10675199.02:48:05.9999999", false, 0},
        {"-10675199.02:48:05.9999999", false, 0},
        {"10675199.23:59:59.9999999", false, 0},
        {"-10675199.23:59:59.9999999", false, 0},
        {"10675199", true, 10675199 * TimeSpan::TicksPerDay},
        {"-10675199", true, -10675199 * TimeSpan::TicksPerDay},
        {"10675200", false, 0},
        {"10675200.00:00:00", false, 0},
        {"99999999.23:59:59.9999999", false, 0},
    };
    for (const Case& c : cases) {
        TimeSpan v(5);
        EXPECT_EQ(TimeSpan::TryParse(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v.Ticks(), c.ticks) << c.text;
    }
}

// Negation, magnitude and sums past either end stop at the limits, never wrap to the other sign.
TEST(TimeSpan, ArithmeticSaturatesAtBothEnds) {
    const TimeSpan max = TimeSpan::MaxValue(), min = TimeSpan::MinValue(), tick(1);
    struct Case {
        const char* what;
        TimeSpan got, want;
    };
    // MinValue has no positive counterpart, so negating it gives MaxValue. One tick above it, the
    // magnitude is exactly MaxValue and nothing is cut. The limits are one tick apart in size, so
    // MaxValue + MinValue is -1 and needs no limiting.
    const Case cases[] = {
        {"-MinValue", -min, max},
        {"MinValue.Duration()", min.Duration(), max},
        {"(MinValue + 1 tick).Duration()", (min + tick).Duration(), max},
        {"-MaxValue", -max, TimeSpan(-INT64_MAX)},
        {"MaxValue.Duration()", max.Duration(), max},
        {"TimeSpan(-5).Duration()", TimeSpan(-5).Duration(), TimeSpan(5)},
        {"MaxValue + 1 tick", max + tick, max},
        {"MinValue - 1 tick", min - tick, min},
        {"MinValue + MinValue", min + min, min},
        {"MaxValue - MinValue", max - min, max},
        {"MinValue - MaxValue", min - max, min},
        {"MaxValue + MinValue", max + min, TimeSpan(-1)},
        {"1 h - 2 h", TimeSpan(1, 0, 0) - TimeSpan(2, 0, 0), TimeSpan(-1, 0, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got.Ticks(), c.want.Ticks()) << c.what;
    // The compound operators must stop at the limits just as the plain ones do.
    TimeSpan grows = max;
    grows += tick;
    EXPECT_EQ(grows, max);
    TimeSpan shrinks = min;
    shrinks -= tick;
    EXPECT_EQ(shrinks, min);
    // Signed overflow is not allowed in a constant expression, so an unguarded negation would fail
    // to compile here.
    static_assert((-TimeSpan::MinValue()).Ticks() == INT64_MAX);
}

}  // namespace
}  // namespace engine

namespace engine {

TEST(UtcClock, ASetClockStandsStillOnItsThreadUntilAdvancedOrReset) {
    // Far enough ahead that a year below 2090 later proves the system clock is being read.
    const DateTime set(2090, 5, 6, 7, 8, 9, DateTimeKind::Utc);
    UtcClock::Set(set);
    EXPECT_EQ(DateTime::UtcNow(), set);
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    UtcClock::Advance(TimeSpan::FromSeconds(150));
    EXPECT_EQ(DateTime::UtcNow(), set.AddSeconds(150));
    // Local time is derived from the set clock as well, so both readings move together.
    EXPECT_EQ(DateTime::Now(), set.AddSeconds(150).ToLocalTime());

    // Another client thread keeps the system clock.
    DateTime other;
    // Starts as true, so the check passes only if the thread has really written false.
    bool otherSet = true;
    // Joined in the same statement, so the thread has finished with the captured locals before
    // they are read.
    std::thread([&] {
        other = DateTime::UtcNow();
        otherSet = UtcClock::IsSet();
    }).join();
    EXPECT_FALSE(otherSet);
    EXPECT_LT(other.Year(), 2090);

    // The setting would outlast the test and freeze the time for whatever runs next on this
    // thread.
    UtcClock::Reset();
    EXPECT_FALSE(UtcClock::IsSet());
    EXPECT_LT(DateTime::UtcNow().Year(), 2090);
}

}  // namespace engine
