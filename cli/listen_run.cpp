#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/heard_text.h"
#include "cli/io.h"
#include "cli/sound_commands.h"
#include "cli/sound_input.h"
#include "cli/translated_input.h"
#include "cli/utf8_encoder.h"
#include "engine/code_table.h"
#include "hearing/morse_listener.h"

namespace cli {

namespace {

// The hints a listener can take: the tones and speeds Morse is sent at, with
// room on both sides; the sound command makes every speed of this range.
constexpr double kLowestTone = 100;
constexpr double kHighestTone = 4000;
constexpr double kLowestWpm = 1;
constexpr double kHighestWpm = 100;

// Samples read and fed at a time: a fiftieth of a second at 48 kHz.
constexpr std::size_t kBlock = 960;

// Ctrl+C or a termination request ends listening as the end of the input
// does, whether live or in a file: what was heard so far is still written.
// A second one ends the program at once, should the sound server hang. An
// interrupt the program was started to ignore, as in the background of a
// script, stays ignored.
void EndListening(int) { StopListening(); }

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = EndListening;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction was {};
    if (sigaction(signal, nullptr, &was) == 0 && was.sa_handler != SIG_IGN) {
      sigaction(signal, &action, nullptr);
    }
  }
}

// What the listener believes, told on standard error when it first hears a
// sign and whenever the tone moves by 20 Hz or the speed by a tenth from
// what was told last: the speed it measures wavers by a few per cent from
// code to code.
class Report {
 public:
  void Tell(const hearing::HeardSign& sign) {
    if (told_ && std::fabs(sign.toneHz - toneHz_) < 20 &&
        std::fabs(sign.wpm - wpm_) < 0.1F * wpm_) {
      return;
    }
    told_ = true;
    toneHz_ = sign.toneHz;
    wpm_ = sign.wpm;
    // A sign may begin a little before the first sample the listener had.
    const double at = std::max(0.0, sign.start);
    char line[96];
    std::snprintf(line, sizeof line, "dorvexa-cli: at %.2f s: tone %.0f Hz, %.1f WPM\n", at,
                  static_cast<double>(sign.toneHz), static_cast<double>(sign.wpm));
    std::cerr << line << std::flush;
  }

 private:
  bool told_ = false;
  float toneHz_ = 0;
  float wpm_ = 0;
};

// Writes the signs a listener decided, as soon as they are decided.
class HeardOutput {
 public:
  HeardOutput(const ListenOptions& options, const engine::CodeTable& table)
      : text_(table, options.morse ? HeardText::Form::kMorse : HeardText::Form::kText),
        verbose_(options.verbose) {}

  void Write(const std::vector<hearing::HeardSign>& signs) {
    std::u16string heard;
    for (const hearing::HeardSign& sign : signs) {
      if (verbose_) {
        report_.Tell(sign);
      }
      if (sign.kind == hearing::HeardSign::Kind::kWordGap) {
        text_.AddWordGap();
      } else {
        text_.AddCode(sign.code, heard);
      }
    }
    if (heard.empty()) {
      return;
    }
    std::string bytes;
    for (const char16_t unit : heard) {
      AppendUtf8(unit, bytes);
    }
    WriteToStandardOutput(bytes);
  }

 private:
  HeardText text_;
  bool verbose_;
  Report report_;
};

int Listen(const ListenOptions& options) {
  return ReportingFailures([&options] {
    CatchStopSignals();
    const std::unique_ptr<SoundInput> input =
        options.path.empty() ? OpenDefaultInput() : OpenSoundFile(options.path);
    if (options.toneHz && *options.toneHz >= input->SampleRate() / 2) {
      throw CLI::ValidationError(
          "--tone", "the tone must be below half the sample rate, " +
                        std::to_string(static_cast<int>(input->SampleRate() / 2)) + " Hz");
    }
    engine::CodeTable table;
    table.Fill();
    hearing::MorseListener listener(input->SampleRate(),
                                    {options.toneHz.value_or(0), options.wpm.value_or(0)});
    HeardOutput output(options, table);
    std::vector<float> block(kBlock);
    // An input that fails on the way still has what was heard before
    // written out whole, then told.
    std::optional<IoError> failure;
    try {
      while (const std::size_t read = input->Read(block)) {
        listener.Feed(std::span(block.data(), read));
        output.Write(listener.Take());
      }
    } catch (const IoError& error) {
      failure = error;
    }
    listener.Finish();
    output.Write(listener.Take());
    WriteToStandardOutput("\n");
    if (failure) {
      throw *failure;
    }
    return 0;
  });
}

void CheckOptions(const ListenOptions& options) {
  if (options.toneHz && !(*options.toneHz >= kLowestTone && *options.toneHz <= kHighestTone)) {
    throw CLI::ValidationError("--tone", "the tone must be from 100 to 4000 Hz");
  }
  if (options.wpm && !(*options.wpm >= kLowestWpm && *options.wpm <= kHighestWpm)) {
    throw CLI::ValidationError("--wpm", "the speed must be from 1 to 100 words per minute");
  }
}

}  // namespace

int RunListen(const ListenOptions& options) {
  CheckOptions(options);
  return Listen(options);
}

}  // namespace cli
