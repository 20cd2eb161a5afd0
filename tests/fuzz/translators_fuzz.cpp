// Feeds arbitrary UTF-16, short or repeated into tens of thousands of
// characters, to both translators and to the translation run. Each translator
// must give exactly the output and the notifications of the plain translator
// written from the rules, and those must hold what the rules promise for every
// input: the encoder writes only ".", "-", "/" and CR LF pairs, one unit per
// notification; the decoder writes only table texts and CR LF pairs, one
// notification per "/" it reads. Decoding the encoder's output of table-only
// text gives the text back with every letter as its lower-case base letter; a
// run whose window fails at any notification still ends with an empty
// accumulator and a prefix shown. The fast loops, which run when nobody takes
// the notifications, give the same output and read as many characters, the
// encoder's also with the input cut into parts, the decoder's also when the
// text comes in pieces.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/code_table.h"
#include "engine/decoder.h"
#include "engine/encoder.h"
#include "engine/sign_chunks.h"
#include "engine/translation_run.h"
#include "tests/reference/reference_translators.h"

namespace {

void Require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

bool IsUnitOfMorse(std::u16string_view unit) {
  if (unit == u"\r\n") {
    return true;
  }
  if (unit.empty() || unit.back() != u'/') {
    return false;
  }
  return unit.substr(0, unit.size() - 1).find_first_not_of(u".-") == std::u16string_view::npos;
}

// What each notification added to the one before.
std::vector<std::u16string_view> Pieces(const reference::Translation& t) {
  std::vector<std::u16string_view> pieces;
  std::size_t before = 0;
  for (const std::size_t shown : t.shown) {
    Require(shown >= before && shown <= t.output.size());
    pieces.push_back(std::u16string_view(t.output).substr(before, shown - before));
    before = shown;
  }
  return pieces;
}

// The engine's encoder does exactly what the plain one does, notification by
// notification; and that is what the rules ask of any encoder.
reference::Translation CheckEncoder(std::u16string_view input) {
  const reference::Translation expected = reference::EncodeText(input);
  std::size_t read = 0;
  Require(reference::Record([&](std::u16string& out, auto receiver) {
            read = engine::EncodeText(input, out, receiver);
          }) == expected);
  // The fast loop, which notifies nobody, makes the same.
  std::u16string fast;
  Require(engine::EncodeText(input, fast) == read && fast == expected.output);
  // And so does the one that cuts the input into parts, each on a thread,
  // however many parts the input's length asks for.
  std::u16string split;
  Require(engine::detail::EncodeTextInParts(input, split, 2 + input.size() % 7) == read &&
          split == expected.output);
  std::size_t joined = 0;
  for (const std::u16string_view piece : Pieces(expected)) {
    Require(IsUnitOfMorse(piece));
    joined += piece.size();
  }
  // Nothing is appended without a notification.
  Require(joined == expected.output.size());
  return expected;
}

reference::Translation CheckDecoder(std::u16string_view input) {
  const reference::Translation expected = reference::DecodeMorse(input);
  std::size_t read = 0;
  Require(reference::Record([&](std::u16string& out, auto receiver) {
            read = engine::DecodeMorse(engine::FilledCodeTable(), input, out, receiver);
          }) == expected);
  // So do the fast loops, each that this processor runs.
  for (const engine::detail::ChunkLoop loop :
       {engine::detail::ChunkLoop{&engine::detail::DecodeChunksPortable},
        engine::detail::Sse2ChunkLoop(), engine::detail::Avx2ChunkLoop()}) {
    if (loop != nullptr) {
      std::u16string fast;
      engine::MorseDecoder decoder(engine::FilledCodeTable());
      Require(decoder.DecodePart(input, fast, true, loop).read == read && fast == expected.output);
    }
  }
  // And the piece decoder, the text handed over in pieces of one, two and
  // three characters and of a size the input picks, each with what follows.
  const std::size_t picked = 1 + (input.empty() ? 0 : input.front() % 251);
  for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, picked}) {
    engine::MorsePieceDecoder decoder(engine::FilledCodeTable());
    std::u16string pieces;
    for (std::size_t at = 0; at < input.size(); at += size) {
      const std::u16string_view piece = input.substr(at, size);
      if (!decoder.Decode(piece, input.size() - at - piece.size(), pieces)) {
        break;
      }
    }
    Require(decoder.Read() == read && pieces == expected.output);
  }
  // One notification per "/" read before the first character that stops it.
  std::size_t slashes = 0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const char16_t c = input[i];
    if (c == u'/') {
      ++slashes;
    } else if (c == u'\r' && i + 1 < input.size() && input[i + 1] == u'\n') {
      ++i;
    } else if (c != u'.' && c != u'-') {
      break;
    }
  }
  Require(expected.shown.size() == slashes);
  // After the last notification only line breaks are appended.
  const std::size_t notified = expected.shown.empty() ? 0 : expected.shown.back();
  for (std::size_t i = notified; i < expected.output.size(); i += 2) {
    Require(std::u16string_view(expected.output).substr(i, 2) == u"\r\n");
  }
  // Every piece is line breaks followed by at most one table text.
  for (std::u16string_view piece : Pieces(expected)) {
    while (piece.substr(0, 2) == u"\r\n") {
      piece.remove_prefix(2);
    }
    bool isText = piece.empty();
    for (int row = 1; row <= engine::CodeTable::kRows && !isText; ++row) {
      isText = piece == engine::FilledCodeTable().At(1, row);
    }
    Require(isText);
  }
  return expected;
}

