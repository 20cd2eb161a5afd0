#pragma once

#include "textview/text_view.h"
#include "ui/skin.h"

class QContextMenuEvent;
class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMenu;
class QMimeData;
class QMouseEvent;

namespace ui {

// A text box: a flat blue multi-line box with white text, no frame, a vertical
// scroll bar and never a horizontal one, wrapping at its width: at the
// Unicode line breaking's opportunities, and anywhere only inside a run
// wider than a line (a Morse line fills each line to the edge). Tab moves the
// focus on instead of typing a tab. It reports every key-down before its own
// handling of the key and every pointer move over its text area, and keeps
// mouse events from reaching the window behind it. Its context menu is the
// standard one, which the window may extend before it shows.
class TextBox : public textview::TextView {
  Q_OBJECT

 public:
  TextBox(const ControlFont& font, QWidget* parent);

  // Sets the face and the size, keeping every other font attribute.
  void SetBoxFont(const ControlFont& font);
  // Keeps the lines of the face a direction switch will want ready, so that
  // the switch lays out nothing. Until then a switch builds them itself.
  void PrepareOtherFace();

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
  void contextMenuEvent(QContextMenuEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;

 private:
  QFont FaceFont(bool morse) const;
};

}  // namespace ui
