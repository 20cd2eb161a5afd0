// Speed of the encoder and the decoder on Czech prose, each against the floor:
// copying a string as long as the Morse text into fresh memory; each both
// through the plain loop that notifies and through the fast loop that runs
// when nobody listens; and of the whole translate command against a window
// that declines the notifications as the main window does, or follows them.
// Sizes count UTF-16 characters of prose; items are the characters each
// benchmark reads. After the runs a summary gives every translator's time as
// a multiple of the floor's and the cost of the largest size against the next
// smaller.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/czech_prose.h"
#include "engine/code_table.h"
#include "engine/decoder.h"
#include "engine/encoder.h"
#include "engine/translation_run.h"

namespace {

constexpr std::uint32_t kSeed = 1450;

struct Texts {
  std::u16string prose;
  std::u16string morseText;
};

const Texts& TextsOf(std::size_t length) {
  static std::map<std::size_t, Texts> cache;
  auto [at, added] = cache.try_emplace(length);
  if (added) {
    at->second.prose = CzechProse(length, kSeed);
    engine::EncodeText(at->second.prose, at->second.morseText, [](std::u16string_view) {});
    // Decoding gives one character per character of prose only when the
    // encoder read all of it.
    std::u16string decoded;
    engine::DecodeMorse(engine::FilledCodeTable(), at->second.morseText, decoded,
                        [](std::u16string_view) {});
    if (decoded.size() != length) {
      std::fprintf(stderr, "the prose of %zu characters is not all translatable\n", length);
      std::abort();
    }
  }
  return at->second;
}

// Notes the latest output and nothing more, as the main window does.
struct LatestOutput {
  std::u16string_view latest;
  void operator()(std::u16string_view output) { latest = output; }
};

void BM_Floor(benchmark::State& state) {
  const Texts& texts = TextsOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::u16string copy(texts.morseText);
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.morseText.size()));
}

// What the encoder's claim of room for its whole output costs: a string as
// long as the Morse text, zero-filled in fresh memory. The encoder without
// notifications pays it on one thread for long inputs and writes the output
// into it on several.
void BM_FloorClaim(benchmark::State& state) {
  const Texts& texts = TextsOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::u16string room;
    room.resize(texts.morseText.size());
    benchmark::DoNotOptimize(room.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.morseText.size()));
}

void BM_Encode(benchmark::State& state) {
  const Texts& texts = TextsOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::u16string OutputText;
    LatestOutput receiver;
    engine::EncodeText(texts.prose, OutputText, receiver);
    benchmark::DoNotOptimize(receiver.latest);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.prose.size()));
}

void BM_Decode(benchmark::State& state) {
  const Texts& texts = TextsOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::u16string OutputText;
    LatestOutput receiver;
    engine::DecodeMorse(engine::FilledCodeTable(), texts.morseText, OutputText, receiver);
    benchmark::DoNotOptimize(receiver.latest);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.morseText.size()));
}

// The translators without notifications, as a window that ignores them runs
// them: the fast loops.
void BM_EncodeUnwatched(benchmark::State& state) {
  const Texts& texts = TextsOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::u16string OutputText;
    engine::EncodeText(texts.prose, OutputText);
    benchmark::DoNotOptimize(OutputText.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.prose.size()));
}

void BM_DecodeUnwatched(benchmark::State& state) {
  const Texts& texts = TextsOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::u16string OutputText;
    engine::DecodeMorse(engine::FilledCodeTable(), texts.morseText, OutputText);
    benchmark::DoNotOptimize(OutputText.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.morseText.size()));
}

// The same translations into an accumulator that keeps its memory from one
// iteration to the next: the translators' own cost, without the page faults
// of fresh memory that the runs above pay as the floor does.
void BM_EncodeWarm(benchmark::State& state) {
  const Texts& texts = TextsOf(static_cast<std::size_t>(state.range(0)));
  std::u16string OutputText;
  for (auto _ : state) {
    OutputText.clear();
    LatestOutput receiver;
    engine::EncodeText(texts.prose, OutputText, receiver);
    benchmark::DoNotOptimize(receiver.latest);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.prose.size()));
}

