/*
 * Turns the raw bytes of icon, GIF and JPEG files into plain structs of header fields, block order
 * and, for icons, decoded pixels. Each parser walks the bytes once through a bounds-checked
 * cursor, so a file that is cut short throws instead of being read past its end. Structural faults
 * throw std::runtime_error, while values such as sizes, flags and component sampling are recorded
 * for the tests to judge. GIF and JPEG pixel data is stepped over, not decoded.
 */
#include "tests/artwork/picture_reader.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace artwork_test {
namespace {

// A read position over bytes it does not own, so the vector must outlive the cursor. The parsers
// also read and set `at` directly, to jump to an offset or to index around the current position.
struct Cursor {
  const Bytes& bytes;
  std::size_t at = 0;

  // Checks without moving, so it also guards the places that index `bytes` directly.
  void Need(std::size_t n) const {
    if (at + n > bytes.size()) {
      throw std::runtime_error("file ends early");
    }
  }
  int U8() {
    Need(1);
    return bytes[at++];
  }
  // The low byte is read in its own statement because the operands of | have no fixed order of
  // evaluation. The bytes 0x34 0x12 give 0x1234.
  int U16() {
    const int low = U8();
    return low | U8() << 8;
  }
  int U16BigEndian() {
    const int high = U8();
    return high << 8 | U8();
  }
  // The 64-bit result keeps values from 0x80000000 up positive, and lets the icon's offset and
  // size be added without overflow.
  std::int64_t U32() {
    const std::int64_t low = U16();
    return low | static_cast<std::int64_t>(U16()) << 16;
  }
  void Skip(std::size_t n) {
    Need(n);
    at += n;
  }
};

// Bytes in one bitmap row, rounded up to a multiple of four. A row of 10 pixels at 24 bits needs
// 240 bits: (240 + 31) / 32 = 8 words, so 32 bytes, two of them padding.
int RowBytes(int width, int bits) { return (width * bits + 31) / 32 * 4; }

}  // namespace

// Binary mode and the stream buffer iterator keep every byte, line breaks and whitespace included.
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot open " + path);
  }
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Reads the directory entry, the bitmap header, the palette if there is one, the colour rows and
// then the mask, in the order they are stored.
IconFile ParseIcon(const Bytes& bytes) {
  Cursor c{bytes};
  IconFile icon;
  if (c.U16() != 0 || c.U16() != 1) {
    throw std::runtime_error("not an icon");
  }
  icon.images = c.U16();
  icon.directoryWidth = c.U8();
  icon.directoryHeight = c.U8();
  icon.directoryColours = c.U8();
  c.U8();
  c.U16();
  icon.directoryBits = c.U16();
  const std::int64_t size = c.U32();
  const std::int64_t offset = c.U32();
  // The one entry read must describe data that runs to the end of the file, so a second image
  // stored after it is refused here.
  if (offset + size != static_cast<std::int64_t>(bytes.size())) {
    throw std::runtime_error("image size and offset do not match the file");
  }
  c.at = static_cast<std::size_t>(offset);

  if (c.U32() != 40) {
    throw std::runtime_error("not a BITMAPINFOHEADER");
  }
  icon.width = static_cast<int>(c.U32());
  // The stored height counts the colour rows and the mask rows together: 64 stands for a picture
  // 32 pixels high.
  const int doubleHeight = static_cast<int>(c.U32());
  icon.height = doubleHeight / 2;
  if (c.U16() != 1) {
    throw std::runtime_error("planes not 1");
  }
  icon.bits = c.U16();
  if (c.U32() != 0) {
    throw std::runtime_error("compressed bitmap");
  }
  // The fields read so far take 20 of the header's 40 bytes; the other 20 are not looked at.
  c.Skip(20);
  if (icon.bits != 4 && icon.bits != 24) {
    throw std::runtime_error("unexpected depth");
  }
  if (icon.bits == 4) {
    for (int i = 0; i < 16; ++i) {
      // Colours are stored blue first, with a fourth unused byte. Separate declarators are
      // evaluated left to right, which keeps the reads in file order.
      const int b = c.U8(), g = c.U8(), r = c.U8();
      c.U8();
      icon.palette.push_back({static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                              static_cast<std::uint8_t>(b)});
    }
  }

  const int w = icon.width, h = icon.height;
  icon.colours = artwork::RgbImage(w, h);
  icon.indices.assign(static_cast<std::size_t>(w) * h, 0);
  const int stride = RowBytes(w, icon.bits);
  for (int row = 0; row < h; ++row) {
    const int y = h - 1 - row;  // bottom-up
    // The cursor stays at the row's start while its pixels are indexed, then skips the whole
    // stride, padding included.
    const std::size_t start = c.at;
    for (int x = 0; x < w; ++x) {
      if (icon.bits == 4) {
        c.Need(static_cast<std::size_t>(x / 2) + 1);
        const int packed = bytes[start + x / 2];
        // The left pixel of each pair is in the high four bits: a byte 0x3A gives index 3, then
        // 10.
        const int index = x % 2 == 0 ? packed >> 4 : packed & 0x0F;
        icon.indices[y * w + x] = index;
        icon.colours.At(x, y) = icon.palette[index];
      } else {
        c.Need(static_cast<std::size_t>(x) * 3 + 3);
        const std::size_t p = start + static_cast<std::size_t>(x) * 3;
        icon.colours.At(x, y) = {bytes[p + 2], bytes[p + 1], bytes[p]};
      }
    }
    c.Skip(static_cast<std::size_t>(stride));
  }
  icon.transparent.assign(static_cast<std::size_t>(w) * h, false);
  const int maskStride = RowBytes(w, 1);
  for (int row = 0; row < h; ++row) {
    const int y = h - 1 - row;
    c.Need(static_cast<std::size_t>(maskStride));
    for (int x = 0; x < w; ++x) {
      // The leftmost pixel is the highest bit, so x = 10 is bit 5 of the row's second byte. A set
      // bit means transparent.
      icon.transparent[y * w + x] = (bytes[c.at + x / 8] >> (7 - x % 8) & 1) != 0;
    }
    c.Skip(static_cast<std::size_t>(maskStride));
  }
  if (c.at != bytes.size()) {
    throw std::runtime_error("bytes after the mask");
  }
  return icon;
}

