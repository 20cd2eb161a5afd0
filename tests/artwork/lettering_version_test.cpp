#include <gtest/gtest.h>

#include <string>

#include "dorvexa_version.h"
#include "tools/artwork/about_picture.h"
#include "tools/artwork/title_strip.h"

namespace {

// The pictures' lettering is the generator's data, drawn once and shipped, so
// nothing derives it from the project's version: a new version must fail here
// until the lettering, and with it the shipped pictures, are remade.
TEST(Lettering, ShowsTheProjectsVersion) {
  EXPECT_EQ(artwork::kTitleStripCaption, std::string("DORVEXA ") + DORVEXA_SHOWN_VERSION);
  EXPECT_EQ(artwork::kAboutTag, DORVEXA_SHOWN_VERSION);
}

}  // namespace
