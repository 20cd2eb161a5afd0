#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/text_position.h"
#include "cli/utf8_decoder.h"
#include "engine/code_table.h"
#include "engine/decoder.h"

namespace cli {

enum class Direction { kEncode, kDecode };

// Where a translation stopped before the end of its input, and why.
struct Stop {
  // The place of the character the translator cannot translate, or of the
  // first character that is not UTF-8.
  TextPosition at;
  // The character the translator cannot translate; when the input is not
  // UTF-8 there, nothing, and the offset and first byte of the ill-formed
  // character instead.
  std::optional<char32_t> character;
  std::uint64_t badByteOffset = 0;
  std::uint8_t badByte = 0;
};

// Translates UTF-8 text, given in blocks of any size, into UTF-8 output that
// is byte for byte what the whole text gives in the window: the engine's
// translators see every line break as CR LF, and every CR LF they write comes
// out as one line feed. Memory is bounded by the block size, whatever the
// length of the text.
class StreamTranslation {
 public:
  // `table` must have been filled and must outlive the translation.
  StreamTranslation(Direction direction, const engine::CodeTable& table);
  // The translation of the rest of an input, from `byteOffset`, the byte at
  // `from`. Nothing before it may wait on what follows (a "c", a carriage
  // return, a part of a character), and a code no "/" has closed only when
  // the byte there stops the translation.
  StreamTranslation(Direction direction, const engine::CodeTable& table, TextPosition from,
                    std::uint64_t byteOffset);

  // Appends to `output` the translation of the next block of input. Returns
  // false once the translation has stopped (see stop()), with the output of
  // everything before the stop appended.
  bool Translate(std::string_view block, std::string& output);

  // Ends the input: appends what only the end decides (a final "c", a code
  // closed by "/"). Returns false when the translation stopped.
  bool Finish(std::string& output);

  const std::optional<Stop>& stop() const { return stop_; }

 private:
  // Translates the text decoded so far, the `last` part of the input or not.
  bool TranslateText(bool last, std::string& output);
  bool StopAtBadUtf8();

  Direction direction_;
  Utf8Decoder utf8_;
  std::optional<engine::MorseDecoder> decoder_;
  // Decoded but not yet translated: at most one character between blocks.
  std::u16string text_;
  // Where text_ begins.
  TextPosition position_;
  std::u16string translated_;
  std::optional<Stop> stop_;
};

}  // namespace cli
