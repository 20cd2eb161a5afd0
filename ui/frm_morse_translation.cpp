#include <QGuiApplication>

#include "ui/box_text_conversion.h"
#include "ui/caption_label.h"
#include "ui/frm_morse.h"
#include "ui/text_box.h"

namespace dorvexa {

std::u16string FrmMorse::InputBoxText() const {
  // The raw text: the plain one would turn a no-break space into a space.
  return EngineTextFromBox(txtVstup->toRawText());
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

}  // namespace dorvexa
