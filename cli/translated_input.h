#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "cli/byte_translation.h"
#include "cli/io.h"
#include "cli/stream_translation.h"

namespace cli {

// The input bytes read and translated at a time: big enough that the system
// calls cost little, small enough that the output of one block (up to seven
// times its characters) stays a few megabytes.
inline constexpr std::size_t kBlockBytes = 128 * 1024;

// An input read in blocks and translated exactly as one whole text, a block
// at a time as its reader asks for it.
class TranslatedInput {
 public:
  // `input` must outlive the translation.
  TranslatedInput(Input& input, Direction direction);

  // Gives in `output` the translation of the next block (UTF-8, line breaks
  // as LF), valid until the next call. False when that was the last: the
  // input has ended, or the translation stopped, which is then told on
  // standard error with its line and column. Throws IoError.
  bool Next(std::string_view& output);

  // Whether the translation has stopped before the end of the input.
  bool Stopped() const { return translation_.stop().has_value(); }

 private:
  Input& input_;
  Direction direction_;
  ByteTranslation translation_;
  std::unique_ptr<std::array<char, kBlockBytes>> block_;
};

// Reads `input` to its end in blocks and translates it in `direction` exactly
// as one whole text, handing each block's output (UTF-8, line breaks as LF)
// to `take`. False when the translation stopped before the end: the stop is
// told on standard error with its line and column, and `take` has had all
// that came before it. Throws IoError.
bool TranslateInput(Input& input, Direction direction,
                    const std::function<void(std::string_view)>& take);

// Runs a command; a file that failed or memory that ran out is told on
// standard error and gives status 1.
int ReportingFailures(const std::function<int()>& command);

}  // namespace cli
