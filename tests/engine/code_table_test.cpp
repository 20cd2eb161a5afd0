/*
 * Checks the engine's table of signs and Morse codes, both by cell and by looking up a code. Cells
 * are addressed by column and row counted from 1, with text in column 1 and code in column 2. A
 * table holds nothing until Fill is called, so most tests start from the Filled helper, and one
 * looks at a table left unfilled.
 */
#include "engine/code_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using engine::CodeTable;

// One row of the table; row n of the table is kExpected[n - 1].
struct ExpectedRow {
  std::u16string_view text;
  std::u16string_view code;
};

// The 47 rows, text and code, typed here again on purpose: an independent
// copy that engine/alphabet.h is held against, so a slip there shows as a
// difference instead of being read back into what the test expects.
constexpr ExpectedRow kExpected[CodeTable::kRows] = {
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
};

CodeTable Filled() {
  CodeTable table;
  table.Fill();
  return table;
}

TEST(CodeTable, FillWritesEveryRowAndItsLookupGivesTheRowBack) {
  const CodeTable table = Filled();
  for (int row = 1; row <= CodeTable::kRows; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(table.At(1, row), kExpected[row - 1].text);
    EXPECT_EQ(table.At(2, row), kExpected[row - 1].code);
    // The lookup can return each row's own text only because no two rows with different texts
    // share a code.
    EXPECT_EQ(table.TextForCode(kExpected[row - 1].code), kExpected[row - 1].text);
  }
}

TEST(CodeTable, IsEmptyUntilFilled) {
  const CodeTable table;
  for (int column = 1; column <= CodeTable::kColumns; ++column) {
    for (int row = 1; row <= CodeTable::kRows; ++row) {
      EXPECT_TRUE(table.At(column, row).empty()) << column << "," << row;
    }
  }
  // As a walk over the rows would: the empty code meets row 1's empty text.
  EXPECT_EQ(table.TextForCode(u""), u"");
  // An optional without a value means that no row matched, which differs from the empty text found
  // just above.
  EXPECT_EQ(table.TextForCode(u".-"), std::nullopt);
}

TEST(CodeTable, AtRefusesCellsOutsideTheTable) {
  const CodeTable table = Filled();
  // Columns 0 and 3 and rows 0 and 48 lie one step past each edge. The negative values check that
  // an index below the range is refused too, not wrapped round into the table.
  const std::pair<int, int> outside[] = {{0, 1}, {3, 1}, {-1, 1}, {1, 0}, {2, 48}, {1, -47}};
  for (const auto& [column, row] : outside) {
    EXPECT_THROW((void)table.At(column, row), std::out_of_range) << column << "," << row;
  }
}

TEST(CodeTable, TextForCodeComparesExactly) {
  const CodeTable table = Filled();
  // Row 1 pairs the space with an empty code, so an empty lookup finds a space. Seven dots must
  // not match the six of the full stop, and a blank or slash beside ".-" must not be trimmed away.
  // Two codes of international Morse, ".-.-.-" for the full stop and "-.-.--" for the exclamation
  // mark, find nothing because this table has others for those signs. The last case gives its
  // length so that the NUL counts as part of the code.
  const struct {
    std::u16string_view code;
    std::optional<std::u16string_view> text;
  } cases[] = {
      {u"", u" "},
      {u"----", u"ch"},
      {u"......", u"."},
      {u".-.-.-", std::nullopt},
      {u"--..-", u"!"},
      {u"-.-.--", std::nullopt},
      {u".......", std::nullopt},
      {u"-------", std::nullopt},
      {u"......-", std::nullopt},
      {u"---------------------------------", std::nullopt},
      {u" ", std::nullopt},
      {u".- ", std::nullopt},
      {u" .-", std::nullopt},
      {u".-/", std::nullopt},
      {u"/", std::nullopt},
      {u"a", std::nullopt},
      {u"._", std::nullopt},
      {u"\u2212", std::nullopt},  // minus sign, not a dash
      {u"\u00B7", std::nullopt},  // middle dot, not a dot
      {std::u16string_view(u"-\0", 2), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(table.TextForCode(c.code), c.text)
        << ::testing::PrintToString(std::u16string(c.code));
  }
}

}  // namespace
