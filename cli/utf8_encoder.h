#pragma once

#include <string>

namespace cli {

// Appends a Unicode scalar value (not a surrogate, at most U+10FFFF) to `out`
// as UTF-8, in one to four bytes.
void AppendUtf8(char32_t c, std::string& out);

}  // namespace cli