void BM_DecodeWarm(benchmark::State& state) {
  const Texts& texts = TextsOf(static_cast<std::size_t>(state.range(0)));
  std::u16string OutputText;
  for (auto _ : state) {
    OutputText.clear();
    LatestOutput receiver;
    engine::DecodeMorse(engine::FilledCodeTable(), texts.morseText, OutputText, receiver);
    benchmark::DoNotOptimize(receiver.latest);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.morseText.size()));
}

// A window behind the virtual calls of the real one that either answers as
// the main window does, declining the notifications, or follows them and
// notes the latest output.
class NotingWindow final : public engine::TranslationWindow {
 public:
  NotingWindow(const std::u16string& input, std::u16string_view direction, bool follows,
               std::size_t pieceSize = 0)
      : input_(input), direction_(direction), follows_(follows), pieceSize_(pieceSize) {}
  std::u16string InputBoxText() const override { return input_; }
  // In pieces of `pieceSize` characters as the main window hands its box
  // over, but viewed where they are, not converted; or whole when it is 0.
  void ReadInputBox(engine::InputBoxReader& reader) const override {
    if (pieceSize_ == 0) {
      TranslationWindow::ReadInputBox(reader);
      return;
    }
    const std::u16string_view input = input_;
    for (std::size_t at = 0; at < input.size(); at += pieceSize_) {
      const std::u16string_view piece = input.substr(at, pieceSize_);
      if (!reader.Take(piece, input.size() - at - piece.size())) {
        return;
      }
    }
  }
  std::u16string DirectionCaption() const override { return std::u16string(direction_); }
  void ShowWaitCursor() override {}
  void ShowDefaultCursor() override {}
  void ShowOutput(std::u16string_view output) override { latest = output; }
  bool FollowsOutput() const override { return follows_; }
  void ReplaceOutputBoxText(std::u16string_view text) override { shown = text.size(); }

  std::u16string_view latest;
  std::size_t shown = 0;

 private:
  const std::u16string& input_;
  std::u16string_view direction_;
  bool follows_;
  std::size_t pieceSize_;
};

