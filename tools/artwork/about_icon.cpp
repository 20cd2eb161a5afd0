#include "tools/artwork/icon_art.h"

namespace artwork {

// The About button: an open book held by a gloved hand.
// Grid characters (kPaletteLegend): K black, G grey, s silver, R red, W white, . transparent.
const PaletteIconArt& AboutIconArt() {
  static const PaletteIconArt art{"imgOProg.ico", R"(
................................
....K...........................
...KsKK.........................
...KsssKKK......................
..KsWWWsssKK....................
..KsWWWWWWssKK..KKKKKKKKKKKKK...
..KsWWWWWWWWssKKWWWWWWWWWWWWWK..
.KsWWWWWWWWWWWsKWWWWWWWWWWWWWK..
.KsGWGWGWGWGWGWKWGWGWGWGWGWGWK..
.KsWWWWWWWWWWWWKWWWWWWWWWWWWWK..
.KWGWGWGWGWGWWWKWGWGWGWGWWWWWK..
RRWWWWWWWWWWWWWKWWWWWWWWWWWWWRR.
RRWGWGWGWGWGWGWKWGWGWGWGWGWGWRR.
.KWWWWWWWWWWWWWKWWWWWWWWWWWWWK..
.KWGWGWGWGWWWWWKWGWGWGWGWGWGWK..
.KWWWWWWWWWWWWWKWWWWWWWWWWWWWK..
.KWGWGWGWGWGWGWKWGWGWKKWGWKKKK..
.KWWWWWWWWWWWWWKWWWWKWWKWKWWWsK.
.KWGWGWGWGWGWWWKWGWGWKWWWKWWWWsK
.KWWWWWWWWWWWWWKWWWWWWKWWWWWWWsK
.KWGWGWGWWWWWWWKWGWGWGWKWWWWWWsK
.KWWWWWWWWWWWWWKWWWWWWWWKWWKWWsK
.KsssssssssssssKsssssssssKWWKWsK
.KGGGGGGGGGGGGGKGGGGGGGGGKWWKWsK
..KKKKKKKKKKKKKKKKKKKKKKKKWWWWsK
..................KWWWWWWWWWWWsK
..................KKKKKKKWWWWWsK
..................KWWWWWWWWWWWsK
...................KKKKKKKKKKKKK
........................KRRRRRRK
........................KRRRRRRK
........................KKKKKKKK)"};
  return art;
}

}  // namespace artwork
