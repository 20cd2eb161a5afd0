#pragma once

#include <string>
#include <string_view>

#include "engine/code_table.h"
#include "engine/decoder.h"

namespace cli {

// Heard Morse written as text, one code at a time: the codes a listener
// decided, in the project's Morse notation (each code closed by "/", a word
// gap one more "/") or, through the engine's decoder and its code table, as
// the text those codes stand for ("......" is ".", "----" is "ch", a code no
// row holds gives nothing). Words are parted by one gap whatever was heard
// between them: none before the first word, none for a word of codes that
// give nothing, and the last gap only once a word follows it, so the text
// never ends in one. The window's Morse is read back as the same text.
class HeardText {
 public:
  enum class Form { kText, kMorse };

  // `table` must have been filled, and outlive this.
  HeardText(const engine::CodeTable& table, Form form) : decoder_(table), form_(form) {}

  // Appends what a heard code of "." and "-" gives, after the gap before it.
  void AddCode(std::string_view code, std::u16string& text);
  void AddWordGap() { gapPending_ = written_; }

 private:
  engine::MorseDecoder decoder_;
  Form form_;
  // Whether a word was written yet: a gap before the first is no gap.
  bool written_ = false;
  bool gapPending_ = false;
};

}  // namespace cli
