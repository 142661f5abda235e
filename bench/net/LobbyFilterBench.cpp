// A lobby search with costly LIKE patterns over rooms with long lobby-listed texts: the cost per
// room stays linear in text length (no backtracking), and a literal pattern is prepared once.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/net/SqlFilter.h"

namespace {

using engine::net::NetHashtable;
using engine::net::SqlFilter;

std::vector<NetHashtable> Rooms(int count, std::size_t textLength) {
    std::vector<NetHashtable> rooms;
    for (int i = 0; i < count; ++i) {
        std::string text(textLength, 'a');
        text[textLength / 2] = static_cast<char>('b' + i % 3);
        rooms.push_back(NetHashtable{{"C0", std::int32_t{i}}, {"C1", text}});
    }
    return rooms;
}

// Patterns that make a backtracking matcher retry at every position: many '%' pieces that almost
// match, a long run of '_', and a last piece that never matches.
std::string CostlyPattern(int kind) {
    switch (kind) {
        case 0: {
            std::string p = "%";
            for (int i = 0; i < 60; ++i) p += "a%";
            return p + "z";
        }
        case 1: return "%" + std::string(1000, '_') + "z%";
        default: return "%" + std::string(200, 'a') + "c" + std::string(200, 'a') + "%";
    }
}

void BM_LobbySearchCostlyLike(benchmark::State& state) {
    const auto rooms = Rooms(20, static_cast<std::size_t>(state.range(1)));
    std::string error;
    auto filter = SqlFilter::Parse("C0 >= 0 AND C1 LIKE '" + CostlyPattern(static_cast<int>(state.range(0))) + "'", error);
    if (!filter) {
        state.SkipWithError(error.c_str());
        return;
    }
    int matched = 0;
    for (auto _ : state) {
        for (const NetHashtable& room : rooms) matched += filter->Matches(room) ? 1 : 0;
        benchmark::DoNotOptimize(matched);
    }
    // Seconds per room matched (printed with an SI prefix: "u" is microseconds).
    state.counters["per_room"] = benchmark::Counter(static_cast<double>(rooms.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    state.SetLabel("20 rooms, text of " + std::to_string(state.range(1)) + " bytes");
}
BENCHMARK(BM_LobbySearchCostlyLike)
    ->ArgsProduct({{0, 1, 2}, {1024, 60 * 1024}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
