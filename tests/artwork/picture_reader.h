#pragma once

// A small reader of the raw bytes of the shipped pictures, independent of the
// generator's writers, so that the tests check the files as stored.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/artwork/image.h"

namespace artwork_test {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const std::string& path);

struct IconFile {
  int images = 0;
  int width = 0, height = 0;  // from the bitmap header
  int directoryWidth = 0, directoryHeight = 0, directoryColours = 0, directoryBits = 0;
  int bits = 0;
  std::vector<artwork::Rgb> palette;  // 16 entries for a 4-bit bitmap
  std::vector<int> indices;           // palette index per pixel (4-bit only)
  artwork::RgbImage colours;          // the colour bitmap, rows top to bottom
  std::vector<bool> transparent;      // the AND mask, rows top to bottom
  bool Transparent(int x, int y) const { return transparent[y * width + x]; }
};

// Throws std::runtime_error where the bytes do not form one uncompressed
// BMP-in-ICO image with its mask.
IconFile ParseIcon(const Bytes& bytes);

struct GifFile {
  std::string signature;  // "GIF89a"
  int width = 0, height = 0;
  bool globalTable = false;
  int globalTableEntries = 0;
  std::vector<artwork::Rgb> palette;
  // The blocks after the palette, in order: "control", "image", other
  // extensions as "extension", and "trailer".
  std::vector<std::string> blocks;
  int controlFlags = -1;  // packed byte of the graphic control extension
  bool interlaced = false, localTable = false;
  int imageLeft = -1, imageTop = -1, imageWidth = 0, imageHeight = 0;
  bool bytesAfterTrailer = false;
};

GifFile ParseGif(const Bytes& bytes);

struct JpegComponent {
  int id, horizontal, vertical;
};

struct JpegFile {
  std::vector<int> markers;  // every marker's second byte, in order
  int frameMarker = 0;       // 0xC0 for baseline
  int precision = 0, width = 0, height = 0;
  std::vector<JpegComponent> components;
  bool jfif = false;
};

JpegFile ParseJpeg(const Bytes& bytes);

}  // namespace artwork_test
