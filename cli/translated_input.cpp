/*
 * Reads an input block by block, translates each block and passes the output on. TranslateInput
 * drives Next until it returns false. ReportingFailures wraps a whole command and turns a failed
 * read or exhausted memory into a message and a status.
 */
#include "cli/translated_input.h"

#include <iostream>
#include <new>

#include "cli/stop_message.h"
#include "engine/code_table.h"

namespace cli {

TranslatedInput::TranslatedInput(Input& input, Direction direction)
    : input_(input),
      direction_(direction),
      translation_(direction, engine::FilledCodeTable()),
      block_(std::make_unique_for_overwrite<std::array<char, kBlockBytes>>()) {}

bool TranslatedInput::Next(std::string_view& output) {
  const std::size_t read = input_.Read(block_->data(), block_->size());
  // Zero bytes read means the input has ended, and Finish may still yield output or a stop.
  output = read == 0 ? translation_.Finish() : translation_.Translate({block_->data(), read});
  const bool going = !translation_.stop();
  if (!going) {
    std::cerr << "dorvexa-cli: " << (input_.IsStandardInput() ? "" : input_.Name() + ": ")
              << StopMessage(*translation_.stop(), direction_) << '\n';
  }
  return going && read != 0;
}

bool TranslateInput(Input& input, Direction direction,
                    const std::function<void(std::string_view)>& take) {
  TranslatedInput translated(input, direction);
  std::string_view output;
  bool more = true;
  while (more) {
    more = translated.Next(output);
    // Comes before the next test of `more`, as the call that returns false can bring output too.
    take(output);
  }
  return !translated.Stopped();
}

int ReportingFailures(const std::function<int()>& command) {
  try {
    return command();
  } catch (const IoError& error) {
    std::cerr << "dorvexa-cli: " << error.what() << '\n';
  } catch (const std::bad_alloc&) {
    std::cerr << "dorvexa-cli: out of memory\n";
  }
  return 1;
}

}  // namespace cli
