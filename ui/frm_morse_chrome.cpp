#include <QMouseEvent>

#include "engine/code_table.h"
#include "ui/caption_label.h"
#include "ui/centring.h"
#include "ui/frm_morse.h"
#include "ui/picture_box.h"

namespace dorvexa {

void FrmMorse::Form_Load() {
  CentreOnScreen(*this);
  CodeTable.Fill();
}

void FrmMorse::Form_MouseDown(const QMouseEvent&) {}

void FrmMorse::imgTitulek_MouseDown(const QMouseEvent&) {}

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

void FrmMorse::imgMinOn_Click() {}

void FrmMorse::imgEndOn_Click() {}

void FrmMorse::imgExit_Click() {}

void FrmMorse::imgOProg_Click() {}

}  // namespace dorvexa
