// Speed of the synthesiser: seconds of sound made per second of work, at the
// speeds and tones a learner picks, in the block size the window's output
// pulls. Items are samples made; the counter "realtime" is how many times
// faster than it plays the sound is made.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "sound/synthesiser.h"

namespace {

// A minute and more of Morse at any speed benchmarked.
std::u16string Lesson() {
  std::u16string morse;
  while (morse.size() < 100'000) {
    morse += u".../---/...//.-/..../---/.---//----/.-/-/.-//..---/-----/..---/-..../";
  }
  return morse;
}

void BM_Synthesiser(benchmark::State& state) {
  sound::ToneSettings settings;
  settings.wpm = static_cast<int>(state.range(0));
  settings.farnsworthWpm = static_cast<int>(state.range(1));
  const std::u16string lesson = Lesson();
  std::array<std::int16_t, 4096> block;
  std::int64_t made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    sound::Synthesiser synthesiser{lesson, settings};
    state.ResumeTiming();
    // One minute of sound.
    for (std::int64_t minute = 0; minute < 60 * settings.sampleRate;) {
      minute += static_cast<std::int64_t>(synthesiser.Render(block));
    }
    made += 60 * settings.sampleRate;
    benchmark::DoNotOptimize(block);
  }
  state.SetItemsProcessed(made);
  state.counters["realtime"] = benchmark::Counter(static_cast<double>(made) / settings.sampleRate,
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Synthesiser)->Args({5, 0})->Args({20, 0})->Args({30, 0})->Args({20, 10});

}  // namespace

BENCHMARK_MAIN();
