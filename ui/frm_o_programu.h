#pragma once

#include <QDialog>

#include "ui/click_tracker.h"

class QKeyEvent;

namespace ui {

class PictureBox;

// The About window: a frameless black 274 x 170 window showing the picture
// imgInfo with an 8 px margin. A click anywhere on it or a key that types a
// character closes it: it hides, then it is destroyed.
class FrmOProgramu : public QDialog {
  Q_OBJECT

 public:
  // Loads the window: builds its one picture and runs Form_Load, so it is
  // centred on the screen before it is ever shown.
  explicit FrmOProgramu(QWidget* parent = nullptr);

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Form_Load();
  void Form_Click();
  void imgInfo_Click();
  void Form_KeyPress(QChar keyAscii);

  // Hide, then destroy: the two steps of every close.
  void Unload();

  PictureBox* imgInfo_;
  ClickTracker clickOnForm_;
};

// Opens the About window afresh over `mainWindow`, modally, and returns once it
// has closed; the window no longer exists then.
void ShowAboutWindow(QWidget* mainWindow);

}  // namespace ui