// The whole translate command in each direction, the input box's copy
// included (as long as the floor's copy when decoding): the translators as
// the engine's own library runs them.
void RunCommand(benchmark::State& state, const std::u16string& input, std::u16string_view direction,
                bool follows = false, std::size_t pieceSize = 0) {
  NotingWindow window(input, direction, follows, pieceSize);
  std::u16string InputText;
  std::u16string OutputText;
  for (auto _ : state) {
    engine::RunTranslation(window, engine::FilledCodeTable(), InputText, OutputText);
    benchmark::DoNotOptimize(window.shown);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

void BM_RunEncode(benchmark::State& state) {
  RunCommand(state, TextsOf(static_cast<std::size_t>(state.range(0))).prose,
             engine::kNormalToMorse);
}

void BM_RunDecode(benchmark::State& state) {
  RunCommand(state, TextsOf(static_cast<std::size_t>(state.range(0))).morseText,
             engine::kMorseToNormal);
}

// The decode taking the input a piece at a time, as the main window hands
// it over: against BM_DecodeUnwatched, the cost of the pieces alone.
void BM_RunDecodeInPieces(benchmark::State& state) {
  RunCommand(state, TextsOf(static_cast<std::size_t>(state.range(0))).morseText,
             engine::kMorseToNormal, false, std::size_t{1} << 14);
}

void BM_RunDecodeFollowed(benchmark::State& state) {
  RunCommand(state, TextsOf(static_cast<std::size_t>(state.range(0))).morseText,
             engine::kMorseToNormal, true);
}

constexpr std::int64_t kSizes[] = {1'000, 1'000'000, 10'000'000};

void Sizes(benchmark::internal::Benchmark* benchmark) {
  for (const std::int64_t size : kSizes) {
    benchmark->Arg(size);
  }
  benchmark->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Floor)->Apply(Sizes);
BENCHMARK(BM_FloorClaim)->Apply(Sizes);
BENCHMARK(BM_Encode)->Apply(Sizes);
BENCHMARK(BM_Decode)->Apply(Sizes);
BENCHMARK(BM_EncodeUnwatched)->Apply(Sizes);
BENCHMARK(BM_DecodeUnwatched)->Apply(Sizes);
BENCHMARK(BM_EncodeWarm)->Apply(Sizes);
BENCHMARK(BM_DecodeWarm)->Apply(Sizes);
BENCHMARK(BM_RunEncode)->Apply(Sizes);
BENCHMARK(BM_RunDecode)->Apply(Sizes);
BENCHMARK(BM_RunDecodeInPieces)->Apply(Sizes);
BENCHMARK(BM_RunDecodeFollowed)->Apply(Sizes);

// The console report, remembering each benchmark's time per iteration for
// the summary: the median of its repetitions when it has several.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations <= 0) {
        continue;
      }
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      if (run.run_type == Run::RT_Iteration) {
        times_[run.run_name.str()].push_back(seconds);
      } else if (run.aggregate_name == "median") {
        medians_[run.run_name.str()] = seconds;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintSummary() const {
    // The translators as multiples of the floor, the plain loops that notify
    // and the fast ones; how much faster the fast ones are; and the translate
    // command, whose input copy is the floor's copy, against that copy and
    // the fast decoder together, for a window like the main one and for one
    // that follows each notification; and the decode in pieces against the
    // fast decoder alone. MB/s counts the prose as UTF-8 (a Czech
    // letter with a diacritic is two bytes) and the Morse text as ASCII.
    std::printf("\n%-9s %9s %8s %8s %8s %8s %8s %8s %9s %9s %9s %8s %8s\n", "prose", "morse",
                "enc/fl", "fast/fl", "dec/fl", "fast/fl", "enc gain", "dec gain", "run/dec",
                "pcs/fast", "fol/dec", "enc MB/s", "dec MB/s");
    for (const std::int64_t size : kSizes) {
      const auto floor = Seconds("BM_Floor", size);
      const auto encode = Seconds("BM_Encode", size);
      const auto decode = Seconds("BM_Decode", size);
      const auto fastEncode = Seconds("BM_EncodeUnwatched", size);
      const auto fastDecode = Seconds("BM_DecodeUnwatched", size);
      const auto run = Seconds("BM_RunDecode", size);
      const auto followed = Seconds("BM_RunDecodeFollowed", size);
      const auto pieces = Seconds("BM_RunDecodeInPieces", size);
      if (floor <= 0 || encode <= 0 || decode <= 0 || fastEncode <= 0 || fastDecode <= 0) {
        continue;
      }
      const Texts& texts = TextsOf(static_cast<std::size_t>(size));
      double proseBytes = 0;
      for (const char16_t c : texts.prose) {
        proseBytes += c < 0x80 ? 1 : 2;
      }
      std::printf("%-9lld %9zu %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %9.2f %9.2f %9.2f %8.0f %8.0f\n",
                  static_cast<long long>(size), texts.morseText.size(), encode / floor,
                  fastEncode / floor, decode / floor, fastDecode / floor, encode / fastEncode,
                  decode / fastDecode, run / (floor + fastDecode), pieces / fastDecode,
                  followed / (floor + fastDecode), proseBytes / fastEncode / 1e6,
                  static_cast<double>(texts.morseText.size()) / fastDecode / 1e6);
    }
    const std::int64_t large = kSizes[2];
    const std::int64_t medium = kSizes[1];
    for (const char* name : {"BM_Encode", "BM_Decode", "BM_EncodeWarm", "BM_DecodeWarm"}) {
      const auto big = Seconds(name, large);
      const auto smaller = Seconds(name, medium);
      if (big > 0 && smaller > 0) {
        std::printf("%s: %lld characters cost %.2f times %lld\n", name,
                    static_cast<long long>(large), big / smaller, static_cast<long long>(medium));
      }
    }
  }

 private:
  double Seconds(const std::string& name, std::int64_t size) const {
    const std::string key = name + "/" + std::to_string(size);
    if (const auto median = medians_.find(key); median != medians_.end()) {
      return median->second;
    }
    const auto at = times_.find(key);
    if (at == times_.end()) {
      return 0.0;
    }
    std::vector<double> sorted = at->second;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
  }

  std::map<std::string, std::vector<double>> times_;
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
