#pragma once

#include <string>
#include <vector>

#include "tools/artwork/encoded_file.h"

namespace artwork {

struct PictureFile {
  std::string name;  // the file name in resources/
  Bytes bytes;
};

// All eleven pictures of the skin, encoded, in a fixed order.
std::vector<PictureFile> RenderPictureSet();

// Writes the pictures into a folder, replacing files of the same names.
void WritePictureSet(const std::vector<PictureFile>& pictures, const std::string& folder);

}  // namespace artwork
