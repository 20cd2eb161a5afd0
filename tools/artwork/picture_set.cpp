/*
 * Draws the skin's pictures, encodes each in its file format in memory, and writes the finished
 * bytes to disk as a separate step. An error in drawing or encoding thus throws before a file is
 * touched, while a failed write leaves the files written before it in place. The contact sheet
 * looks pictures up by the names given here, so a renamed picture must be renamed there as well.
 */
#include "tools/artwork/picture_set.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tools/artwork/about_picture.h"
#include "tools/artwork/gif_writer.h"
#include "tools/artwork/ico_writer.h"
#include "tools/artwork/icon_art.h"
#include "tools/artwork/jpeg_writer.h"
#include "tools/artwork/title_strip.h"
#include "tools/artwork/window_buttons.h"

namespace artwork {
namespace {

// The 16 title greens first; the unused entries repeat the background, so
// the palette holds no colour the strip does not use.
GifPalette TitlePalette() {
  GifPalette palette;
  palette.fill(TitleGreen(0));
  for (int level = 0; level < kTitleLevels; ++level) {
    palette[level] = TitleGreen(level);
  }
  return palette;
}

// A new mask is false throughout, so no pixel lets the window show through.
Bytes OpaqueIcon24(const RgbImage& image) {
  return EncodeIcon24(image, IconMask(image.width, image.height));
}

PictureFile PaletteIconFile(const PaletteIconArt& art) {
  const PaletteIcon icon = DrawPaletteIcon(art);
  return {std::string(art.fileName), EncodeIcon4(icon.colours, icon.mask)};
}

}  // namespace

std::vector<PictureFile> RenderPictureSet() {
  const IndexedImage title = RenderTitleStrip();
  // The palette repeats the background from entry 16 on, so a level out of range would silently
  // turn into background in the GIF; here it stops the run instead.
  for (std::uint8_t level : title.pixels) {
    if (level >= kTitleLevels) {
      throw std::logic_error("title strip level out of range");
    }
  }
  return {
      {"imgTitulek.gif", EncodeGif(title, TitlePalette())},
      {"imgEndOff.ico", OpaqueIcon24(DrawCloseButton(kRestStroke))},
      {"imgEndOn.ico", OpaqueIcon24(DrawCloseButton(kHoverStroke))},
      {"imgMinOff.ico", OpaqueIcon24(DrawMinimizeButton(kRestStroke))},
      {"imgMinOn.ico", OpaqueIcon24(DrawMinimizeButton(kHoverStroke))},
      PaletteIconFile(EnterIconArt()),
      PaletteIconFile(DeleteIconArt()),
      PaletteIconFile(ExitIconArt()),
      PaletteIconFile(AboutIconArt()),
      {"AppIcon.ico", OpaqueIcon24(DrawAppIcon())},
      {"imgInfo.jpg", EncodeJpeg(RenderAboutPicture())},
  };
}

void WritePictureSet(const std::vector<PictureFile>& pictures, const std::string& folder) {
  std::filesystem::create_directories(folder);
  for (const PictureFile& picture : pictures) {
    const std::filesystem::path path = std::filesystem::path(folder) / picture.name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(picture.bytes.data()),
              static_cast<std::streamsize>(picture.bytes.size()));
    // A failed open leaves the stream in a failed state and the write then does nothing, so this
    // one test covers both.
    if (!out) {
      throw std::runtime_error("cannot write " + path.string());
    }
  }
}

}  // namespace artwork