// Reads the header and global palette, then lists blocks until the trailer. With more than one
// image or control block, the fields hold the last one's values while `blocks` keeps them all.
GifFile ParseGif(const Bytes& bytes) {
  Cursor c{bytes};
  GifFile gif;
  c.Need(6);
  gif.signature.assign(bytes.begin(), bytes.begin() + 6);
  c.Skip(6);
  gif.width = c.U16();
  gif.height = c.U16();
  const int packed = c.U8();
  c.Skip(2);  // background index, aspect ratio
  gif.globalTable = (packed & 0x80) != 0;
  if (gif.globalTable) {
    // The low three bits give the table size as a power of two: 7 gives 2 << 7 = 256 entries, 0
    // gives 2.
    gif.globalTableEntries = 2 << (packed & 0x07);
    for (int i = 0; i < gif.globalTableEntries; ++i) {
      const int r = c.U8(), g = c.U8(), b = c.U8();
      gif.palette.push_back({static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                             static_cast<std::uint8_t>(b)});
    }
  }
  // A chain of blocks, each led by its length byte; a zero length ends it.
  auto skipSubBlocks = [&c] {
    for (int n = c.U8(); n != 0; n = c.U8()) {
      c.Skip(static_cast<std::size_t>(n));
    }
  };
  for (;;) {
    const int introducer = c.U8();
    if (introducer == 0x3B) {
      gif.blocks.push_back("trailer");
      break;
    }
    if (introducer == 0x21) {
      const int label = c.U8();
      if (label == 0xF9) {
        gif.blocks.push_back("control");
        if (c.U8() != 4) {
          throw std::runtime_error("control extension not 4 bytes");
        }
        gif.controlFlags = c.U8();
        c.Skip(3);
        if (c.U8() != 0) {
          throw std::runtime_error("control extension not terminated");
        }
      } else {
        gif.blocks.push_back("extension");
        skipSubBlocks();
      }
    } else if (introducer == 0x2C) {
      gif.blocks.push_back("image");
      gif.imageLeft = c.U16();
      gif.imageTop = c.U16();
      gif.imageWidth = c.U16();
      gif.imageHeight = c.U16();
      const int flags = c.U8();
      gif.localTable = (flags & 0x80) != 0;
      gif.interlaced = (flags & 0x40) != 0;
      if (gif.localTable) {
        c.Skip(static_cast<std::size_t>(3 * (2 << (flags & 0x07))));
      }
      c.U8();  // LZW minimum code size
      skipSubBlocks();
    } else {
      throw std::runtime_error("unknown GIF block");
    }
  }
  gif.bytesAfterTrailer = c.at != bytes.size();
  return gif;
}

// Walks the marker segments up to the end-of-image marker. Every segment is left by its stated
// length, whatever was read inside it.
JpegFile ParseJpeg(const Bytes& bytes) {
  Cursor c{bytes};
  JpegFile jpeg;
  if (c.U8() != 0xFF || c.U8() != 0xD8) {
    throw std::runtime_error("no start of image");
  }
  jpeg.markers.push_back(0xD8);
  for (;;) {
    if (c.U8() != 0xFF) {
      throw std::runtime_error("marker expected");
    }
    const int marker = c.U8();
    jpeg.markers.push_back(marker);
    if (marker == 0xD9) {
      break;
    }
    const int length = c.U16BigEndian();
    const std::size_t segment = c.at;
    if (marker == 0xE0) {
      c.Need(5);
      // The explicit length of 5 keeps the terminating zero byte in the comparison, which a plain
      // literal would drop.
      jpeg.jfif = std::string(bytes.begin() + segment, bytes.begin() + segment + 5) ==
                  std::string("JFIF\0", 5);
    } else if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
               marker != 0xCC) {
      // The markers 0xC0 to 0xCF are frame headers except for 0xC4, 0xC8 and 0xCC, which the
      // condition leaves out.
      jpeg.frameMarker = marker;
      jpeg.precision = c.U8();
      jpeg.height = c.U16BigEndian();
      jpeg.width = c.U16BigEndian();
      const int count = c.U8();
      for (int i = 0; i < count; ++i) {
        const int id = c.U8(), sampling = c.U8();
        c.U8();
        // One byte holds both factors: 0x21 means 2 horizontal and 1 vertical.
        jpeg.components.push_back({id, sampling >> 4, sampling & 0x0F});
      }
    }
    // Back to just after the length field, so the skip is the same whether or not the segment was
    // parsed. The length counts its own two bytes, hence the 2 taken off.
    c.at = segment;
    c.Skip(static_cast<std::size_t>(length - 2));
    if (marker == 0xDA) {
      // Entropy-coded data runs to the next marker that is not a stuffed
      // 0xFF00 or a restart marker.
      while (true) {
        // Two bytes are looked at in each step, so scan data without a closing marker throws at
        // the end of the file.
        c.Need(2);
        if (bytes[c.at] == 0xFF && bytes[c.at + 1] != 0x00 &&
            !(bytes[c.at + 1] >= 0xD0 && bytes[c.at + 1] <= 0xD7)) {
          break;
        }
        ++c.at;
      }
    }
  }
  return jpeg;
}

}  // namespace artwork_test
