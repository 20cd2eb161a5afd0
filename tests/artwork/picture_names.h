#pragma once

#include <array>
#include <string>
#include <string_view>

namespace artwork_test {

// The eleven files of resources/, as the windows name them.
inline constexpr std::array<std::string_view, 11> kPictureNames = {
    "imgTitulek.gif", "imgEndOff.ico", "imgEndOn.ico",  "imgMinOff.ico",
    "imgMinOn.ico",   "imgEnter.ico",  "imgDelete.ico", "imgExit.ico",
    "imgOProg.ico",   "AppIcon.ico",   "imgInfo.jpg",
};

inline std::string ResourcePath(std::string_view name) {
  return std::string(DORVEXA_RESOURCES_DIR) + "/" + std::string(name);
}

}  // namespace artwork_test
