#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace sound_test {

// What a listener makes of keyed Morse: the text it reads, and how far the
// worst tone or gap was from its nominal length.
struct Hearing {
  std::u16string morse;
  double worstTimingErrorMs = 0;
  double toneHz = 0;
};

// Cuts samples into tone and silence by their envelope, as an ear does, and
// names each run by its length: a tone under 2 units is ".", a longer one
// "-"; a silence under 2 units separates signs, under 5 spacing units closes
// a code ("/"), longer ones end a word ("//"). The last code is closed by "/".
// Silence before the first tone and after the last is ignored. The timing
// error allows for the 5 ms raised-cosine ramps, which shorten a tone at half
// height by one ramp and lengthen the silence after it by as much.
Hearing Listen(std::span<const std::int16_t> samples, int sampleRate, double signUnitSamples,
               double spacingUnitSamples);

}  // namespace sound_test
