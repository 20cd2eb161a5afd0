#include <QGuiApplication>

#include "ui/box_text_conversion.h"
#include "ui/caption_label.h"
#include "ui/frm_morse.h"
#include "ui/text_box.h"

namespace ui {

std::u16string FrmMorse::InputBoxText() const {
  // The raw text (the plain one would turn a no-break space into a space),
  // read twice where the box keeps it: its breaks counted, so that the
  // engine's text is made its size at once, then written.
  std::size_t length = 0;
  ReadStoredPieces(*txtVstup, [&length](std::u16string_view chunk, std::int64_t) {
    length += chunk.size() + BoxLineBreaks(chunk);
    return true;
  });
  std::u16string text;
  text.reserve(length);
  ReadStoredPieces(*txtVstup, [&text](std::u16string_view chunk, std::int64_t) {
    AppendEngineText(chunk, text);
    return true;
  });
  return text;
}

void FrmMorse::ReadInputBox(engine::InputBoxReader& reader) const {
  // Straight from where the box keeps its text: the input is never copied.
  HandEngineTextOfBox(*txtVstup, [&reader](std::u16string_view piece, std::size_t toCome) {
    return reader.Take(piece, toCome);
  });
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
