#pragma once

#include "tools/artwork/coverage.h"
#include "tools/artwork/image.h"

namespace artwork {

// The About window's picture, 258 x 154: the glowing "Dorvexa" wordmark with its
// lozenge "o" around the tag "1.5", FREEWARE, and the web and e-mail addresses.
RgbImage RenderAboutPicture();

// How much of each pixel of the About picture the segmented lettering covers:
// the tag, FREEWARE and the two addresses.
CoverageMap AboutSegmentedText();

}  // namespace artwork
