#pragma once

#include <array>
#include <vector>

#include "tools/artwork/encoded_file.h"
#include "tools/artwork/image.h"

namespace artwork {

// The standard 16-colour palette of 4-bit icons, in its index order.
inline constexpr std::array<Rgb, 16> kStandardPalette = {{
    {0x00, 0x00, 0x00},
    {0x80, 0x00, 0x00},
    {0x00, 0x80, 0x00},
    {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80},
    {0x80, 0x00, 0x80},
    {0x00, 0x80, 0x80},
    {0x80, 0x80, 0x80},
    {0xC0, 0xC0, 0xC0},
    {0xFF, 0x00, 0x00},
    {0x00, 0xFF, 0x00},
    {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF},
    {0xFF, 0x00, 0xFF},
    {0x00, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};

// The one-bit AND mask of an icon: true where the window shows through.
struct IconMask {
  int width = 0, height = 0;
  std::vector<bool> transparent;

  IconMask(int w, int h) : width(w), height(h), transparent(static_cast<std::size_t>(w) * h) {}
  bool At(int x, int y) const { return transparent[static_cast<std::size_t>(y) * width + x]; }
  void Set(int x, int y, bool value) {
    transparent[static_cast<std::size_t>(y) * width + x] = value;
  }
};

// An icon file holding one image: a colour bitmap at 4 bits per pixel with
// the standard palette (indices 0..15), and the AND mask.
Bytes EncodeIcon4(const IndexedImage& colours, const IconMask& mask);
// The same with a 24-bit colour bitmap.
Bytes EncodeIcon24(const RgbImage& colours, const IconMask& mask);

}  // namespace artwork
