// Writes `megabytes` MB of Czech prose as a UTF-8 text file with line feeds:
// the benchmark's input, the same for every size and every run.
//
//   prose_file <megabytes> <file>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/czech_prose.h"
#include "cli/utf8_encoder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: prose_file <megabytes> <file>\n");
    return 2;
  }
  const std::size_t bytes = std::strtoull(argv[1], nullptr, 10) * 1'000'000;
  std::FILE* file = std::fopen(argv[2], "wb");
  if (file == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  // Pieces of a million characters, each from its own seed, so memory stays small.
  std::string utf8;
  std::size_t written = 0;
  for (std::uint32_t piece = 0; written < bytes; ++piece) {
    utf8.clear();
    for (const char16_t c : CzechProse(1'000'000, 1450 + piece)) {
      if (c != u'\r') {
        cli::AppendUtf8(c, utf8);
      }
    }
    // Cut before a character's first byte: the file ends where a character ends.
    std::size_t size = std::min(utf8.size(), bytes - written);
    while (size > 0 && size < utf8.size() &&
           (static_cast<unsigned char>(utf8[size]) & 0xC0) == 0x80) {
      --size;
    }
    if (std::fwrite(utf8.data(), 1, size, file) != size) {
      std::perror(argv[2]);
      return 1;
    }
    written += size;
    if (size < utf8.size()) {
      break;
    }
  }
  return std::fclose(file) == 0 ? 0 : 1;
}
