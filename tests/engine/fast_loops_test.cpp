// The translators' fast loops, which run when nobody takes the notifications,
// against the plain loops that notify (themselves held to the reference
// translators elsewhere): the same output and the same characters read, for
// every loop this processor runs, wherever the loops' chunks and blocks end.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/code_table.h"
#include "engine/decoder.h"
#include "engine/encoder.h"
#include "engine/sign_chunks.h"
#include "tests/reference/reference_translators.h"

namespace {

using engine::detail::kChunk;

struct Result {
  std::u16string output;
  std::size_t read = 0;

  bool operator==(const Result&) const = default;
};

void PrintTo(const Result& result, std::ostream* out) {
  *out << ::testing::PrintToString(result.output) << " read " << result.read;
}

// The decoder's chunk loops: the portable one, and SSE2's and AVX2's where
// they run.
std::vector<std::pair<const char*, engine::detail::ChunkLoop>> ChunkLoops() {
  std::vector<std::pair<const char*, engine::detail::ChunkLoop>> loops = {
      {"portable", &engine::detail::DecodeChunksPortable}};
  if (const engine::detail::ChunkLoop sse2 = engine::detail::Sse2ChunkLoop()) {
    loops.emplace_back("sse2", sse2);
  }
  if (const engine::detail::ChunkLoop avx2 = engine::detail::Avx2ChunkLoop()) {
    loops.emplace_back("avx2", avx2);
  }
  return loops;
}

Result PlainDecode(std::u16string_view text) {
  Result result;
  result.read = engine::DecodeMorse(engine::FilledCodeTable(), text, result.output,
                                    [](std::u16string_view) {});
  return result;
}

Result PlainEncode(std::u16string_view text) {
  Result result;
  result.read = engine::EncodeText(text, result.output, [](std::u16string_view) {});
  return result;
}

void ExpectFastDecoderAgrees(std::u16string_view text) {
  SCOPED_TRACE(::testing::PrintToString(std::u16string(text.substr(0, 80))));
  const Result plain = PlainDecode(text);
  for (const auto& [name, loop] : ChunkLoops()) {
    SCOPED_TRACE(name);
    engine::MorseDecoder decoder(engine::FilledCodeTable());
    Result fast;
    const engine::PartRead read = decoder.DecodePart(text, fast.output, true, loop);
    fast.read = read.read;
    ASSERT_EQ(fast, plain);
    EXPECT_EQ(read.stopped, plain.read < text.size());
  }
  Result whole;
  whole.read = engine::DecodeMorse(engine::FilledCodeTable(), text, whole.output);
  EXPECT_EQ(whole, plain);
}

void ExpectFastEncoderAgrees(std::u16string_view text) {
  SCOPED_TRACE(::testing::PrintToString(std::u16string(text.substr(0, 80))));
  Result fast;
  fast.read = engine::EncodeText(text, fast.output);
  ASSERT_EQ(fast, PlainEncode(text));
  EXPECT_GE(fast.output.capacity(), 7 * text.size());
}

// The encoder that cuts its input into parts, appending to what the
// accumulator holds.
void ExpectEncoderInPartsAgrees(std::u16string_view text, std::size_t parts) {
  SCOPED_TRACE(::testing::PrintToString(std::u16string(text.substr(0, 80))));
  SCOPED_TRACE(parts);
  Result split{u"x", 0};
  split.read = engine::detail::EncodeTextInParts(text, split.output, parts);
  Result plain{u"x", 0};
  plain.read = engine::EncodeText(text, plain.output, [](std::u16string_view) {});
  ASSERT_EQ(split, plain);
  EXPECT_GE(split.output.capacity(), 1 + 7 * text.size());
}

// Characters that are no sign but that a loop narrowing to bytes could
// take for one: "-", "." and "/" plus 0x100, 0x200 or 0xFF00, a character
// that narrows to 0xFF, one at 0x8000 and above, and the character 0.
constexpr char16_t kNearSigns[] = {0x012D, 0x022E, 0xFF2F, 0x00FF, 0x802D, 0xFFFF, 0x0000, u' '};

TEST(FastLoops, DecoderAgreesAtEveryPlaceInAChunk) {
  // Before each case, `lead` slashes and dots put it at every place of a
  // chunk and across the edge to the next.
  const std::u16string_view cases[] = {
      u"----/", u"-.-./..../", u"......./", u"-...../", u"--..--/", u"\r\n----/", u"--\r\n--/",
      u"\r\n",  u".-\r",       u"\r.-/",    u"\n.-/",   u"//",      u"-",         u".......",
  };
  for (std::size_t lead = 0; lead <= 2 * kChunk + 1; ++lead) {
    std::u16string before;
    for (std::size_t i = 0; i < lead; ++i) {
      before += i % 3 == 0 ? u'.' : u'/';
    }
    for (const std::u16string_view text : cases) {
      ExpectFastDecoderAgrees(before + std::u16string(text) + u".-/" + before);
    }
    for (const char16_t other : kNearSigns) {
      ExpectFastDecoderAgrees(before + std::u16string(1, other) + u".-/" + before);
      ExpectFastDecoderAgrees(before + u".-" + std::u16string(1, other) + before);
    }
  }
}

// The open code carries from chunk to chunk and from block to block at any
// length: codes of 6 and 7 signs, and of thousands, across the edges.
TEST(FastLoops, DecoderCarriesOpenCodesAcrossChunksAndBlocks) {
  const std::size_t block = engine::detail::kDecodeBlock;
  for (const std::size_t lead : {kChunk - 6, kChunk - 3, kChunk - 1, block - 5, block - 1}) {
    const std::u16string before(lead, u'/');
    for (const std::u16string_view code : {u"......", u"-.-.-.", u".......", u"-..-."}) {
      ExpectFastDecoderAgrees(before + std::u16string(code) + u"/.-/");
    }
  }
  ExpectFastDecoderAgrees(std::u16string(70000, u'-') + u"/.-/" + std::u16string(40, u'.'));
  ExpectFastDecoderAgrees(std::u16string(3 * block, u'/') + u"-.-.\r\n");
}

// Random Morse texts, mostly signs, with line breaks, table misses, a stop
// now and then and lengths across several blocks.
TEST(FastLoops, DecoderAgreesOnRandomTexts) {
  std::mt19937 random(19);
  const std::u16string_view alphabet = u"..........----------///////\r";
  for (int round = 0; round < 300; ++round) {
    std::u16string text(std::uniform_int_distribution<std::size_t>(0, 9000)(random), u'.');
    for (char16_t& c : text) {
      c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
      if (c == u'\r' && round % 2 == 0) {
        c = u'/';
      }
    }
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      if (text[i] == u'\r' && random() % 8 != 0) {
        text[i + 1] = u'\n';
      }
    }
    ExpectFastDecoderAgrees(text);
  }
  // And the Morse of random table text, the program's own output.
  for (int round = 0; round < 50; ++round) {
    std::u16string text;
    for (int i = 0; i < 3000; ++i) {
      text += reference::kAccepted[random() % reference::kAccepted.size()];
      if (random() % 100 == 0) {
        text += u"\r\n";
      }
    }
    ExpectFastDecoderAgrees(PlainEncode(text).output);
  }
}

