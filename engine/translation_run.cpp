#include "engine/translation_run.h"

#include <new>

#include "engine/decoder.h"
#include "engine/encoder.h"

namespace engine {

namespace {

// Empties a text and frees its storage: assigning an empty string keeps the
// storage in libstdc++, whose move assignment from a short string copies its
// characters into the room it already has.
void Release(std::u16string& text) noexcept { std::u16string().swap(text); }

// Writes the final output; false when memory ran out, which leaves the box
// as it was. Any other failure empties the box instead, so it never keeps
// the previous run's text as if it were this one's.
bool ShowFinalOutput(TranslationWindow& window, std::u16string& OutputText) noexcept {
  try {
    window.ReplaceOutputBoxText(OutputText);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (...) {
  }
  Release(OutputText);
  try {
    window.ReplaceOutputBoxText(std::u16string_view());
  } catch (...) {
  }
  return true;
}

// Copies first and moves in, so a failed copy leaves no half-written
// InputText; it is emptied instead, never keeping an earlier run's input.
void CopyInputBox(const TranslationWindow& window, std::u16string& InputText) {
  try {
    InputText = window.InputBoxText();
  } catch (...) {
    Release(InputText);
    throw;
  }
}

// Decodes each piece of the input box as the window hands it over.
class PieceByPieceDecode final : public InputBoxReader {
 public:
  PieceByPieceDecode(const CodeTable& table, std::u16string& OutputText)
      : decoder_(table), output_(OutputText) {}

  bool Take(std::u16string_view piece, std::size_t toCome) override {
    return decoder_.Decode(piece, toCome, output_);
  }

 private:
  MorsePieceDecoder decoder_;
  std::u16string& output_;
};

}  // namespace

RunOutcome RunTranslation(TranslationWindow& window, const CodeTable& table,
                          std::u16string& InputText, std::u16string& OutputText) noexcept {
  // A run always starts from an empty accumulator, even if the caller broke that rule.
  Release(OutputText);
  // The default cursor is asked back only after the wait cursor was asked
  // for: a window may keep the cursors as a stack.
  bool waitCursorAsked = false;
  bool outOfMemory = false;
  try {
    const bool follows = window.FollowsOutput();
    if (follows) {
      // Read first, as the command always read it.
      CopyInputBox(window, InputText);
    }
    waitCursorAsked = true;
    window.ShowWaitCursor();
    const bool encode = window.DirectionCaption() == kNormalToMorse;
    if (follows) {
      const auto showOutput = [&window](std::u16string_view output) { window.ShowOutput(output); };
      if (encode) {
        EncodeText(InputText, OutputText, showOutput);
      } else {
        DecodeMorse(table, InputText, OutputText, showOutput);
      }
    } else if (encode) {
      // Whole: the input is about a third as long as its Morse, so its copy
      // is a small part of the run.
      CopyInputBox(window, InputText);
      EncodeText(InputText, OutputText);
    } else {
      // The Morse is three times as long as its text: never copied whole.
      Release(InputText);
      PieceByPieceDecode decode(table, OutputText);
      window.ReadInputBox(decode);
    }
  } catch (const std::bad_alloc&) {
    // A part of the output would pass for the whole: none is shown.
    outOfMemory = true;
  } catch (...) {
    // The failure exit, armed for both directions: the output made so far is
    // shown as if the translation had stopped there.
  }
  if (!outOfMemory) {
    outOfMemory = !ShowFinalOutput(window, OutputText);
  }
  // Emptied with its storage: a large run must not pin its output's memory.
  Release(OutputText);
  if (waitCursorAsked) {
    try {
      window.ShowDefaultCursor();
    } catch (...) {
    }
  }
  return outOfMemory ? RunOutcome::kOutOfMemory : RunOutcome::kDone;
}

}  // namespace engine
