#include <QLabel>
#include <memory>

#include "engine/direction.h"
#include "ui/box_listening.h"
#include "ui/caption_label.h"
#include "ui/frm_morse.h"
#include "ui/morse_hearer.h"
#include "ui/text_box.h"

namespace ui {

// The input box takes Morse while the window decodes.
void FrmMorse::WireListening() {
  listening_ = new BoxListening(
      this, *txtVstup, codeTable_,
      [this] { return lblSmerDekodovani->text() == QStringView(engine::kMorseToNormal); },
      std::make_unique<MorseHearer>());
}

}  // namespace ui
