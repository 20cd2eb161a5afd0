/*
 * Lays the encoded pictures out on one PNG by decoding them again through Qt, so the sheet shows
 * what a reader makes of the bytes rather than what was drawn. A first walk over the rows only
 * measures the sheet and a second one paints it, so both must advance by the same sizes and gaps.
 * Pictures are found by file name in the given set; a missing name, undecodable bytes or a failed
 * save throws.
 */
#include "tools/artwork/contact_sheet.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <stdexcept>

namespace artwork {
namespace {

constexpr int kZoom = 8;
constexpr int kGap = 16;

// A missing name means the lists in this file and the picture set disagree, hence logic_error;
// undecodable bytes are a runtime failure, which an absent Qt format plugin also causes.
QImage Decode(const std::vector<PictureFile>& pictures, const std::string& name) {
  for (const PictureFile& picture : pictures) {
    if (picture.name != name) {
      continue;
    }
    const QImage image =
        QImage::fromData(QByteArray(reinterpret_cast<const char*>(picture.bytes.data()),
                                    static_cast<qsizetype>(picture.bytes.size())));
    if (image.isNull()) {
      throw std::runtime_error("Qt cannot read " + name);
    }
    return image;
  }
  throw std::logic_error("no picture " + name);
}

// Where the main window shows each picture button, in pixels.
struct Placement {
  const char* name;
  int x, y;
};
constexpr Placement kWindowPictures[] = {
    {"imgTitulek.gif", 8, 8},   {"imgMinOff.ico", 496, 8},   {"imgEndOff.ico", 520, 8},
    {"imgEnter.ico", 176, 208}, {"imgDelete.ico", 176, 272}, {"imgOProg.ico", 464, 416},
    {"imgExit.ico", 504, 416},
};
constexpr int kWindowWidth = 545, kWindowHeight = 473;

}  // namespace

void WriteContactSheet(const std::vector<PictureFile>& pictures, const std::string& path) {
  const std::vector<std::vector<std::string>> rows = {
      {"imgTitulek.gif"},
      {"imgEndOff.ico", "imgEndOn.ico", "imgMinOff.ico", "imgMinOn.ico"},
      {"imgEnter.ico", "imgDelete.ico", "imgExit.ico", "imgOProg.ico", "AppIcon.ico"},
      {"imgInfo.jpg"},
  };
  // The window with its gaps sets the least width, 545 + 2 * 16 = 577. A row of five 32-pixel
  // icons needs 16 + 5 * (256 + 16) = 1376 and widens the sheet to that.
  int width = kWindowWidth + 2 * kGap, height = kGap;
  for (const auto& row : rows) {
    int rowWidth = kGap, rowHeight = 0;
    for (const std::string& name : row) {
      const QImage image = Decode(pictures, name);
      rowWidth += image.width() * kZoom + kGap;
      rowHeight = std::max(rowHeight, image.height() * kZoom);
    }
    width = std::max(width, rowWidth);
    height += rowHeight + kGap;
  }
  height += kWindowHeight + kGap;

  QImage sheet(width, height, QImage::Format_RGB32);
  sheet.fill(Qt::black);
  QPainter painter(&sheet);
  int y = kGap;
  for (const auto& row : rows) {
    int x = kGap, rowHeight = 0;
    for (const std::string& name : row) {
      const QImage image = Decode(pictures, name);
      const QSize size = image.size() * kZoom;
      // Without the smooth-transform hint Qt enlarges by repeating pixels, so each one stays a
      // crisp square.
      painter.drawImage(QRect(QPoint(x, y), size), image);
      x += size.width() + kGap;
      rowHeight = std::max(rowHeight, size.height());
    }
    y += rowHeight + kGap;
  }
  // The window at its own size, its edge marked so the margins can be judged.
  painter.setPen(QColor(40, 40, 40));
  // A one-pixel outline covers one pixel more than the size given, so it runs just outside the
  // window's area and hides none of it.
  painter.drawRect(kGap - 1, y - 1, kWindowWidth + 1, kWindowHeight + 1);
  for (const Placement& placement : kWindowPictures) {
    painter.drawImage(QPoint(kGap + placement.x, y + placement.y),
                      Decode(pictures, placement.name));
  }
  painter.end();
  if (!sheet.save(QString::fromStdString(path), "PNG")) {
    throw std::runtime_error("cannot write " + path);
  }
}

}  // namespace artwork
