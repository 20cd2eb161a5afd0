#pragma once

// What the chrome tests share: the main window's private fields, the control
// under a point and the hover state as one string.

#include <QString>
#include <QWidget>
#include <array>
#include <string>

#include "engine/code_table.h"
#include "tests/ui/window_controls.h"
#include "textview/text_view.h"
#include "ui/frm_morse.h"

namespace ui {

// The fields that no control shows.
struct FrmMorseFields {
  static const engine::CodeTable& CodeTable(const FrmMorse& window) { return window.codeTable_; }
  static const std::u16string& OutputText(const FrmMorse& window) { return window.OutputText; }
  static const std::u16string& InputText(const FrmMorse& window) { return window.InputText; }
};

}  // namespace ui

namespace chrome {

// The eight controls whose visibility is the whole hover state, in the order
// of HoverState's characters.
inline constexpr std::array<const char*, 8> kHoverControls = {"imgMinOff", "imgMinOn", "imgEndOff",
                                                              "imgEndOn",  "lblEnter", "lblDelete",
                                                              "lblExit",   "lblOProg"};

// The hover state at rest: both window buttons at rest, no caption shown.
inline const QString kAtRest = QStringLiteral("10100000");

// '1' for each shown hover control, '0' for each hidden one.
inline QString HoverState(const QWidget& window) {
  QString state;
  for (const char* name : kHoverControls) {
    state += ControlNamed(window, QLatin1String(name))->isHidden() ? u'0' : u'1';
  }
  return state;
}

inline void SetHoverState(const QWidget& window, const QString& state) {
  for (std::size_t i = 0; i < kHoverControls.size(); ++i) {
    ControlNamed(window, QLatin1String(kHoverControls[i]))
        ->setHidden(state[static_cast<int>(i)] == u'0');
  }
}

// The window's own control (not one of its parts, such as a box's text area)
// that is topmost and visible at `point`, or nullptr on the bare background.
inline QWidget* ControlAt(QWidget& window, QPoint point) {
  QWidget* control = window.childAt(point);
  while (control != nullptr && control->parentWidget() != &window) {
    control = control->parentWidget();
  }
  return control;
}

inline QString InputBox(const QWidget& window) {
  return ControlNamed<textview::TextView>(window, QStringLiteral("txtVstup"))->toPlainText();
}

inline QString OutputBox(const QWidget& window) {
  return ControlNamed<textview::TextView>(window, QStringLiteral("txtVystup"))->toPlainText();
}

}  // namespace chrome
