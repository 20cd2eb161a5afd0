#pragma once

#include <QWidget>

// Finds one of the main window's controls by its name.
template <typename Control = QWidget>
Control* ControlNamed(const QWidget& window, const QString& name) {
  return window.findChild<Control*>(name, Qt::FindDirectChildrenOnly);
}
