#include <QGuiApplication>
#include <algorithm>

#include "ui/box_text_conversion.h"
#include "ui/caption_label.h"
#include "ui/frm_morse.h"
#include "ui/text_box.h"

namespace ui {

std::u16string FrmMorse::InputBoxText() const {
  // The raw text (the plain one would turn a no-break space into a space),
  // a piece at a time, small enough to stay in the cache between its copy
  // out of the box and its conversion: a huge text is written once, into the
  // engine's text, which is made its size at once.
  constexpr TextBox::Position kPiece = TextBox::Position{1} << 16;
  const TextBox::Position size = txtVstup->characterCount();
  std::size_t length = 0;
  for (TextBox::Position at = 0; at < size; at += kPiece) {
    const QString piece = txtVstup->rawText(at, kPiece);
    length += static_cast<std::size_t>(piece.size()) + BoxLineBreaks(piece);
  }
  std::u16string text;
  text.reserve(length);
  for (TextBox::Position at = 0; at < size; at += kPiece) {
    AppendEngineText(txtVstup->rawText(at, kPiece), text);
  }
  return text;
}

void FrmMorse::ReadInputBox(engine::InputBoxReader& reader) const {
  // The raw text, as above, a piece at a time into one small string used
  // again for every piece: its copy out of the box, its conversion and the
  // decoder's read of it stay in the cache, and the whole input is never made.
  constexpr TextBox::Position kPiece = TextBox::Position{1} << 14;
  const TextBox::Position size = txtVstup->characterCount();
  std::u16string piece;
  for (TextBox::Position at = 0; at < size; at += kPiece) {
    piece.clear();
    AppendEngineText(txtVstup->rawText(at, kPiece), piece);
    const TextBox::Position toCome = std::max<TextBox::Position>(size - at - kPiece, 0);
    if (!reader.Take(piece, static_cast<std::size_t>(toCome))) {
      return;
    }
  }
}

std::u16string FrmMorse::DirectionCaption() const {
  return lblSmerDekodovani->text().toStdU16String();
}

void FrmMorse::ShowWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

void FrmMorse::ShowDefaultCursor() { QGuiApplication::restoreOverrideCursor(); }

void FrmMorse::ShowOutput(std::u16string_view) {
  // Nothing to do: the run keeps the event loop waiting until it ends, so no
  // one can see the box between two notifications, and writing the growing
  // output each time would cost the square of its length. The run writes the
  // box once at its end.
}

// The notifications are of no use (see ShowOutput), so the run is asked to
// send none and translates through the engine's fast loops.
bool FrmMorse::FollowsOutput() const { return false; }

void FrmMorse::ReplaceOutputBoxText(std::u16string_view text) {
  txtVystup->ReplaceText(BoxTextFromEngine(text));
}

}  // namespace ui
