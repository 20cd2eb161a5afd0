/*
 * Drives a translation block by block from an input to a caller's sink, and turns failures thrown
 * along the way into a message and an exit status.
 */
#include "cli/translated_input.h"

#include <array>
#include <iostream>
#include <memory>
#include <new>
#include <string>

#include "cli/stop_message.h"
#include "engine/code_table.h"

namespace dorvexa::cli {

bool TranslateInput(Input& input, Direction direction,
                    const std::function<void(std::string_view)>& take) {
  morse::CodeTable table;
  // The translation needs a filled table, and the table must outlive it.
  table.Fill();
  StreamTranslation translation(direction, table);
  const auto block = std::make_unique<std::array<char, kBlockBytes>>();
  std::string output;
  for (;;) {
    const std::size_t read = input.Read(block->data(), block->size());
    const bool going = read == 0 ? translation.Finish(output)
                                 : translation.Translate({block->data(), read}, output);
    // Handed on before the stop is looked at, so whatever was translated ahead of a stop still
    // reaches the caller.
    take(output);
    output.clear();
    if (!going) {
      std::cerr << "dorvexa-cli: " << (input.IsStandardInput() ? "" : input.Name() + ": ")
                << StopMessage(*translation.stop(), direction) << '\n';
      return false;
    }
    if (read == 0) {
      return true;
    }
  }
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

}  // namespace dorvexa::cli
