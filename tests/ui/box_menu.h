#pragma once

// The boxes' context menu as the window tests reach it.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QString>
#include <QStringList>

#include "textview/text_view.h"

// Opens a box's context menu as a right click does, and returns it.
inline QMenu* OpenContextMenu(textview::TextView* box) {
  const QPoint point = box->viewport()->rect().center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, point, box->viewport()->mapToGlobal(point));
  QCoreApplication::sendEvent(box->viewport(), &event);
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The entry of a menu with this text, or null.
inline QAction* Entry(const QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions()) {
    if (action->text() == text) {
      return action;
    }
  }
  return nullptr;
}

// The texts of a menu's entries, separators left out.
inline QStringList Texts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions()) {
    if (!action->isSeparator()) {
      texts << action->text();
    }
  }
  return texts;
}
