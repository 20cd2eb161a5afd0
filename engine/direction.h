#pragma once

#include <string_view>

namespace engine {

// The two values of the translation direction, held as the direction label's caption.
inline constexpr std::u16string_view kNormalToMorse = u"normal -> morse";
inline constexpr std::u16string_view kMorseToNormal = u"morse -> normal";

}  // namespace engine
