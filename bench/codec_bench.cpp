// The codec over a generated 10 MiB web copy, on one thread: checking UTF-8, and converting
// between GB18030 and UTF-8 both ways. Most files on Linux are UTF-8, and for them these three
// passes take more of a typesetting run than the typesetting.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/parallel/concurrency.h"
#include "core/text/codec.h"
#include "webcopygenerator.h"

namespace {

constexpr std::size_t kTextBytes = std::size_t{10} * 1024 * 1024;
const lumetta::parallel::Concurrency kOneThread{1};

const std::string& gb18030Text() {
    static const std::string text = lumetta::bench::generateWebCopy(kTextBytes);
    return text;
}

const std::string& utf8Text() {
    static const std::string text = lumetta::text::gb18030ToUtf8(gb18030Text());
    return text;
}

void countBytes(benchmark::State& state, const std::string& input) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(input.size()));
}

void BM_CheckUtf8(benchmark::State& state) {
    for (auto _ : state) {
        bool valid = lumetta::text::isValidUtf8(utf8Text(), kOneThread);
        benchmark::DoNotOptimize(valid);
    }
    countBytes(state, utf8Text());
}

void BM_Utf8ToGb18030(benchmark::State& state) {
    for (auto _ : state) {
        std::string converted = lumetta::text::utf8ToGb18030(utf8Text(), kOneThread);
        benchmark::DoNotOptimize(converted);
    }
    countBytes(state, utf8Text());
}

void BM_Gb18030ToUtf8(benchmark::State& state) {
    for (auto _ : state) {
        std::string converted = lumetta::text::gb18030ToUtf8(gb18030Text(), kOneThread);
        benchmark::DoNotOptimize(converted);
    }
    countBytes(state, gb18030Text());
}

BENCHMARK(BM_CheckUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8ToGb18030)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gb18030ToUtf8)->Unit(benchmark::kMillisecond);

}  // namespace