// Table-only text made of the input: both ways the engine does what the plain
// translators do, and decoding gives the text back.
void CheckRoundTrip(std::u16string_view input) {
  std::u16string text;
  for (const char16_t unit : input) {
    const std::size_t pick = unit % (reference::kAccepted.size() + 1);
    text += pick < reference::kAccepted.size() ? std::u16string(1, reference::kAccepted[pick])
                                               : u"\r\n";
  }
  const reference::Translation morseText = CheckEncoder(text);
  Require(CheckDecoder(morseText.output).output == reference::LowerBase(text));
}

class FailingWindow final : public engine::TranslationWindow {
 public:
  FailingWindow(std::u16string_view input, std::u16string_view caption, std::size_t failing)
      : input_(input), caption_(caption), failing_(failing) {}

  std::u16string InputBoxText() const override { return input_; }
  std::u16string DirectionCaption() const override { return caption_; }
  void ShowWaitCursor() override { waiting = true; }
  void ShowDefaultCursor() override { waiting = false; }
  void ShowOutput(std::u16string_view) override {
    // Memory running out, or another failure, by turns.
    if (++notifications_ == failing_) {
      if (failing_ % 2 == 0) {
        throw std::bad_alloc();
      }
      throw std::runtime_error("failed");
    }
  }
  bool FollowsOutput() const override { return follows; }
  // In pieces of `pieceSize` characters, or whole when it is 0.
  void ReadInputBox(engine::InputBoxReader& reader) const override {
    if (pieceSize == 0) {
      TranslationWindow::ReadInputBox(reader);
      return;
    }
    const std::u16string_view text = input_;
    for (std::size_t at = 0; at < text.size(); at += pieceSize) {
      const std::u16string_view piece = text.substr(at, pieceSize);
      if (!reader.Take(piece, text.size() - at - piece.size())) {
        return;
      }
    }
  }
  void ReplaceOutputBoxText(std::u16string_view text) override { box = text; }

  std::u16string box = u"old";
  bool waiting = false;
  bool follows = true;
  std::size_t pieceSize = 0;

 private:
  std::u16string input_;
  std::u16string caption_;
  std::size_t failing_;
  std::size_t notifications_ = 0;
};

// The box shows the output carried by the notification that failed, or the
// whole output when none did; when memory ran out, the box keeps its text.
void CheckRun(std::u16string_view input, std::size_t failing, const reference::Translation& encoded,
              const reference::Translation& decoded) {
  for (const std::u16string_view caption : {engine::kNormalToMorse, engine::kMorseToNormal}) {
    const reference::Translation& expected = caption == engine::kNormalToMorse ? encoded : decoded;
    const bool failed = failing >= 1 && failing <= expected.shown.size();
    const std::size_t shown = failed ? expected.shown[failing - 1] : expected.output.size();
    const bool outOfMemory = failed && failing % 2 == 0;
    FailingWindow window(input, caption, failing);
    std::u16string InputText;
    std::u16string OutputText;
    const engine::RunOutcome outcome =
        engine::RunTranslation(window, engine::FilledCodeTable(), InputText, OutputText);
    Require(OutputText.empty());
    Require(InputText == input);
    Require(!window.waiting);
    Require(outcome ==
            (outOfMemory ? engine::RunOutcome::kOutOfMemory : engine::RunOutcome::kDone));
    Require(window.box ==
            (outOfMemory ? u"old" : std::u16string_view(expected.output).substr(0, shown)));
    // A window that does not follow the output is shown all of it, whether
    // it hands the input box over whole or in pieces.
    for (const std::size_t pieceSize : {std::size_t{0}, 1 + failing % 13}) {
      FailingWindow quiet(input, caption, failing);
      quiet.follows = false;
      quiet.pieceSize = pieceSize;
      engine::RunTranslation(quiet, engine::FilledCodeTable(), InputText, OutputText);
      Require(OutputText.empty() && !quiet.waiting && quiet.box == expected.output);
    }
  }
}

// The fuzzer's bytes: two header bytes, then UTF-16 code units, little
// endian, and perhaps an odd last byte. The code units are a piece that is
// repeated to reach the lengths at which the translators claim their room
// block by block (the decoder 4,096 input characters at a time, the encoder
// 16,384 output characters): the first header byte h asks for 1 + h * h
// copies, up to kLongestInput characters in all, the last copy cut short. The
// second header byte starts the repetition that many characters into the
// piece, so that the block edges fall at every place in it. The odd last byte
// picks the notification at which the run's window fails: that one in a short
// text, one that far through a long one.
struct FuzzInput {
  std::u16string text;
  std::size_t failing = 0;
};

constexpr std::size_t kLongestInput = std::size_t{1} << 15;

FuzzInput ReadInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input;
  if (size < 2) {
    return input;
  }
  const std::size_t copies = 1 + std::size_t{data[0]} * data[0];
  std::u16string piece((size - 2) / 2, u'\0');
  for (std::size_t i = 0; i < piece.size(); ++i) {
    piece[i] = static_cast<char16_t>(data[2 + 2 * i] | (data[3 + 2 * i] << 8));
  }
  if (!piece.empty()) {
    const std::size_t length =
        std::max(piece.size(), std::min(kLongestInput, piece.size() * copies));
    const std::size_t start = data[1] % piece.size();
    input.text.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
      input.text += piece[(start + i) % piece.size()];
    }
  }
  if (size % 2 == 1) {
    input.failing = data[size - 1] * (1 + input.text.size() / 256);
  }
  return input;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzInput input = ReadInput(data, size);
  const reference::Translation encoded = CheckEncoder(input.text);
  const reference::Translation decoded = CheckDecoder(input.text);
  CheckRoundTrip(input.text);
  CheckRun(input.text, input.failing, encoded, decoded);
  return 0;
}
