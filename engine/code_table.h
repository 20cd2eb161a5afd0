#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace morse {

// The program's Morse alphabet: 47 ordered rows of (text, code). Column 1 holds
// the plain text (a space, a lower-case letter, "ch", a digit or a punctuation
// mark), column 2 its code of "." and "-" (empty for the space). Created empty;
// the main window fills it once when it loads.
class CodeTable {
 public:
  static constexpr int kColumns = 2;
  static constexpr int kRows = 47;

  // Writes the 94 literals: column 1 of rows 1 to 47, then column 2 of rows 1 to 47.
  void Fill();

  // The stored text at (column, row), both counted from 1.
  const std::u16string& At(int column, int row) const;

  // The column-1 text of the first row whose code equals `code` exactly, or
  // nothing when no row holds it. The empty code gives a single space.
  std::optional<std::u16string_view> TextForCode(std::u16string_view code) const;
};

}  // namespace morse
