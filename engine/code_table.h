#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/alphabet.h"

namespace engine {

// The program's Morse alphabet as the main window holds it: 47 ordered rows
// of (text, code). Column 1 holds the plain text (a space, a lower-case
// letter, "ch", a digit or a punctuation mark), column 2 its code of "." and
// "-" (empty for the space). Created empty; the main window fills it once
// when it loads, from kAlphabet.
class CodeTable {
 public:
  static constexpr int kColumns = 2;
  static constexpr int kRows = static_cast<int>(kAlphabet.size());

  // Writes the 94 literals: column 1 of rows 1 to 47, then column 2 of rows 1 to 47.
  void Fill();

  // The stored text at (column, row), both counted from 1. Throws
  // std::out_of_range outside columns 1 to 2 and rows 1 to 47.
  const std::u16string& At(int column, int row) const;

  // The column-1 text of the first row whose code equals `code` exactly, or
  // nothing when no row holds it. The empty code gives a single space.
  std::optional<std::u16string_view> TextForCode(std::u16string_view code) const;

  // TextForCode of the code at `slot` (see SlotOf); nothing for kCodeSlots.
  std::optional<std::u16string_view> TextForSlot(std::size_t slot) const;

 private:
  std::array<std::array<std::u16string, kRows>, kColumns> cells_;
};

// A table filled once on first use, for translations outside a window: the
// tests, the fuzz target and the benchmarks. Safe to call from any thread.
const CodeTable& FilledCodeTable();

}  // namespace engine
