// The engine over generated web-copy texts of 10 and 100 MiB, in three configurations: the
// defaults, every stage but the script conversions, and the script conversion alone.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "core/engine/enginestate.h"
#include "core/engine/typeset.h"
#include "core/engine/typesetoptions.h"
#include "core/engine/typesetprogress.h"
#include "webcopygenerator.h"

namespace {

using lumetta::engine::TypesetOptions;

constexpr std::size_t kMebibyte = 1024 * 1024;

// Generated once per size and kept for the whole process, so that no benchmark times the
// generator.
const std::string& webCopy(std::size_t megabytes) {
    static std::map<std::size_t, std::string> texts;
    auto [entry, inserted] = texts.try_emplace(megabytes);
    if (inserted) entry->second = lumetta::bench::generateWebCopy(megabytes * kMebibyte);
    return entry->second;
}

TypesetOptions allButScriptOptions() {
    TypesetOptions options;
    for (const auto& flag : lumetta::engine::optionFlags()) options.*flag.member = true;
    options.toTraditional = false;
    options.toSimplified = false;
    options.twoBlankLinesBetween = false;
    options.signaturesEnabled = false;
    return options;
}

TypesetOptions toTraditionalOptions() {
    TypesetOptions options;
    options.toTraditional = true;
    return options;
}

void runTypeset(benchmark::State& state, const TypesetOptions& options) {
    const std::string& input = webCopy(static_cast<std::size_t>(state.range(0)));
    lumetta::engine::SilentProgress progress;
    for (auto _ : state) {
        lumetta::engine::EngineState engineState;
        std::string output = lumetta::engine::typesetText(input, options, engineState, progress);
        benchmark::DoNotOptimize(output);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(input.size()));
}

void BM_TypesetDefaults(benchmark::State& state) {
    runTypeset(state, lumetta::engine::defaultOptions());
}

void BM_TypesetAllButScript(benchmark::State& state) {
    runTypeset(state, allButScriptOptions());
}

void BM_TypesetToTraditional(benchmark::State& state) {
    runTypeset(state, toTraditionalOptions());
}

// Rates are per CPU second (the library's default), which other work on a shared machine
// disturbs less than the wall clock; the wall time is printed beside it.
BENCHMARK(BM_TypesetDefaults)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypesetAllButScript)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
// 10 MiB only: the script conversion runs at a few MB/s, so one 100 MiB iteration would take
// half a minute and show nothing that the 10 MiB figure does not (the conversion is linear).
BENCHMARK(BM_TypesetToTraditional)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
