#include "hearing/timing_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr double kHop = 0.0025;
// 20 WPM: a dot of 60 ms, 24 hops.
constexpr int kDotHops = 24;

struct Feed {
  hearing::TimingReader reader{kHop, 20};
  long hops = 0;

  // `dots` of key down or up, each hop of the given evidence; `flicker`
  // gives every other hop that evidence instead.
  void Key(int dots, double evidence, double flicker) {
    for (int k = 0; k < dots * kDotHops; ++k, ++hops) {
      reader.Push(k % 2 == 1 ? flicker : evidence, static_cast<double>(hops) * kHop, 700);
    }
  }
  void Clear(int dots, bool down) { Key(dots, down ? 5 : -5, down ? 5 : -5); }

  std::vector<std::string> Codes() {
    reader.Finish(static_cast<double>(hops) * kHop);
    std::vector<std::string> codes;
    for (const hearing::HeardSign& sign : reader.Signs()) {
      if (sign.kind == hearing::HeardSign::Kind::kCode) {
        codes.push_back(sign.code);
      }
    }
    return codes;
  }
};

// At the bottom of a fade the envelope flickers about the threshold: a tone
// whose every other hop reads weakly as a gap is still one tone, and a clear
// gap still splits two tones.
TEST(TimingReader, KeepsAToneThatFlickersAboutTheThreshold) {
  Feed feed;
  feed.Clear(10, false);
  // "a", "n": clean, for the speed.
  for (const std::string code : {".-", "-."}) {
    for (const char sign : code) {
      feed.Clear(sign == '.' ? 1 : 3, true);
      feed.Clear(1, false);
    }
    feed.Clear(2, false);
  }
  // "t", its dash flickering.
  feed.Key(3, 3, -1);
  feed.Clear(3, false);
  // "i", clean.
  feed.Clear(1, true);
  feed.Clear(1, false);
  feed.Clear(1, true);
  feed.Clear(10, false);
  EXPECT_EQ(feed.Codes(), (std::vector<std::string>{".-", "-.", "-", ".."}));
}

}  // namespace
