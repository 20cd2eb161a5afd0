// Feeds arbitrary UTF-16 to both translators and to the translation run, and
// checks what must hold for every input: the encoder writes only ".", "-",
// "/" and CR LF pairs, one unit per notification; the decoder writes only
// table texts and CR LF pairs, one notification per "/" it reads; decoding
// the encoder's output of table-only text gives the text back with every
// letter as its lower-case base letter; a run whose window fails at any
// notification still ends with an empty accumulator and a prefix shown.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/code_table.h"
#include "engine/decoder.h"
#include "engine/encoder.h"
#include "engine/translation_run.h"
#include "tests/engine/table_text.h"

namespace {

void Require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

const morse::CodeTable& Table() {
  static const morse::CodeTable table = [] {
    morse::CodeTable filled;
    filled.Fill();
    return filled;
  }();
  return table;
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

// Runs `translate` and checks that the notifications carry growing prefixes
// of the final output; gives the pieces each notification added.
template <typename Translate>
std::vector<std::u16string> Pieces(const Translate& translate, std::u16string& output) {
  std::vector<std::u16string> pieces;
  std::u16string seenSoFar;
  translate(output, [&](std::u16string_view seen) {
    Require(seen.size() >= seenSoFar.size());
    Require(seen.substr(0, seenSoFar.size()) == seenSoFar);
    pieces.emplace_back(seen.substr(seenSoFar.size()));
    seenSoFar = seen;
  });
  Require(std::u16string_view(output).substr(0, seenSoFar.size()) == seenSoFar);
  return pieces;
}

void CheckEncoder(std::u16string_view input) {
  std::u16string output;
  const auto pieces = Pieces(
      [&](std::u16string& out, auto receiver) { morse::EncodeText(input, out, receiver); }, output);
  std::u16string joined;
  for (const std::u16string& piece : pieces) {
    Require(IsUnitOfMorse(piece));
    joined += piece;
  }
  // Nothing is appended without a notification.
  Require(joined == output);
}

void CheckDecoder(std::u16string_view input) {
  std::u16string output;
  const auto pieces =
      Pieces([&](std::u16string& out,
                 auto receiver) { morse::DecodeMorse(Table(), input, out, receiver); },
             output);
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
  Require(pieces.size() == slashes);
  // After the last notification only line breaks are appended.
  std::size_t notified = 0;
  for (const std::u16string& piece : pieces) {
    notified += piece.size();
  }
  for (std::size_t i = notified; i < output.size(); i += 2) {
    Require(std::u16string_view(output).substr(i, 2) == u"\r\n");
  }
  // Every piece is line breaks followed by at most one table text.
  for (std::u16string_view piece : pieces) {
    while (piece.substr(0, 2) == u"\r\n") {
      piece.remove_prefix(2);
    }
    bool isText = piece.empty();
    for (int row = 1; row <= morse::CodeTable::kRows && !isText; ++row) {
      isText = piece == Table().At(1, row);
    }
    Require(isText);
  }
}

void CheckRoundTrip(std::u16string_view input) {
  std::u16string text;
  for (const char16_t unit : input) {
    const std::size_t pick = unit % (kAccepted.size() + 1);
    text += pick < kAccepted.size() ? std::u16string(1, kAccepted[pick]) : u"\r\n";
  }
  std::u16string morseText;
  morse::EncodeText(text, morseText, [](std::u16string_view) {});
  std::u16string decoded;
  morse::DecodeMorse(Table(), morseText, decoded, [](std::u16string_view) {});
  Require(decoded == LowerBase(text));
}

class FailingWindow final : public morse::TranslationWindow {
 public:
  FailingWindow(std::u16string_view input, std::u16string_view caption, std::size_t failing)
      : input_(input), caption_(caption), failing_(failing) {}

  std::u16string InputBoxText() const override { return input_; }
  std::u16string DirectionCaption() const override { return caption_; }
  void ShowWaitCursor() override { waiting = true; }
  void ShowDefaultCursor() override { waiting = false; }
  void ShowOutput(std::u16string_view) override {
    if (++notifications_ == failing_) {
      throw std::bad_alloc();
    }
  }
  void ReplaceOutputBoxText(std::u16string_view text) override { box = text; }

  std::u16string box = u"old";
  bool waiting = false;

 private:
  std::u16string input_;
  std::u16string caption_;
  std::size_t failing_;
  std::size_t notifications_ = 0;
};

void CheckRun(std::u16string_view input, std::size_t failing) {
  for (const std::u16string_view caption : {morse::kNormalToMorse, morse::kMorseToNormal}) {
    std::u16string full;
    if (caption == morse::kNormalToMorse) {
      morse::EncodeText(input, full, [](std::u16string_view) {});
    } else {
      morse::DecodeMorse(Table(), input, full, [](std::u16string_view) {});
    }
    FailingWindow window(input, caption, failing);
    std::u16string InputText;
    std::u16string OutputText;
    morse::RunTranslation(window, Table(), InputText, OutputText);
    Require(OutputText.empty());
    Require(InputText == input);
    Require(!window.waiting);
    Require(std::u16string_view(full).substr(0, window.box.size()) == window.box);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string input(size / 2, u'\0');
  for (std::size_t i = 0; i < input.size(); ++i) {
    input[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  CheckEncoder(input);
  CheckDecoder(input);
  CheckRoundTrip(input);
  // An odd last byte picks the notification at which the run's window fails.
  CheckRun(input, size % 2 == 1 ? data[size - 1] : 0);
  return 0;
}