// A decoder's parts, each through either loop: the open code passes between
// the fast loop and the plain one.
TEST(FastLoops, DecoderPartsMayMixTheLoops) {
  std::u16string text;
  for (int i = 0; i < 30; ++i) {
    text += u"-.-./..../.-/----/..--../......./\r\n---";
  }
  const Result plain = PlainDecode(text);
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    SCOPED_TRACE(cut);
    for (const bool fastFirst : {true, false}) {
      engine::MorseDecoder decoder(engine::FilledCodeTable());
      std::u16string output;
      std::u16string part = text.substr(0, cut);
      const auto ignore = [](std::u16string_view) {};
      engine::PartRead read = fastFirst ? decoder.DecodePart(part, output, false)
                                        : decoder.DecodePart(part, output, false, ignore);
      part = part.substr(read.read) + text.substr(cut);
      read = fastFirst ? decoder.DecodePart(part, output, true, ignore)
                       : decoder.DecodePart(part, output, true);
      ASSERT_EQ(output, plain.output);
    }
  }
}

// The text handed to a piece decoder as `cuts` split it, each piece with the
// number of characters after it; what it made, and the piece (counted from
// 0) at which it said it needed no more, or the number of pieces.
struct PieceResult {
  Result result;
  std::size_t endedAt = 0;
};

