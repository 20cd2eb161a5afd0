#include "cli/stream_translation.h"

#include "engine/encoder.h"

namespace cli {

namespace {

// The window shows the output and nothing of its growth.
constexpr auto kNoNotification = [](std::u16string_view) {};

// Every character the translators write is ASCII (the signs, the table's
// texts) or a CR LF pair, which becomes a line feed. Eight characters at a
// time are narrowed together, and only eight with a carriage return among
// them go one by one, dropping it.
void AppendOutput(std::u16string_view translated, std::string& output) {
  constexpr std::size_t kEight = 8;
  const std::size_t start = output.size();
  output.resize(start + translated.size());
  char* const out = output.data() + start;
  const char16_t* const in = translated.data();
  std::size_t written = 0;
  std::size_t i = 0;
  const auto one = [&](char16_t c) {
    out[written] = static_cast<char>(c);
    written += c != u'\r' ? 1 : 0;
  };
  for (; i + kEight <= translated.size(); i += kEight) {
    bool carriageReturn = false;
    for (std::size_t k = 0; k < kEight; ++k) {
      out[written + k] = static_cast<char>(in[i + k]);
      carriageReturn |= in[i + k] == u'\r';
    }
    if (!carriageReturn) {
      written += kEight;
      continue;
    }
    for (std::size_t k = 0; k < kEight; ++k) {
      one(in[i + k]);
    }
  }
  for (; i < translated.size(); ++i) {
    one(in[i]);
  }
  output.resize(start + written);
}

char32_t CharacterAt(std::u16string_view text, std::size_t at) {
  const char16_t first = text[at];
  if (first >= 0xD800 && first <= 0xDBFF && at + 1 < text.size()) {
    const char16_t second = text[at + 1];
    if (second >= 0xDC00 && second <= 0xDFFF) {
      return 0x10000 + ((char32_t{first} - 0xD800) << 10) + (char32_t{second} - 0xDC00);
    }
  }
  return first;
}

}  // namespace

StreamTranslation::StreamTranslation(Direction direction, const engine::CodeTable& table)
    : direction_(direction) {
  if (direction == Direction::kDecode) {
    decoder_.emplace(table);
  }
}

StreamTranslation::StreamTranslation(Direction direction, const engine::CodeTable& table,
                                     TextPosition from, std::uint64_t byteOffset)
    : StreamTranslation(direction, table) {
  utf8_ = Utf8Decoder(byteOffset);
  position_ = from;
}

bool StreamTranslation::TranslateText(bool last, std::string& output) {
  translated_.clear();
  const engine::PartRead read =
      direction_ == Direction::kEncode
          ? engine::EncodeTextPart(text_, translated_, last, kNoNotification)
          : decoder_->DecodePart(text_, translated_, last, kNoNotification);
  AppendOutput(translated_, output);
  const std::u16string_view done = std::u16string_view(text_).substr(0, read.read);
  position_.Advance(done);
  if (read.stopped) {
    stop_ = Stop{position_, CharacterAt(text_, read.read)};
    return false;
  }
  text_.erase(0, read.read);
  return true;
}

bool StreamTranslation::StopAtBadUtf8() {
  stop_ = Stop{position_, std::nullopt, utf8_.BadSequenceOffset(), utf8_.BadByte()};
  return false;
}

bool StreamTranslation::Translate(std::string_view block, std::string& output) {
  if (stop_) {
    return false;
  }
  // Text that is not UTF-8 ends where it stops being UTF-8; a stop in the
  // text before it comes first.
  const bool wellFormed = utf8_.Append(block, text_);
  if (!TranslateText(!wellFormed, output)) {
    return false;
  }
  return wellFormed || StopAtBadUtf8();
}

bool StreamTranslation::Finish(std::string& output) {
  if (stop_) {
    return false;
  }
  const bool wellFormed = utf8_.Finish();
  if (!TranslateText(true, output)) {
    return false;
  }
  return wellFormed || StopAtBadUtf8();
}

}  // namespace cli
