/*
 * Compresses an RGB image to a JPEG in memory with libjpeg, feeding it one row at a time through a
 * reused buffer. The library's own error handler would end the process, so one that throws is put
 * in its place before the compressor is created.
 */
#include "tools/artwork/jpeg_writer.h"

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace artwork {
namespace {

[[noreturn]] void ThrowOnError(j_common_ptr info) {
  char message[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, message);
  throw std::runtime_error(std::string("JPEG: ") + message);
}

}  // namespace

Bytes EncodeJpeg(const RgbImage& image) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  errors.error_exit = ThrowOnError;
  jpeg_create_compress(&info);

  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  Bytes out;
  try {
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. They also fill in the
    // sampling, quality and coding settings, so the choices below must come after them or be
    // overwritten.
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, JCS_YCbCr);
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = 2;
    for (int c = 1; c < 3; ++c) {
      info.comp_info[c].h_samp_factor = 1;
      info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_set_quality(&info, kJpegQuality, TRUE);
    info.optimize_coding = FALSE;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&info, TRUE);

    std::vector<unsigned char> row(static_cast<std::size_t>(image.width) * 3);
    // The library advances next_scanline as it accepts rows, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
      const int y = static_cast<int>(info.next_scanline);
      for (int x = 0; x < image.width; ++x) {
        const Rgb& p = image.At(x, y);
        row[static_cast<std::size_t>(x) * 3] = p.r;
        row[static_cast<std::size_t>(x) * 3 + 1] = p.g;
        row[static_cast<std::size_t>(x) * 3 + 2] = p.b;
      }
      JSAMPROW rows[1] = {row.data()};
      jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // The buffer and its size describe the whole file only once compression has finished, and the
    // bytes must be copied before the buffer is freed.
    out.assign(buffer, buffer + size);
  } catch (...) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    throw;
  }
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

}  // namespace artwork
