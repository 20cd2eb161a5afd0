#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>

#include "engine/code_table.h"
#include "ui/caption_label.h"
#include "ui/centring.h"
#include "ui/frm_morse.h"
#include "ui/frm_o_programu.h"
#include "ui/ovladani_oken.h"
#include "ui/picture_box.h"
#include "ui/x11_window_system.h"

namespace ui {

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

// The toolkit learns of a restore from the window's state properties, which
// it reads when told they changed. If the window manager iconified and
// restored the window before the toolkit looked (the program was busy, or
// the restore came at once), it sees no change and believes the window
// minimized for good; showMinimized() then does nothing. The window manager's
// own record decides, and off X the click itself shows the window is on
// screen. Putting the toolkit right maps the window, which is already mapped;
// the minimize that follows at once settles any race with an iconify still
// under way.
void FrmMorse::FollowWindowManagerState() {
  if (!isMinimized()) {
    return;
  }
  const QWindow* handle = windowHandle();
  if (handle != nullptr && x11::Iconic(*handle).value_or(false)) {
    return;
  }
  setWindowState(windowState() & ~Qt::WindowMinimized);
}

void FrmMorse::Form_Load() {
  OvladaniOken::WatchPointer();
  CentreOnScreen(*this);
  codeTable_.Fill();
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
// hover picture until the pointer crosses the background. Every click asks
// for the minimize, whatever the toolkit last heard of the window's state.
void FrmMorse::imgMinOn_Click() {
  FollowWindowManagerState();
  showMinimized();
}

void FrmMorse::imgEndOn_Click() { EndProgram(*this); }

void FrmMorse::imgExit_Click() { EndProgram(*this); }

// Returns once the About window has closed and is gone.
void FrmMorse::imgOProg_Click() { ShowAboutWindow(this); }

}  // namespace ui
