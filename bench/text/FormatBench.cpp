// Cost of the invariant formatting that log lines and HUD texts go through.
#include <benchmark/benchmark.h>

#include "platform/text/DateTime.h"
#include "platform/text/Format.h"
#include "platform/text/TextCase.h"

namespace {

// Times number, date and case conversion, one kind per benchmark, from a whole log line down to a
// single value. Each result goes through DoNotOptimize so that the work is kept. Where a counter
// or value changes per iteration, the formatter gets new digits each time.
void BM_FormatLogLine(benchmark::State& state) {
    int frame = 0;
    for (auto _ : state) {
        std::string line = engine::Format("Game Started, Online: {0} Master: {1} State: {2} Time: {3:F2} Kills: {4:N0}",
                                          true, "neo", 3, 12.3456 + frame, 1234567);
        benchmark::DoNotOptimize(line);
        ++frame;
    }
}
BENCHMARK(BM_FormatLogLine);

void BM_DefaultFloat(benchmark::State& state) {
    float v = 0.1f;
    for (auto _ : state) {
        // Without a format string the number of digits depends on the value, so the steps of 0.37
        // vary the work.
        benchmark::DoNotOptimize(engine::ToInvariantString(v));
        v += 0.37f;
    }
}
BENCHMARK(BM_DefaultFloat);

void BM_FixedTwoDecimals(benchmark::State& state) {
    double v = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::FormatNumber(v, "F2"));
        v += 0.37;
    }
}
BENCHMARK(BM_FixedTwoDecimals);

void BM_CustomTwoDigits(benchmark::State& state) {
    int v = 0;
    for (auto _ : state) {
        // Minutes are the second argument and wrap after an hour: v = 125 gives "05:02".
        benchmark::DoNotOptimize(engine::Format("{0:00}:{1:00}", v % 60, (v / 60) % 60));
        ++v;
    }
}
BENCHMARK(BM_CustomTwoDigits);

void BM_DateRoundTrip(benchmark::State& state) {
    const engine::DateTime t(2025, 7, 4, 18, 5, 9, engine::DateTimeKind::Utc);
    for (auto _ : state) {
        engine::DateTime back;
        // Formatting and parsing are timed together.
        engine::DateTime::TryParseExact(t.ToString("O"), "O", back);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_DateRoundTrip);

void BM_UpperCase(benchmark::State& state) {
    // Mixes ASCII with Cyrillic and accented letters, so the conversion also meets characters
    // beyond one byte.
    const std::string text = "Won this round! привет été";
    for (auto _ : state) benchmark::DoNotOptimize(engine::ToUpper(text));
}
BENCHMARK(BM_UpperCase);

}  // namespace