PieceResult DecodeInPieces(std::u16string_view text, const std::vector<std::size_t>& cuts) {
  engine::MorsePieceDecoder decoder(engine::FilledCodeTable());
  PieceResult pieces;
  std::size_t from = 0;
  std::size_t index = 0;
  for (; index <= cuts.size(); ++index) {
    const std::size_t to = index < cuts.size() ? cuts[index] : text.size();
    if (!decoder.Decode(text.substr(from, to - from), text.size() - to, pieces.result.output)) {
      break;
    }
    from = to;
  }
  pieces.endedAt = index;
  // Once stopped, it reads nothing more.
  const std::u16string made = pieces.result.output;
  EXPECT_FALSE(index <= cuts.size() && decoder.Decode(u".-/", 0, pieces.result.output));
  EXPECT_TRUE(index > cuts.size() || pieces.result.output == made);
  pieces.result.read = decoder.Read();
  return pieces;
}

// The piece decoder against the plain decoder of the whole text, the text
// cut as `cuts` says: the same output and characters read, and it asks for
// no piece after the one in which it sees the stop (the character after a
// carriage return that stops it tells it so).
void ExpectPiecesAgree(std::u16string_view text, const std::vector<std::size_t>& cuts) {
  const Result plain = PlainDecode(text);
  const PieceResult pieces = DecodeInPieces(text, cuts);
  ASSERT_EQ(pieces.result, plain) << "cut at " << ::testing::PrintToString(cuts);
  std::size_t seen = plain.read;
  if (seen < text.size() && text[seen] == u'\r') {
    ++seen;
  }
  const std::size_t stopsAt =
      seen >= text.size() ? cuts.size() + 1
                          : static_cast<std::size_t>(
                                std::upper_bound(cuts.begin(), cuts.end(), seen) - cuts.begin());
  EXPECT_EQ(pieces.endedAt, stopsAt) << "cut at " << ::testing::PrintToString(cuts);
}

// Pieces of every size from one character to the whole text, and two pieces
// cut at every place.
void ExpectPiecesAgreeEverywhere(std::u16string_view text) {
  SCOPED_TRACE(::testing::PrintToString(std::u16string(text.substr(0, 80))));
  for (std::size_t size = 1; size <= text.size() + 1; ++size) {
    std::vector<std::size_t> cuts;
    for (std::size_t cut = size; cut < text.size(); cut += size) {
      cuts.push_back(cut);
    }
    ExpectPiecesAgree(text, cuts);
  }
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    ExpectPiecesAgree(text, {cut});
  }
}

TEST(FastLoops, PiecesDecodeAsTheWholeTextWhereverTheyEnd) {
  const std::u16string_view cases[] = {
      u"",
      u".-/",
      u"----/.-/",
      u"\r\n",
      u".-\r\n-/",
      u".-\r",
      u".-\r/",
      u"\r.-/",
      u"\n.-/",
      u".-/\r\r\n.-/",
      u"//",
      u"-",
      u"......./.-/",
      u"-..-./--..--/",
      u".-/\u2029.-/",
      u".-/x.-/",
      u".-/.-\u012D/",
      u"\r\n\r\n/\r",
      u"..\r\n--/\r\n",
  };
  for (const std::u16string_view text : cases) {
    ExpectPiecesAgreeEverywhere(text);
  }
  for (const char16_t other : kNearSigns) {
    ExpectPiecesAgreeEverywhere(u"-.-./" + std::u16string(1, other) + u".-/");
  }
  // Codes longer than any in the table, and one that ends past chunks and blocks.
  ExpectPiecesAgreeEverywhere(std::u16string(40, u'-') + u"/.-/" + std::u16string(9, u'.') + u"/");
  const std::u16string longCode = std::u16string(70000, u'-') + u"/.-/\r\n.";
  for (const std::size_t size : {1u, 31u, 4096u, 16384u}) {
    std::vector<std::size_t> cuts;
    for (std::size_t cut = size; cut < longCode.size(); cut += size) {
      cuts.push_back(cut);
    }
    ExpectPiecesAgree(longCode, cuts);
  }
}

