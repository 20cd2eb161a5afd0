#pragma once

#include "tools/artwork/encoded_file.h"
#include "tools/artwork/image.h"

namespace artwork {

// The fixed quality of every JPEG the generator writes, so that the output
// is the same on every run.
inline constexpr int kJpegQuality = 92;

// A baseline JFIF: 8-bit YCbCr, both colour planes at half resolution in
// both directions (4:2:0), standard Huffman tables.
Bytes EncodeJpeg(const RgbImage& image);

}  // namespace artwork
