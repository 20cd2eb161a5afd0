#include <QApplication>
#include <QKeySequence>
#include <QShortcut>

#include "ui/box_listening.h"
#include "ui/box_playback.h"
#include "ui/frm_morse.h"
#include "ui/text_box.h"

namespace ui {

void FrmMorse::WirePlayback() {
  playback_ = new BoxPlayback(this);
  connect(txtVstup, &TextBox::contextMenu, this, &FrmMorse::txtVstup_ContextMenu);
  connect(txtVystup, &TextBox::contextMenu, this, &FrmMorse::txtVystup_ContextMenu);
  auto* shortcut = new QShortcut(QKeySequence(BoxPlayback::kShortcut), this);
  // Held down, it would start and stop again with every repeat.
  shortcut->setAutoRepeat(false);
  connect(shortcut, &QShortcut::activated, this, &FrmMorse::Form_PlayShortcut);
}

// The input box also listens: its entry stands before "Přehrát".
void FrmMorse::txtVstup_ContextMenu(QMenu& menu) {
  listening_->AddEntry(menu, playback_->AddEntries(menu, *txtVstup));
}

void FrmMorse::txtVystup_ContextMenu(QMenu& menu) { playback_->AddEntries(menu, *txtVystup); }

// Plays the box that has the focus, which one of the two always has.
void FrmMorse::Form_PlayShortcut() {
  playback_->PlayOrStop(focusWidget() == txtVystup ? *txtVystup : *txtVstup);
}

}  // namespace ui
