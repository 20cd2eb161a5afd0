#include <QCoreApplication>
#include <QMouseEvent>

#include "engine/code_table.h"
#include "ui/caption_label.h"
#include "ui/centring.h"
#include "ui/frm_morse.h"
#include "ui/frm_o_programu.h"
#include "ui/ovladani_oken.h"
#include "ui/picture_box.h"

namespace dorvexa {

namespace {

// Ends the program at once, with exit status 0. Every running event loop
// returns, the About window's included, so main() returns and the windows are
// destroyed in order; std::exit would run the static destructors with the
// application object still alive. The window takes no input meanwhile, so a
// click queued behind this one runs nothing.
void EndProgram(QWidget& window) {
  window.setEnabled(false);
  QCoreApplication::exit(0);
}

}  // namespace

void FrmMorse::Form_Load() {
  CentreOnScreen(*this);
  CodeTable.Fill();
}

// Any button, anywhere on the background: the whole window follows the pointer.
void FrmMorse::Form_MouseDown(const QMouseEvent& event) {
  OvladaniOken::StartWindowMove(*this, event);
}

void FrmMorse::imgTitulek_MouseDown(const QMouseEvent& event) {
  OvladaniOken::StartWindowMove(*this, event);
}

// The hover handlers set each visibility whatever it was; the controls' own
// visibility is the whole hover state.
void FrmMorse::Form_MouseMove(const QMouseEvent&) {
  imgEndOn->hide();
  imgEndOff->show();
  imgMinOn->hide();
  imgMinOff->show();
  lblEnter->hide();
  lblDelete->hide();
  lblExit->hide();
  lblOProg->hide();
}

void FrmMorse::imgMinOff_MouseMove(const QMouseEvent&) {
  imgMinOff->hide();
  imgMinOn->show();
}

void FrmMorse::imgEndOff_MouseMove(const QMouseEvent&) {
  imgEndOff->hide();
  imgEndOn->show();
}

void FrmMorse::imgEnter_MouseMove(const QMouseEvent&) { lblEnter->show(); }

void FrmMorse::imgDelete_MouseMove(const QMouseEvent&) { lblDelete->show(); }

void FrmMorse::imgExit_MouseMove(const QMouseEvent&) { lblExit->show(); }

void FrmMorse::imgOProg_MouseMove(const QMouseEvent&) { lblOProg->show(); }

void FrmMorse::txtVstup_MouseMove(const QMouseEvent&) { lblEnter->hide(); }

void FrmMorse::txtVystup_MouseMove(const QMouseEvent&) { lblDelete->hide(); }

// Restoring is the window manager's business; the minimize pair keeps its
// hover picture until the pointer crosses the background.
void FrmMorse::imgMinOn_Click() { showMinimized(); }

void FrmMorse::imgEndOn_Click() { EndProgram(*this); }

void FrmMorse::imgExit_Click() { EndProgram(*this); }

// Returns once the About window has closed and is gone.
void FrmMorse::imgOProg_Click() { ShowAboutWindow(this); }

}  // namespace dorvexa
