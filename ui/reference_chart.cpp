/*
 * Holds the reference chart as constant data: a row gives a label's name, its block, its top in
 * pixels and its finished caption. The block settles the left edge and width, through ColumnOf.
 * The order of the rows is the stacking order, which the window's layout keeps as it stands, while
 * the tops decide how far down a label appears. So the letters can begin with s, top 336, although
 * a, top 32, comes last.
 */
#include "ui/reference_chart.h"

namespace ui {

namespace {
// Letters run from top 32 to 448 in steps of 16, (448 - 32) / 16 + 1 = 27 rows; with 10 digits and
// 9 punctuation marks that makes 46. A row removed without lowering kChartEntryCount would still
// compile and leave an empty entry at the end.
constexpr auto L = ChartBlock::kLetters;
constexpr auto D = ChartBlock::kDigits;
constexpr auto P = ChartBlock::kPunctuation;
}  // namespace

// The captions are fixed text and are not read from the code table; the chart
// test keeps the two in step.
const std::array<ChartEntry, kChartEntryCount> kReferenceChart = {{
    {"lblPvykricnik", P, 336, u"!  --..-"},
    {"lblPtecka", P, 208, u".  ......"},
    {"lblPcarka", P, 224, u",  --..--"},
    {"lblPotaznik", P, 240, u"?  ..--.."},
    {"lblProvnitko", P, 256, u"=  -...-"},
    {"lblPpomlcka", P, 272, u"-  -....-"},
    {"lblPdvojtecka", P, 288, u":  ---..."},
    {"lblPstrednik", P, 304, u";  -.-.-."},
    {"lblPlomitko", P, 320, u"/  -..-."},
    {"lblP0", D, 176, u"0  -----"},
    {"lblP2", D, 48, u"2  ..---"},
    {"lblP3", D, 64, u"3  ...--"},
    {"lblP4", D, 80, u"4  ....-"},
    {"lblP5", D, 96, u"5  ....."},
    {"lblP6", D, 112, u"6  -...."},
    {"lblP7", D, 128, u"7  --..."},
    {"lblP8", D, 144, u"8  ---.."},
    {"lblP9", D, 160, u"9  ----."},
    {"lblP1", D, 32, u"1  .----"},
    {"lblPs", L, 336, u"s  ...   sobota"},
    {"lblPt", L, 352, u"t  -     tón"},
    {"lblPu", L, 368, u"u  ..-   učený"},
    {"lblPv", L, 384, u"v  ...-  vyvolený"},
    {"lblPw", L, 400, u"w  .--   Waltrův vůz"},
    {"lblPx", L, 416, u"x  -..-  Xénie má"},
    {"lblPy", L, 432, u"y  -.--  ý se ztrácí"},
    {"lblPz", L, 448, u"z  --..  zíváme jen"},
    {"lblPr", L, 320, u"r  .-.   rarášek"},
    {"lblPj", L, 192, u"j  .---  jasmín bílý"},
    {"lblPk", L, 208, u"k  -.-   krákorá"},
    {"lblPl", L, 224, u"l  .-..  lupíneček"},
    {"lblPm", L, 240, u"m  --    mává"},
    {"lblPn", L, 256, u"n  -.    národ"},
    {"lblPo", L, 272, u"o  ---   ó náš pán"},
    {"lblPp", L, 288, u"p  .--.  papírníci"},
    {"lblPq", L, 304, u"q  --.-  kvílí orkán"},
    {"lblPi", L, 176, u"i  ..    ibis"},
    {"lblPb", L, 48, u"b  -...  blýskavice"},
    {"lblPc", L, 64, u"c  -.-.  cílovníci"},
    {"lblPd", L, 80, u"d  -..   dálava"},
    {"lblPe", L, 96, u"e  .     erb"},
    {"lblPf", L, 112, u"f  ..-.  Filipíny"},
    {"lblPg", L, 128, u"g  --.   Grónská zem"},
    {"lblPh", L, 144, u"h  ....  hrachovina"},
    {"lblPch", L, 160, u"ch ----  chléb nám dává"},
    {"lblPa", L, 32, u"a  .-    akát"},
}};

}  // namespace ui
