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
    // Copy first and move in, so a failed copy leaves no half-written InputText;
    // it is emptied instead, never keeping an earlier run's input.
    try {
      InputText = window.InputBoxText();
    } catch (...) {
      Release(InputText);
      throw;
    }
    waitCursorAsked = true;
    window.ShowWaitCursor();
    const bool encode = window.DirectionCaption() == kNormalToMorse;
    if (!window.FollowsOutput()) {
      if (encode) {
        EncodeText(InputText, OutputText);
      } else {
        DecodeMorse(table, InputText, OutputText);
      }
    } else {
      const auto showOutput = [&window](std::u16string_view output) { window.ShowOutput(output); };
      if (encode) {
        EncodeText(InputText, OutputText, showOutput);
      } else {
        DecodeMorse(table, InputText, OutputText, showOutput);
      }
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
