#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/code_table.h"
#include "engine/direction.h"

namespace engine {

// What a run takes the input box's text with when the window hands it over
// a piece at a time (TranslationWindow::ReadInputBox).
class InputBoxReader {
 public:
  // Takes the next piece of the text, every line break as CR LF; a piece may
  // end anywhere, even between the CR and the LF of one break, and is valid
  // only during the call. `toCome` is about the characters still to come
  // after it (the box's own count, before its breaks become two), from which
  // the room for the output is claimed at once. Returns false when the run
  // needs no more of the text; throws std::bad_alloc when that room cannot be
  // had, which the window lets pass.
  virtual bool Take(std::u16string_view piece, std::size_t toCome) = 0;

 protected:
  ~InputBoxReader() = default;
};

// What a translation run needs of the main window.
class TranslationWindow {
 public:
  // The whole text of the input box, every line break as CR LF.
  virtual std::u16string InputBoxText() const = 0;
  // The same text handed to `reader` a piece at a time, in order, until it
  // ends or `reader` answers false: asked instead of InputBoxText by a
  // decoding run that the window does not follow, so that the whole input is
  // never copied. By default the whole of InputBoxText() in one piece.
  virtual void ReadInputBox(InputBoxReader& reader) const { reader.Take(InputBoxText(), 0); }
  // The caption of the direction label.
  virtual std::u16string DirectionCaption() const = 0;
  virtual void ShowWaitCursor() = 0;
  virtual void ShowDefaultCursor() = 0;
  // The answer to a ShowOutput notification, with the whole output so far. The
  // run never yields to the event loop, so nobody can see the output box
  // between two notifications: this must stay O(1), and the box is written once
  // at the end instead.
  virtual void ShowOutput(std::u16string_view output) = 0;
  // Whether the window takes the ShowOutput notifications at all, asked once
  // per run, first. A window that answers false is sent none, and the run
  // translates through the engine's fast loops, which notify nobody.
  virtual bool FollowsOutput() const { return true; }
  // Replaces the whole text of the output box; CR LF pairs are line breaks.
  // Short of memory, it throws std::bad_alloc and leaves the box as it was.
  virtual void ReplaceOutputBoxText(std::u16string_view text) = 0;

 protected:
  ~TranslationWindow() = default;
};

// What became of a translation run.
enum class RunOutcome {
  kDone,
  // Memory ran out: nothing was written into the output box.
  kOutOfMemory,
};

// The translate command: copies the input box into InputText, shows the wait
// cursor, encodes or decodes by the direction caption into OutputText, shows
// the result in the output box, empties OutputText and restores the default
// cursor. A run the window does not follow reads the input box after the
// direction: when encoding, into InputText as before; when decoding, a piece
// at a time through ReadInputBox, each piece decoded as it comes, so that
// InputText is emptied and stays empty, and no piece is asked for after the
// one in which the decoder stops. When memory runs out (std::bad_alloc) at
// any step, the run is refused whole: the output box keeps its text
// (ReplaceOutputBoxText must be all or nothing then), OutputText is emptied,
// the cursor comes back and the outcome says so. Any other failure while
// translating ends the translation early with the output made so far.
// Nothing escapes.
RunOutcome RunTranslation(TranslationWindow& window, const CodeTable& table,
                          std::u16string& InputText, std::u16string& OutputText) noexcept;

}  // namespace engine
