#pragma once

#include <QPointF>
#include <QSizeF>

class QWidget;

namespace ui {

// Left and top of a window centred on a screen, in pixels before any rounding.
// Worked in twips (15 to a pixel) in single precision, halving the difference
// with no clamping, so a screen smaller than the window gives negative
// coordinates.
QPointF CentredPosition(QSizeF windowPx, QSizeF screenPx);

// Moves a frameless window to the centre of the whole primary screen (taskbar
// included, not the work area), rounding halves away from zero as
// QPointF::toPoint() does. Both windows call it from their Form_Load, before they are shown.
void CentreOnScreen(QWidget& window);

}  // namespace ui
