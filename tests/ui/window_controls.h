#pragma once

// The window tests' one driver: finding a control and its place in the
// layout table, reading the direction, sending keys and clicking at a point.

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <string_view>

#include "ui/window_layout.h"

// Finds one of the main window's controls by its name.
template <typename Control = QWidget>
Control* ControlNamed(const QWidget& window, const QString& name) {
  return window.findChild<Control*>(name, Qt::FindDirectChildrenOnly);
}

// The main window's own rectangle, from its top-left corner.
inline const QRect kWindowRect{0, 0, ui::kWindowWidth, ui::kWindowHeight};

// A control's rectangle as the window's layout table places it; empty for a
// name the table lacks.
inline QRect ControlRect(std::string_view name) {
  for (const ui::ControlRow& row : ui::WindowControls()) {
    if (row.name == name) {
      return {row.x, row.y, row.width, row.height};
    }
  }
  return {};
}

// The direction label's caption: "normal -> morse" or "morse -> normal".
inline QString Direction(const QWidget& window) {
  return ControlNamed<QLabel>(window, QStringLiteral("lblSmerDekodovani"))->text();
}

// A key event built by hand and sent straight to `target`, so no modifier
// key presses come with it and the window need not be shown.
inline void SendKey(QObject* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                    const QString& text = {}, bool autoRepeat = false) {
  QKeyEvent event(type, key, modifiers, text, autoRepeat);
  QCoreApplication::sendEvent(target, &event);
}

// A key pressed and released through the window system, as a keyboard sends
// it to the focused control of a shown window.
inline void PressAndRelease(QWindow* window, Qt::Key key, const QString& text,
                            Qt::KeyboardModifiers modifiers) {
  // A press that closes a window (the About window) may destroy it before the release.
  const QPointer<QWindow> target = window;
  QTest::sendKeyEvent(QTest::Press, window, key, text, modifiers);
  if (target != nullptr) {
    QTest::sendKeyEvent(QTest::Release, window, key, text, modifiers);
  }
}

// Types text as key presses, Czech letters included.
inline void Type(QWidget* box, const QString& text) {
  for (const QChar c : text) {
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// Pointer events through the window system of a shown window, so that the
// toolkit decides which control gets them, as it does for a real pointer.
inline void PointerTo(QWidget& window, QPoint point) {
  QTest::mouseMove(window.windowHandle(), point);
}

inline void ClickAt(QWidget& window, QPoint point, Qt::MouseButton button = Qt::LeftButton) {
  QTest::mouseClick(window.windowHandle(), button, {}, point);
}

// A click straight to whatever control lies topmost at `point` (or the window
// itself), without a pointer move that would change the hover state; the
// window need not be shown. Returns the control clicked.
inline QWidget* ClickControlAt(QWidget& window, QPoint point,
                               Qt::MouseButton button = Qt::LeftButton) {
  QWidget* target = window.childAt(point);
  if (target == nullptr) {
    target = &window;
  }
  QTest::mouseClick(target, button, {}, target->mapFrom(&window, point));
  return target;
}