// Random Morse with line breaks, table misses and stray characters, in
// pieces of random sizes, empty ones among them.
TEST(FastLoops, PiecesOfRandomSizesDecodeAsTheWholeText) {
  std::mt19937 random(1919);
  const std::u16string_view alphabet = u"..........----------///////\r\r";
  for (int round = 0; round < 300; ++round) {
    std::u16string text(std::uniform_int_distribution<std::size_t>(0, 3000)(random), u'.');
    for (char16_t& c : text) {
      c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    }
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      if (text[i] == u'\r' && random() % 16 != 0) {
        text[i + 1] = u'\n';
      }
    }
    if (round % 3 == 0 && !text.empty()) {
      text[random() % text.size()] = kNearSigns[random() % std::size(kNearSigns)];
    }
    const std::size_t longest = round % 2 == 0 ? 8 : 300;
    std::vector<std::size_t> cuts;
    for (std::size_t cut = 0; cut < text.size();) {
      cut += std::uniform_int_distribution<std::size_t>(0, longest)(random);
      cuts.push_back(std::min(cut, text.size()));
    }
    SCOPED_TRACE(round);
    ExpectPiecesAgree(text, cuts);
  }
}

// The output's room is claimed for the whole text with the first piece, from
// what is still to come: it is not moved, piece by piece, as it grows.
TEST(FastLoops, PiecesClaimTheRoomForTheWholeOutputAtOnce) {
  // The longest output a Morse text has: one space for every "/".
  const std::u16string text(100000, u'/');
  engine::MorsePieceDecoder decoder(engine::FilledCodeTable());
  std::u16string output;
  const char16_t* room = nullptr;
  for (std::size_t at = 0; at < text.size(); at += 4096) {
    const std::size_t size = std::min<std::size_t>(4096, text.size() - at);
    ASSERT_TRUE(decoder.Decode(std::u16string_view(text).substr(at, size), text.size() - at - size,
                               output));
    if (room == nullptr) {
      room = output.data();
    }
    ASSERT_EQ(output.data(), room) << at;
  }
  EXPECT_EQ(output, std::u16string(100000, u' '));
}

TEST(FastLoops, EncoderAgreesAtEveryPlaceInAChunk) {
  const std::u16string_view cases[] = {
      u"ch",   u"Ch",     u"cH",     u"cch",    u"chh",    u"c",   u"h",
      u"\r\n", u"\r",     u"\n",     u"c\r",    u"\r\r",   u"\nh", u"c#h",
      u"#",    u"\u00A0", u"\u017E", u"\u017F", u"\uFFFF", u"\0",  u"c\n",
  };
  for (std::size_t lead = 0; lead <= 2 * 64 + 1; ++lead) {
    const std::u16string before(lead, lead % 2 == 0 ? u'e' : u'\u0161');
    for (const std::u16string_view text : cases) {
      ExpectFastEncoderAgrees(before + std::u16string(text));
      ExpectFastEncoderAgrees(before + std::u16string(text) + u"ab");
    }
  }
  // Every character the encoder accepts, and every other below U+0200.
  std::u16string all;
  for (char16_t c = 0; c < 0x200; ++c) {
    ExpectFastEncoderAgrees(std::u16string(1, c) + u"a");
    if (reference::detail::RowSentFor(c) || c == u'c') {
      all += c;
    }
  }
  ExpectFastEncoderAgrees(all);
}

// Long enough for many claims of room, and stopping in the middle of one.
TEST(FastLoops, EncoderAgreesOnRandomLongTexts) {
  std::mt19937 random(1919);
  for (int round = 0; round < 40; ++round) {
    std::u16string text;
    const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 30000)(random);
    while (text.size() < length) {
      const std::size_t pick = random() % (reference::kAccepted.size() + 20);
      text += pick < reference::kAccepted.size() ? std::u16string(1, reference::kAccepted[pick])
              : pick % 4 == 0                    ? std::u16string(u"\r\n")
                                                 : std::u16string(pick % 2 == 0 ? u"c" : u"h");
    }
    if (round % 4 == 3 && !text.empty()) {
      text[random() % text.size()] = u'\n';
    }
    ExpectFastEncoderAgrees(text);
    // Appending to what the accumulator holds.
    Result fast{u"x", 0};
    Result plain{u"x", 0};
    fast.read = engine::EncodeText(text, fast.output);
    plain.read = engine::EncodeText(text, plain.output, [](std::u16string_view) {});
    EXPECT_EQ(fast, plain);
  }
}

TEST(FastLoops, EncoderPartsGiveTheWholeTextsResult) {
  const std::u16string text = u"Chata\r\nch c\r\nCHC\u0159ch\rc";
  const Result plain = PlainEncode(text);
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    SCOPED_TRACE(cut);
    std::u16string output;
    engine::PartRead read = engine::EncodeTextPart(text.substr(0, cut), output, false);
    std::size_t total = read.read;
    if (!read.stopped) {
      read = engine::EncodeTextPart(std::u16string_view(text).substr(read.read), output, true);
      total += read.read;
    }
    EXPECT_EQ((Result{output, total}), plain);
  }
}

