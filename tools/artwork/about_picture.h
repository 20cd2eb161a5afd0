#pragma once

#include <string_view>

#include "tools/artwork/coverage.h"
#include "tools/artwork/image.h"

namespace artwork {

// The tag inside the wordmark's lozenge: the version, as the captions show it.
// A test holds it to the project's.
inline constexpr std::string_view kAboutTag = "1.5";

// The About window's picture, 258 x 154: the glowing "Dorvexa" wordmark with its
// lozenge "o" around kAboutTag, FREEWARE, and the web and e-mail addresses.
RgbImage RenderAboutPicture();

// How much of each pixel of the About picture the segmented lettering covers:
// the tag, FREEWARE and the two addresses.
CoverageMap AboutSegmentedText();

}  // namespace artwork
