#include "engine/code_table.h"

#include <cstdint>
#include <stdexcept>

namespace engine {

namespace {

// Per slot, the row (from 1) of kAlphabet whose code it is; 0 where none is.
constexpr auto kRowOfSlot = [] {
  std::array<std::uint8_t, kCodeSlots> rowOf{};
  for (std::size_t row = 0; row < kAlphabet.size(); ++row) {
    rowOf[SlotOf(kAlphabet[row].code)] = static_cast<std::uint8_t>(row + 1);
  }
  return rowOf;
}();

// Every row's code has a slot, and no two rows share one: the slot alone
// names the row that holds a code.
static_assert([] {
  std::size_t filled = 0;
  for (const std::uint8_t row : kRowOfSlot) {
    filled += row != 0 ? 1 : 0;
  }
  return filled == kAlphabet.size();
}());

}  // namespace

void CodeTable::Fill() {
  for (int row = 1; row <= kRows; ++row) {
    cells_[0][row - 1] = kAlphabet[row - 1].text;
  }
  for (int row = 1; row <= kRows; ++row) {
    cells_[1][row - 1] = kAlphabet[row - 1].code;
  }
}

const std::u16string& CodeTable::At(int column, int row) const {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) {
    throw std::out_of_range("CodeTable::At: no such cell");
  }
  return cells_[column - 1][row - 1];
}

std::optional<std::u16string_view> CodeTable::TextForCode(std::u16string_view code) const {
  return TextForSlot(SlotOf(code));
}

// Only the row the alphabet gives the slot can hold its code; the stored cell
// says whether it does. A filled table holds the alphabet's codes, an unfilled
// one 47 empty codes, of which row 1's is the first.
std::optional<std::u16string_view> CodeTable::TextForSlot(std::size_t slot) const {
  if (slot >= kCodeSlots) {
    return std::nullopt;
  }
  const std::size_t row = kRowOfSlot[slot];
  if (row == 0 || SlotOf(cells_[1][row - 1]) != slot) {
    return std::nullopt;
  }
  return cells_[0][row - 1];
}

const CodeTable& FilledCodeTable() {
  static const CodeTable table = [] {
    CodeTable filled;
    filled.Fill();
    return filled;
  }();
  return table;
}

}  // namespace engine
