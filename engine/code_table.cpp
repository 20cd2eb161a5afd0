#include "engine/code_table.h"

#include <stdexcept>

namespace morse {

namespace {

struct Row {
  std::u16string_view text;
  std::u16string_view code;
};

constexpr std::array<Row, CodeTable::kRows> kRowsInOrder{{
    {u" ", u""},       {u"a", u".-"},    {u"b", u"-..."},   {u"c", u"-.-."},   {u"d", u"-.."},
    {u"e", u"."},      {u"f", u"..-."},  {u"g", u"--."},    {u"h", u"...."},   {u"ch", u"----"},
    {u"i", u".."},     {u"j", u".---"},  {u"k", u"-.-"},    {u"l", u".-.."},   {u"m", u"--"},
    {u"n", u"-."},     {u"o", u"---"},   {u"p", u".--."},   {u"q", u"--.-"},   {u"r", u".-."},
    {u"s", u"..."},    {u"t", u"-"},     {u"u", u"..-"},    {u"v", u"...-"},   {u"w", u".--"},
    {u"x", u"-..-"},   {u"y", u"-.--"},  {u"z", u"--.."},   {u"1", u".----"},  {u"2", u"..---"},
    {u"3", u"...--"},  {u"4", u"....-"}, {u"5", u"....."},  {u"6", u"-...."},  {u"7", u"--..."},
    {u"8", u"---.."},  {u"9", u"----."}, {u"0", u"-----"},  {u".", u"......"}, {u",", u"--..--"},
    {u"?", u"..--.."}, {u"=", u"-...-"}, {u"-", u"-....-"}, {u":", u"---..."}, {u";", u"-.-.-."},
    {u"/", u"-..-."},  {u"!", u"--..-"},
}};

}  // namespace

CodeTable::CodeTable() { IndexCodes(); }

void CodeTable::Fill() {
  for (int row = 1; row <= kRows; ++row) {
    cells_[0][row - 1] = kRowsInOrder[row - 1].text;
  }
  for (int row = 1; row <= kRows; ++row) {
    cells_[1][row - 1] = kRowsInOrder[row - 1].code;
  }
  IndexCodes();
}

const std::u16string& CodeTable::At(int column, int row) const {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) {
    throw std::out_of_range("CodeTable::At: no such cell");
  }
  return cells_[column - 1][row - 1];
}

std::optional<std::u16string_view> CodeTable::TextForCode(std::u16string_view code) const {
  const std::size_t slot = CodeSlot(code);
  if (slot == kCodeSlots || firstRowOfSlot_[slot] == 0) {
    return std::nullopt;
  }
  return cells_[0][firstRowOfSlot_[slot] - 1];
}

std::size_t CodeTable::CodeSlot(std::u16string_view code) {
  if (code.size() > kMaxIndexedCode) {
    return kCodeSlots;
  }
  std::size_t slot = 0;
  for (const char16_t sign : code) {
    if (sign == u'.') {
      slot = 2 * slot + 1;
    } else if (sign == u'-') {
      slot = 2 * slot + 2;
    } else {
      return kCodeSlots;
    }
  }
  return slot;
}

// Rows are indexed from the last to the first, so where codes repeat (as the
// 47 empty codes of an unfilled table do) the earliest row wins, exactly as a
// walk over rows 1 to 47 would answer. Every code the table holds fits a slot.
void CodeTable::IndexCodes() {
  firstRowOfSlot_.fill(0);
  for (int row = kRows; row >= 1; --row) {
    const std::size_t slot = CodeSlot(cells_[1][row - 1]);
    if (slot != kCodeSlots) {
      firstRowOfSlot_[slot] = static_cast<std::uint8_t>(row);
    }
  }
}

}  // namespace morse
