#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

  CodeTable();

  // Writes the 94 literals: column 1 of rows 1 to 47, then column 2 of rows 1 to 47.
  void Fill();

  // The stored text at (column, row), both counted from 1. Throws
  // std::out_of_range outside columns 1 to 2 and rows 1 to 47.
  const std::u16string& At(int column, int row) const;

  // The column-1 text of the first row whose code equals `code` exactly, or
  // nothing when no row holds it. The empty code gives a single space.
  std::optional<std::u16string_view> TextForCode(std::u16string_view code) const;

 private:
  // Every stored code is at most this many signs long; TextForCode finds the
  // first row holding a code through an index over all such codes instead of
  // walking the rows, since the decoder asks for every code it can meet each
  // time it starts.
  static constexpr std::size_t kMaxIndexedCode = 6;
  static constexpr std::size_t kCodeSlots = (std::size_t{1} << (kMaxIndexedCode + 1)) - 1;

  // The slot of a code of "." and "-" up to kMaxIndexedCode signs long, or
  // kCodeSlots for any other text: "" is 0, "." 1, "-" 2, ".." 3, ".-" 4 ...
  static std::size_t CodeSlot(std::u16string_view code);
  void IndexCodes();

  std::array<std::array<std::u16string, kRows>, kColumns> cells_;
  // Per slot, the first row (from 1) whose code fills it; 0 where none does.
  std::array<std::uint8_t, kCodeSlots> firstRowOfSlot_{};
};

}  // namespace morse
