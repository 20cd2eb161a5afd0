#include "cli/stop_message.h"

#include <cstdio>

#include "cli/utf8_encoder.h"

namespace cli {

namespace {

// Characters that show as themselves between quotation marks: not controls,
// not line or paragraph separators, and none of the invisible format
// characters that would reorder or hide the message around them.
bool Shows(char32_t c) {
  const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
  const bool separator = c == 0x2028 || c == 0x2029;
  const bool format = c == 0xAD || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
                      (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
  return !control && !separator && !format;
}

}  // namespace

std::string StopMessage(const Stop& stop, Direction direction) {
  std::string message = "stopped at line " + std::to_string(stop.at.line) + ", column " +
                        std::to_string(stop.at.column) + ": ";
  char code[32];
  if (!stop.character) {
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(stop.badByte));
    return message + "invalid UTF-8 at byte offset " + std::to_string(stop.badByteOffset) + " (" +
           code + ")";
  }
  const char32_t c = *stop.character;
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  message += code;
  if (Shows(c)) {
    message += " \"";
    AppendUtf8(c, message);
    message += '"';
  } else if (c == u'\r') {
    message += " (a carriage return without a line feed)";
  }
  message += direction == Direction::kEncode ? " has no Morse code" : " is not Morse code";
  return message;
}

}  // namespace cli
