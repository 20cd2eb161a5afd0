#pragma once

#include <QTextOption>

#include "textview/text_view.h"
#include "ui/long_runs.h"
#include "ui/skin.h"

class QContextMenuEvent;
class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMenu;
class QMimeData;
class QMouseEvent;
class QResizeEvent;

namespace dorvexa {

// A text box: a flat blue multi-line box with white text, no frame, a vertical
// scroll bar and never a horizontal one, wrapping at its width. Tab moves the
// focus on instead of typing a tab. It reports every key-down before its own
// handling of the key and every pointer move over its text area, and keeps
// mouse events from reaching the window behind it. Its context menu is the
// standard one, which the window may extend before it shows.
class TextBox : public TextView {
  Q_OBJECT

 public:
  TextBox(const ControlFont& font, QWidget* parent);

  // Sets the face and the size, keeping every other font attribute.
  void SetBoxFont(const ControlFont& font);

  // Replaces the whole text in one write. All or nothing: short of memory it
  // throws std::bad_alloc and the box keeps its text.
  void ReplaceText(const QString& text);

 signals:
  void keyDown(const QKeyEvent& event);
  void mouseMove(const QMouseEvent& event);
  void contextMenu(QMenu& menu);

 protected:
  // The user's edits: refused whole, with a message, when memory runs out.
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  QMimeData* createMimeDataFromSelection() const override;

 private:
  // The wrap policy goes by what the box holds, not by its face: at words
  // while every run without a break fits a line, anywhere once a longer one
  // is there (a Morse line is one), so Morse fills every line to the edge.
  QFont FaceFont(int face) const;
  void MeasureRuns();
  void WrapByContent();
  int Face() const { return morseFace_ ? kMorse : kPlain; }
  int OtherFace() const { return morseFace_ ? kPlain : kMorse; }
  QTextOption::WrapMode WrapFor(int face) const;
  qreal LineWidth() const;

  // The faces as MeasureRuns measures them.
  static constexpr int kMorse = 0;
  static constexpr int kPlain = 1;

  LongRuns longRuns_;
  bool morseFace_ = false;
  // The other face's lines are kept ready, with the wrap its runs ask for,
  // so a direction switch lays out nothing.
  QTextOption::WrapMode preparedWrap_ = QTextOption::NoWrap;
};

}  // namespace dorvexa
