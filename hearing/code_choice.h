#pragma once

#include <span>
#include <string>

namespace hearing {

struct CodeChoice {
  std::string code;
  // The chosen code's share of the likelihood of all codes as long.
  float confidence = 0;
};

// The code a character's tones most likely keyed: of the alphabet's codes
// with as many signs, the one whose dots and dashes (1 and 3 dots long, in
// the log domain, with hand-sent spread) best fit `marks` (seconds), weighed
// by how often its letter comes in Czech. With no such code, the plain
// reading: a tone over two dots is a dash.
CodeChoice ChooseCode(std::span<const double> marks, double dot);

}  // namespace hearing
