#pragma once

#include <string>
#include <vector>

#include "tools/artwork/picture_set.h"

namespace artwork {

// A PNG for looking at the pictures as the program's readers decode them:
// each enlarged 8 times on black, the Off/On pairs side by side, and below
// them the main window's picture buttons at their own size and places.
void WriteContactSheet(const std::vector<PictureFile>& pictures, const std::string& path);

}  // namespace artwork
