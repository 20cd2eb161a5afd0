/*
 * Builds a single-image icon file byte by byte: directory and bitmap header, then the colour
 * bitmap, then the one-bit mask. The header states sizes worked out in advance, so the palette and
 * rows appended after it must come to exactly that many bytes. Both encoders therefore require a
 * mask of the picture's own size and share one rule for row padding. Bitmap rows are stored from
 * the bottom up, while the images in memory run from the top down.
 */
#include "tools/artwork/ico_writer.h"

#include <stdexcept>

namespace artwork {
namespace {

// Low byte first, as the format demands, whatever the byte order of the machine.
void Put16(Bytes& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void Put32(Bytes& out, unsigned value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// Bitmap rows are padded to whole 32-bit words.
unsigned RowBytes(int width, int bits) {
  // At 1 bit per pixel, 32 pixels take 4 bytes and 33 take 8; at 24 bits, 32 pixels take 96.
  return static_cast<unsigned>((width * bits + 31) / 32 * 4);
}

void PutMask(Bytes& out, const IconMask& mask) {
  const unsigned stride = RowBytes(mask.width, 1);
  for (int y = mask.height - 1; y >= 0; --y) {
    Bytes row(stride, 0);
    for (int x = 0; x < mask.width; ++x) {
      if (mask.At(x, y)) {
        // The leftmost pixel of each eight is the highest bit: x = 10 sets 0x20 in byte 1.
        row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
}

// The directory with its single entry and the bitmap header; the colour
// bitmap (and its palette) and the mask follow.
Bytes Header(int width, int height, int bits) {
  if (width <= 0 || width > 256 || height <= 0 || height > 256) {
    throw std::invalid_argument("icon size out of range");
  }
  const unsigned palette = bits == 4 ? 16 * 4 : 0;
  // For 32 x 32 at 4 bits the colours take 16 * 32 = 512 bytes and the mask 4 * 32 = 128; with the
  // 64-byte palette and the 40-byte header the image comes to 744.
  const unsigned pixels = RowBytes(width, bits) * static_cast<unsigned>(height) +
                          RowBytes(width, 1) * static_cast<unsigned>(height);
  const unsigned image = 40 + palette + pixels;
  Bytes out;
  Put16(out, 0);  // reserved
  Put16(out, 1);  // type: icon
  Put16(out, 1);  // one image
  // The directory keeps each side in a single byte, where 0 stands for 256.
  out.push_back(static_cast<std::uint8_t>(width == 256 ? 0 : width));
  out.push_back(static_cast<std::uint8_t>(height == 256 ? 0 : height));
  out.push_back(bits == 4 ? 16 : 0);  // colours in the palette
  out.push_back(0);
  Put16(out, 1);  // planes
  Put16(out, static_cast<unsigned>(bits));
  Put32(out, image);
  Put32(out, 6 + 16);  // offset of the image

  Put32(out, 40);
  Put32(out, static_cast<unsigned>(width));
  Put32(out, static_cast<unsigned>(height * 2));  // colour bitmap and mask together
  Put16(out, 1);
  Put16(out, static_cast<unsigned>(bits));
  Put32(out, 0);  // uncompressed
  Put32(out, pixels);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  return out;
}

}  // namespace

Bytes EncodeIcon4(const IndexedImage& colours, const IconMask& mask) {
  if (mask.width != colours.width || mask.height != colours.height) {
    throw std::invalid_argument("icon mask and colours differ in size");
  }
  Bytes out = Header(colours.width, colours.height, 4);
  for (const Rgb& c : kStandardPalette) {
    // Bitmap palettes store blue first and pad each entry to four bytes.
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  const unsigned stride = RowBytes(colours.width, 4);
  for (int y = colours.height - 1; y >= 0; --y) {
    Bytes row(stride, 0);
    for (int x = 0; x < colours.width; ++x) {
      const std::uint8_t index = colours.At(x, y);
      // A larger index would spill into the neighbouring pixel's half of the byte.
      if (index > 15) {
        throw std::invalid_argument("4-bit icon index above 15");
      }
      // The left pixel of a pair takes the high half: indices 9 and 12 make 0x9C. With an odd
      // width the last low half stays 0.
      row[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  PutMask(out, mask);
  return out;
}

Bytes EncodeIcon24(const RgbImage& colours, const IconMask& mask) {
  if (mask.width != colours.width || mask.height != colours.height) {
    throw std::invalid_argument("icon mask and colours differ in size");
  }
  Bytes out = Header(colours.width, colours.height, 24);
  const unsigned stride = RowBytes(colours.width, 24);
  for (int y = colours.height - 1; y >= 0; --y) {
    Bytes row(stride, 0);
    for (int x = 0; x < colours.width; ++x) {
      const Rgb& c = colours.At(x, y);
      // Blue comes first here too; the bytes past the last pixel keep the zero they were created
      // with, as padding.
      row[static_cast<std::size_t>(x) * 3] = c.b;
      row[static_cast<std::size_t>(x) * 3 + 1] = c.g;
      row[static_cast<std::size_t>(x) * 3 + 2] = c.r;
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  PutMask(out, mask);
  return out;
}

}  // namespace artwork
