// Cost of reading JSON replies from outside servers: one object of n keys should cost about n times
// one key (reading was quadratic in the key count once).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/data/Json.h"

namespace {

std::string ObjectOfKeys(int keys) {
    std::string text = "{";
    for (int i = 0; i < keys; ++i) {
        if (i > 0) text += ',';
        text += "\"key" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}";
}

void BM_ParseObjectOfManyKeys(benchmark::State& state) {
    const std::string text = ObjectOfKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::JsonParseResult doc = engine::JsonParse(text);
        benchmark::DoNotOptimize(doc);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseObjectOfManyKeys)->RangeMultiplier(4)->Range(1 << 8, 1 << 16)->Complexity();

// The library's own reader of ordered objects, side by side: a linear search per inserted key.
void BM_LibraryReaderObjectOfManyKeys(benchmark::State& state) {
    const std::string text = ObjectOfKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::Json doc = engine::Json::parse(text);
        benchmark::DoNotOptimize(doc);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LibraryReaderObjectOfManyKeys)->RangeMultiplier(4)->Range(1 << 8, 1 << 14)->Complexity();

}  // namespace
