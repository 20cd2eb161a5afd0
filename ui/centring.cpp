/*
 * Works out a centred position from two sizes alone, then applies it to a widget on the primary
 * screen.
 */
#include "ui/centring.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ui {

namespace {

constexpr float kTwipsPerPixel = 15.0f;

float CentredEdgeTwips(qreal windowPx, qreal screenPx) {
  const float window = static_cast<float>(windowPx) * kTwipsPerPixel;
  const float screen = static_cast<float>(screenPx) * kTwipsPerPixel;
  // A 274 px window on a 1920 px screen gives (28800 - 4110) / 2 = 12345 twips, or 823 px.
  return (screen - window) / 2.0f;
}

}  // namespace

QPointF CentredPosition(QSizeF windowPx, QSizeF screenPx) {
  return {CentredEdgeTwips(windowPx.width(), screenPx.width()) / kTwipsPerPixel,
          CentredEdgeTwips(windowPx.height(), screenPx.height()) / kTwipsPerPixel};
}

void CentreOnScreen(QWidget& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    return;
  }
  const QRect area = screen->geometry();
  // The windows are frameless, so their outer size is the widget's own size.
  const QPointF leftTop = CentredPosition(window.size(), area.size());
  // The offset is relative to the screen, whose corner need not be (0, 0) on a multi-screen
  // desktop.
  window.move(area.topLeft() + leftTop.toPoint());
}

}  // namespace ui
