/*
 * Checks the UTF-8 bytes written for single code points at the edges of the one, two, three and
 * four byte forms.
 */
#include "cli/utf8_encoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// The first and last value of each length, and a Czech letter.
TEST(Utf8Encoder, WritesEachLengthUpToItsLastValue) {
  const struct {
    char32_t character;
    std::string_view bytes;
  } cases[] = {
      {U'\0', std::string_view("\0", 1)},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x10D, "\xC4\x8D"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.character));
    // Starting from "x" shows that the bytes are appended and what the string already held is
    // kept.
    std::string out = "x";
    cli::AppendUtf8(c.character, out);
    EXPECT_EQ(out, "x" + std::string(c.bytes));
  }
}

}  // namespace
