/*
 * Encodes one palette image as a GIF in memory: giflib passes its output piece by piece to a
 * callback that appends it to the result. The calls follow the order of the blocks in the file,
 * and a step that fails closes the encoder before throwing.
 */
#include "tools/artwork/gif_writer.h"

#include <gif_lib.h>

#include <stdexcept>
#include <string>

namespace artwork {
namespace {

int AppendToBytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  // giflib takes any other count as a failed write.
  return length;
}

void Check(int result, GifFileType* gif, const char* step) {
  if (result == GIF_OK) {
    return;
  }
  // Closing frees the structure, so the error code has to be read first.
  const int error = gif->Error;
  int ignored = 0;
  EGifCloseFile(gif, &ignored);
  throw std::runtime_error(std::string("GIF ") + step + ": " + GifErrorString(error));
}

}  // namespace

Bytes EncodeGif(const IndexedImage& image, const GifPalette& palette) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendToBytes, &error);
  if (gif == nullptr) {
    throw std::runtime_error(std::string("GIF open: ") + GifErrorString(error));
  }
  // This must precede the screen description, which writes the version at the head of the file.
  EGifSetGifVersion(gif, true);

  GifColorType colours[256];
  for (std::size_t i = 0; i < palette.size(); ++i) {
    colours[i] = {palette[i].r, palette[i].g, palette[i].b};
  }
  ColorMapObject* map = GifMakeMapObject(256, colours);
  const int described = EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map);
  // giflib has made its own copy of the map, so this one is freed before the check, which may
  // throw.
  GifFreeMapObject(map);
  Check(described, gif, "screen");

  // Packed fields 0: no disposal, no user input, no transparent colour.
  GifByteType control[4] = {0, 0, 0, 0};
  Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof control, control), gif, "control");
  Check(EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr), gif, "image");
  for (int y = 0; y < image.height; ++y) {
    auto* row = const_cast<GifPixelType*>(&image.pixels[static_cast<std::size_t>(y) * image.width]);
    Check(EGifPutLine(gif, row, image.width), gif, "line");
  }
  if (EGifCloseFile(gif, &error) != GIF_OK) {
    throw std::runtime_error(std::string("GIF close: ") + GifErrorString(error));
  }
  return out;
}

}  // namespace artwork
