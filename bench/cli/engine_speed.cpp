// The engine's own speed on a whole file in memory, for the command-line
// benchmark to compare dorvexa-cli with: the file is read and turned into the
// engine's text first, untimed, then translated once as the window's run
// does, into fresh memory. Prints the seconds the translation took.
//
//   engine_speed encode|decode <file>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/utf8_decoder.h"
#include "engine/code_table.h"
#include "engine/decoder.h"
#include "engine/encoder.h"

int main(int argc, char** argv) {
  const std::string direction = argc == 3 ? argv[1] : "";
  if (direction != "encode" && direction != "decode") {
    std::fprintf(stderr, "usage: engine_speed encode|decode <file>\n");
    return 2;
  }
  std::ifstream file(argv[2], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::u16string text;
  cli::Utf8Decoder utf8;
  if (!file || !utf8.Append(bytes, text) || !utf8.Finish()) {
    std::fprintf(stderr, "engine_speed: cannot read %s as UTF-8\n", argv[2]);
    return 1;
  }
  engine::CodeTable table;
  table.Fill();
  std::u16string output;
  std::size_t last = 0;
  const auto note = [&last](std::u16string_view shown) { last = shown.size(); };
  const auto start = std::chrono::steady_clock::now();
  const std::size_t read = direction == "encode" ? engine::EncodeText(text, output, note)
                                                 : engine::DecodeMorse(table, text, output, note);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (read != text.size() || last != output.size()) {
    std::fprintf(stderr, "engine_speed: %s stopped at character %zu\n", argv[2], read);
    return 1;
  }
  std::printf("%.6f\n", took.count());
  return 0;
}
