#include "engine/decoder.h"

#include <cstdint>

namespace engine {

namespace detail {

namespace {

// The signs of the code at `slot` with `length` signs, first sign in bit 0;
// the slot holds them first sign highest (see SlotAfter).
std::uint64_t SignsOfSlot(std::size_t slot, std::size_t length) {
  const std::size_t highFirst = slot - ((std::size_t{1} << length) - 1);
  std::uint64_t signs = 0;
  for (std::size_t i = 0; i < length; ++i) {
    signs |= static_cast<std::uint64_t>((highFirst >> (length - 1 - i)) & 1) << i;
  }
  return signs;
}

std::size_t SlotOfSigns(std::uint64_t signs, std::size_t length) {
  std::size_t slot = 0;
  for (std::size_t i = 0; i < length; ++i) {
    slot = 2 * slot + 1 + static_cast<std::size_t>((signs >> i) & 1);
  }
  return slot;
}

}  // namespace

CodeLookup::CodeLookup(const CodeTable& table) {
  for (std::size_t length = 0; length <= kLongestCode; ++length) {
    const std::size_t first = (std::size_t{1} << length) - 1;
    for (std::size_t slot = first; slot < 2 * first + 1; ++slot) {
      const auto text = table.TextForSlot(slot);
      if (text && text->size() <= kLongestText) {
        std::copy(text->begin(), text->end(), texts_[slot].padded.begin());
        texts_[slot].length = text->size();
        ChunkText& bySigns = bySigns_[first + SignsOfSlot(slot, length)];
        std::copy(text->begin(), text->end(), bySigns.padded.begin());
        bySigns.length = text->size();
      }
    }
  }
}

}  // namespace detail

PartRead MorseDecoder::DecodePart(std::u16string_view part, std::u16string& OutputText, bool last,
                                  detail::ChunkLoop loop) {
  using detail::GatheredCode;
  constexpr std::size_t kTooLong = kLongestCode + 1;
  if (!last && !part.empty() && part.back() == u'\r') {
    part.remove_suffix(1);
  }
  // As in the plain loop, a block's output never exceeds its characters plus
  // the room of kFastDecodeSlack.
  constexpr std::size_t kBlock = detail::kDecodeBlock;
  constexpr std::size_t kSlack = detail::kFastDecodeSlack;
  const detail::TextsBySigns& texts = lookup_.BySigns();
  GatheredCode code;
  code.length = length_ < kTooLong ? length_ : kTooLong;
  code.signs = code.length < kTooLong ? detail::SignsOfSlot(slot_, code.length) : 0;
  std::size_t written = OutputText.size();
  std::size_t position = 0;
  bool stopped = false;
  const auto keep = [&] {
    OutputText.resize(written);
    length_ = code.length;
    slot_ = code.length < kTooLong ? detail::SlotOfSigns(code.signs, code.length) : 0;
  };
  try {
    OutputText.reserve(written + part.size() + kSlack);
    while (position < part.size() && !stopped) {
      const std::size_t blockEnd = std::min(part.size(), position + kBlock);
      OutputText.resize(written + (blockEnd - position) + kSlack);
      char16_t* const output = OutputText.data();
      while (position < blockEnd && !stopped) {
        position += loop(texts, part.data() + position, blockEnd - position, output, written, code);
        // Sign by sign up to the next line break, or through the chunk that
        // stopped the loop, or to the end of the block.
        const std::size_t stepsEnd = std::min(blockEnd, position + detail::kChunk);
        while (position < stepsEnd) {
          const char16_t character = part[position];
          if (character == u'.' || character == u'-') {
            if (code.length < kTooLong) {
              code.signs |= static_cast<std::uint64_t>(character == u'-') << code.length;
              ++code.length;
            }
            ++position;
          } else if (character == u'/') {
            const std::size_t index = code.length < kTooLong
                                          ? (std::size_t{1} << code.length) - 1 + code.signs
                                          : kCodeSlots;
            const detail::ChunkText& text = texts[index];
            std::memcpy(output + written, text.padded.data(), sizeof text.padded);
            written += text.length;
            code = {};
            ++position;
          } else if (character == u'\r' && position + 1 < part.size() &&
                     part[position + 1] == u'\n') {
            output[written] = u'\r';
            output[written + 1] = u'\n';
            written += 2;
            position += 2;
            break;
          } else {
            stopped = true;
            break;
          }
        }
      }
    }
  } catch (...) {
    keep();
    throw;
  }
  keep();
  if (stopped || last) {
    slot_ = 0;
    length_ = 0;
  }
  return {position, stopped};
}

bool MorsePieceDecoder::Decode(std::u16string_view piece, std::size_t toCome,
                               std::u16string& OutputText) {
  if (stopped_) {
    return false;
  }
  if (piece.empty()) {
    return true;
  }
  // The output is never longer than the input, so this is all the room the
  // text needs unless `toCome` fell short.
  OutputText.reserve(OutputText.size() + piece.size() + toCome + detail::kFastDecodeSlack);
  if (pendingReturn_) {
    // The carriage return and the character after it, read together as they
    // stand in the text: a line break, or a stop at the carriage return.
    const std::array<char16_t, 2> pair = {u'\r', piece.front()};
    const PartRead read = decoder_.DecodePart({pair.data(), pair.size()}, OutputText, false);
    pendingReturn_ = false;
    read_ += read.read;
    if (read.stopped) {
      stopped_ = true;
      return false;
    }
    piece.remove_prefix(1);
  }
  const PartRead read = decoder_.DecodePart(piece, OutputText, false);
  read_ += read.read;
  stopped_ = read.stopped;
  // All that a part that has not stopped leaves unread is a final carriage return.
  pendingReturn_ = !read.stopped && read.read < piece.size();
  return !stopped_;
}

std::size_t DecodeMorse(const CodeTable& table, std::u16string_view InputText,
                        std::u16string& OutputText) {
  MorseDecoder decoder(table);
  return decoder.DecodePart(InputText, OutputText, true).read;
}

}  // namespace engine