// The pairs, the characters that may begin one and the stops at and around
// every place where the parts' even shares end, so that the cuts move past
// pairs and parts end or begin with a stop.
TEST(FastLoops, EncoderInPartsAgreesAroundEveryCut) {
  const std::u16string_view cases[] = {u"ch", u"Ch",  u"cH",     u"cch",   u"\r\n",
                                       u"c",  u"\r",  u"\n",     u"h",     u"\r\r\n",
                                       u"#",  u"c\r", u"\u00A0", u"\uFFFF"};
  const std::size_t size = 60;
  for (std::size_t parts = 2; parts <= 5; ++parts) {
    for (std::size_t share = 1; share < parts; ++share) {
      const std::size_t cut = size / parts * share;
      for (std::size_t at = cut - 3; at <= cut + 2; ++at) {
        for (const std::u16string_view text : cases) {
          std::u16string input(size, u'e');
          input.replace(at, text.size(), text);
          ExpectEncoderInPartsAgrees(input, parts);
          // Two cuts moved by one pair each, in neighbouring parts.
          input.replace(size / parts * (parts - share) - 1, 2, u"ch");
          ExpectEncoderInPartsAgrees(input, parts);
        }
      }
    }
  }
}

// Fewer characters than parts, empty parts, and random prose with pairs,
// capitals and stops, cut into any number of parts.
TEST(FastLoops, EncoderInPartsAgreesOnRandomTexts) {
  for (const std::u16string_view text : {u"", u"c", u"ch", u"\r\n", u"\r", u"ab", u"chc"}) {
    for (std::size_t parts = 1; parts <= 4; ++parts) {
      ExpectEncoderInPartsAgrees(text, parts);
    }
  }
  std::mt19937 random(2019);
  const std::u16string_view extras[] = {u"ch", u"Ch", u"\r\n", u"c", u"h", u"\r", u"\n", u"#"};
  for (int round = 0; round < 200; ++round) {
    std::u16string text;
    const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 3000)(random);
    // Now and then a stop, as often late as early.
    const bool stops = round % 3 == 0;
    while (text.size() < length) {
      const std::size_t pick = random() % (reference::kAccepted.size() + 40);
      if (pick < reference::kAccepted.size()) {
        text += reference::kAccepted[pick];
      } else {
        const std::u16string_view extra = extras[pick % (stops ? 8 : 5)];
        text += extra;
      }
    }
    ExpectEncoderInPartsAgrees(text, 1 + random() % 9);
  }
}

// The encoder without notifications cuts its input only from a size on:
// either side of it the same output and the same stop, late or early.
TEST(FastLoops, EncoderAgreesEitherSideOfTheSizeItCutsFrom) {
  const std::size_t from = engine::detail::kEncodeSplitFrom;
  std::u16string text;
  while (text.size() < from + 2) {
    text += u"Chata na ch\u0159ib\u011btu, \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148.\r\n";
  }
  for (const std::size_t size : {from - 1, from, from + 1}) {
    const std::u16string input = text.substr(0, size);
    ExpectFastEncoderAgrees(input);
    for (const std::size_t stop : {std::size_t{3}, size / 2, size - 1}) {
      std::u16string stopped = input;
      stopped[stop] = u'#';
      ExpectFastEncoderAgrees(stopped);
    }
  }
}

// The threads that encode the parts serve one text at a time: texts encoded
// at once from several threads are each encoded whole, on the threads or on
// the calling thread alone.
TEST(FastLoops, EncoderInPartsServesSeveralCallersAtOnce) {
  std::u16string text;
  for (int i = 0; i < 4000; ++i) {
    text += i % 7 == 0 ? u"Chata\r\n" : u"ch\u0159 ";
  }
  const Result plain = PlainEncode(text);
  std::vector<Result> results(4 * 20);
  {
    std::vector<std::jthread> callers;
    for (std::size_t caller = 0; caller < 4; ++caller) {
      callers.emplace_back([&, caller] {
        for (std::size_t round = 0; round < 20; ++round) {
          Result& result = results[caller * 20 + round];
          result.read = engine::detail::EncodeTextInParts(text, result.output, 2 + round % 7);
        }
      });
    }
  }
  for (const Result& result : results) {
    ASSERT_EQ(result, plain);
  }
}

}  // namespace
