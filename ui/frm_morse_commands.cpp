#include <QKeyEvent>
#include <new>

#include "ui/box_text_conversion.h"
#include "ui/caption_label.h"
#include "ui/direction_fonts.h"
#include "ui/frm_morse.h"
#include "ui/keys.h"
#include "ui/out_of_memory.h"
#include "ui/text_box.h"

namespace ui {

void FrmMorse::imgEnter_Click() {
  const engine::RunOutcome outcome =
      engine::RunTranslation(*this, codeTable_, InputText, OutputText);
  // The input box holds the text; its copy for the run would double it.
  std::u16string().swap(InputText);
  if (outcome == engine::RunOutcome::kOutOfMemory) {
    TellOutOfMemory(this);
  }
}

void FrmMorse::txtVstup_KeyDown(const QKeyEvent& event) {
  // Whatever the modifiers: Enter, Shift+Enter and Ctrl+Enter all translate,
  // and the box then inserts its line break as usual.
  if (IsEnterKey(event.key())) {
    imgEnter_Click();
  }
}

void FrmMorse::imgDelete_Click() {
  txtVystup->setPlainText(QString());
  OutputText.clear();
}

void FrmMorse::lblSmerDekodovani_Click() {
  const bool encoding = lblSmerDekodovani->text() == QStringView(engine::kNormalToMorse);
  try {
    SetDirection(encoding ? kDecodingFonts : kEncodingFonts);
  } catch (const std::bad_alloc&) {
    // Half a switch is none: a box that switched goes back to the face it
    // keeps ready, which needs no memory.
    SetDirection(encoding ? kEncodingFonts : kDecodingFonts);
    TellOutOfMemory(this);
  }
}

void FrmMorse::SetDirection(const DirectionFonts& direction) {
  txtVstup->SetBoxFont(direction.input);
  txtVystup->SetBoxFont(direction.output);
  const QString caption = ToQString(direction.caption);
  lblSmerDekodovani->setText(caption);
  lblSmerDekodovani->setAccessibleDescription(caption);
}

void FrmMorse::Form_KeyDown(const QKeyEvent& event) {
  // Any key counts, the second modifier key itself and auto-repeats included.
  if (KeyDownModifierState(event) == kShiftCtrl) {
    lblSmerDekodovani_Click();
  }
}

}  // namespace ui
