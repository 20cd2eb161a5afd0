#include "engine/translation_run.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/code_table.h"
#include "engine/decoder.h"

namespace {

using engine::kMorseToNormal;
using engine::kNormalToMorse;

// A main window that logs what the run asks of it and can fail any call with
// std::bad_alloc, as a window short of memory would, or with another failure.
class FakeWindow final : public engine::TranslationWindow {
 public:
  std::u16string inputBox;
  std::u16string caption{kNormalToMorse};
  std::u16string outputBox = u"old output";
  bool waitCursor = false;
  // The call (counted from 1 over all calls) or the ShowOutput notification
  // that throws; 0 for none.
  std::size_t failingCall = 0;
  std::size_t failingNotification = 0;
  // Whether the window takes the notifications.
  bool follows = true;
  bool failsForMemory = true;
  std::size_t pieceSize = 0;
  std::size_t failingPiece = 0;
  mutable std::size_t piecesHanded = 0;

  // Mutable because the two const getters are logged as well.
  mutable std::vector<std::string> calls;
  std::size_t notifications = 0;
  std::size_t latestLength = 0;

  std::u16string InputBoxText() const override {
    Enter("InputBoxText");
    return inputBox;
  }
  std::u16string DirectionCaption() const override {
    Enter("DirectionCaption");
    return caption;
  }
  void ShowWaitCursor() override {
    Enter("ShowWaitCursor");
    waitCursor = true;
  }
  void ShowDefaultCursor() override {
    Enter("ShowDefaultCursor");
    waitCursor = false;
  }
  void ShowOutput(std::u16string_view output) override {
    // The only calls not logged by name: there is one per translated unit.
    ++notifications;
    if (notifications == failingNotification) {
      Fail();
    }
    latestLength = output.size();
  }
  bool FollowsOutput() const override { return follows; }
  // Hands the input box over in pieces of `pieceSize` characters, the last
  // one shorter, or as the engine's default does when it is 0; the piece
  // numbered `failingPiece` (from 1) fails instead.
  void ReadInputBox(engine::InputBoxReader& reader) const override {
    if (pieceSize == 0) {
      TranslationWindow::ReadInputBox(reader);
      return;
    }
    Enter("ReadInputBox");
    for (std::size_t at = 0; at < inputBox.size(); at += pieceSize) {
      const std::u16string_view piece = std::u16string_view(inputBox).substr(at, pieceSize);
      if (++piecesHanded == failingPiece) {
        Fail();
      }
      if (!reader.Take(piece, inputBox.size() - at - piece.size())) {
        return;
      }
    }
  }
  void ReplaceOutputBoxText(std::u16string_view text) override {
    Enter("ReplaceOutputBoxText");
    outputBox = text;
  }

 private:
  void Enter(const char* name) const {
    calls.emplace_back(name);
    if (calls.size() == failingCall) {
      calls.back() += " threw";
      Fail();
    }
  }
  void Fail() const {
    if (failsForMemory) {
      throw std::bad_alloc();
    }
    throw std::runtime_error("failed");
  }
};

class TranslationRun : public ::testing::Test {
 protected:
  void SetUp() override { table_.Fill(); }

  engine::RunOutcome Run() {
    return engine::RunTranslation(window_, table_, InputText, OutputText);
  }

  engine::CodeTable table_;
  FakeWindow window_;
  // Starts non-empty so that a run which fails to replace it can be told from one that does.
  std::u16string InputText = u"earlier input";
  std::u16string OutputText;
};

// Notifications are not logged, so this list also holds for runs in which one of them throws. Its
// positions, counted from 1, serve as the `failingCall` values in the failure test.
const std::vector<std::string> kNormalCalls = {"InputBoxText", "ShowWaitCursor", "DirectionCaption",
                                               "ReplaceOutputBoxText", "ShowDefaultCursor"};

TEST_F(TranslationRun, RunsItsStepsInOrderAndWritesTheBoxOnce) {
  window_.inputBox = u"SOS";
  Run();
  EXPECT_EQ(window_.calls, kNormalCalls);
  EXPECT_EQ(window_.notifications, 3u);
  // Each notification carries the whole output so far, not just the new unit: three codes of three
  // signs, each with its "/", make 12, where the last unit alone would give 4.
  EXPECT_EQ(window_.latestLength, 12u);
  EXPECT_EQ(window_.outputBox, u".../---/.../");
  EXPECT_EQ(InputText, u"SOS");
  EXPECT_TRUE(OutputText.empty());
  EXPECT_FALSE(window_.waitCursor);
}

// The input ".-/" is valid both ways, so the output tells the direction: encoded, its three
// characters become three codes; decoded, it is the single letter "a". Captions differing in case
// or spacing, and the empty one, all decode.
TEST_F(TranslationRun, OnlyTheExactEncoderCaptionEncodes) {
  const struct {
    std::u16string_view caption;
    std::u16string_view output;
  } cases[] = {
      {kNormalToMorse, u"....../-....-/-..-./"},
      {kMorseToNormal, u"a"},
      {u"Normal -> morse", u"a"},
      {u"NORMAL -> MORSE", u"a"},
      {u"normal -> morse ", u"a"},
      {u" normal -> morse", u"a"},
      {u"normal->morse", u"a"},
      {u"normal -> morse\r\n", u"a"},
      {u"", u"a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(c.caption)));
    window_.caption = c.caption;
    window_.inputBox = u".-/";
    Run();
    EXPECT_EQ(window_.outputBox, c.output);
  }
}

TEST_F(TranslationRun, TheBoxHoldsExactlyThisRunsOutput) {
  const struct {
    std::u16string_view caption;
    std::u16string_view input;
    std::u16string_view output;
  } cases[] = {
      {kNormalToMorse, u"", u""},
      {kMorseToNormal, u"", u""},
      {kNormalToMorse, u"#abc", u""},
      {kMorseToNormal, u"abc", u""},
      {kNormalToMorse, u"a\r\nb", u".-/\r\n-.../"},
      // Appended after the last notification, shown all the same.
      {kMorseToNormal, u".-/\r\n", u"a\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(c.input)));
    window_.caption = c.caption;
    window_.inputBox = c.input;
    // The second pass starts with the strings as the first left them, so output carried over
    // between runs would show as doubled text.
    for (int repeat = 0; repeat < 2; ++repeat) {
      window_.outputBox = u"old output";
      Run();
      EXPECT_EQ(window_.outputBox, c.output);
      EXPECT_EQ(InputText, c.input);
      EXPECT_TRUE(OutputText.empty());
    }
  }
}

TEST_F(TranslationRun, StartsFromAnEmptyAccumulatorWhateverItHeld) {
  window_.inputBox = u"e";
  OutputText = u"left over";
  Run();
  EXPECT_EQ(window_.outputBox, u"./");
}

// Memory running out is no stop of the translation: a part of the output
// would pass for the whole, so the box keeps its text and the run says so.
// Any other failure shows the output so far.
TEST_F(TranslationRun, FailureWhileTranslatingInBothDirections) {
  const struct {
    std::u16string_view caption;
    std::u16string_view input;
    std::size_t failingNotification;
    std::u16string_view shown;
  } cases[] = {
      {kNormalToMorse, u"Ahoj", 1, u".-/"},
      {kNormalToMorse, u"Ahoj", 3, u".-/..../---/"},
      {kNormalToMorse, u"Ahoj", 4, u".-/..../---/.---/"},
      {kMorseToNormal, u".-/..../---/.---/", 1, u"a"},
      {kMorseToNormal, u".-/..../---/.---/", 2, u"ah"},
      {kMorseToNormal, u".-/\r\n..../", 2, u"a\r\nh"},
  };
  for (const bool forMemory : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::PrintToString(std::u16string(c.input)) + " failing at " +
                   std::to_string(c.failingNotification) + (forMemory ? " for memory" : ""));
      window_.caption = c.caption;
      window_.inputBox = c.input;
      window_.outputBox = u"old output";
      window_.failingNotification = c.failingNotification;
      window_.failsForMemory = forMemory;
      window_.notifications = 0;
      window_.calls.clear();
      const engine::RunOutcome outcome = Run();
      EXPECT_EQ(outcome, forMemory ? engine::RunOutcome::kOutOfMemory : engine::RunOutcome::kDone);
      const std::vector<std::string> refused = {"InputBoxText", "ShowWaitCursor",
                                                "DirectionCaption", "ShowDefaultCursor"};
      EXPECT_EQ(window_.calls, forMemory ? refused : kNormalCalls);
      EXPECT_EQ(window_.outputBox, forMemory ? u"old output" : c.shown);
      EXPECT_EQ(InputText, c.input);
      EXPECT_TRUE(OutputText.empty());
      EXPECT_FALSE(window_.waitCursor);
    }
  }
}

// Whichever of the window's calls runs out of memory, nothing escapes the
// run, the output box keeps its text and the run says so, the input is never
// a stale or partial copy, the accumulator ends empty, and once the wait
// cursor was asked for, the default cursor is asked for last.
TEST_F(TranslationRun, SurvivesMemoryRunningOutInAnyWindowCall) {
  for (const std::u16string_view caption : {kNormalToMorse, kMorseToNormal}) {
    const std::u16string input = caption == kNormalToMorse ? u"chata\r\nb" : u"----/.-/\r\n-.../";
    for (std::size_t failing = 1; failing <= kNormalCalls.size(); ++failing) {
      SCOPED_TRACE(kNormalCalls[failing - 1] + " failing");
      window_ = FakeWindow();
      window_.caption = caption;
      window_.inputBox = input;
      window_.failingCall = failing;
      InputText = u"earlier input";
      const engine::RunOutcome outcome = Run();
      ASSERT_FALSE(window_.calls.empty());
      if (failing == 1) {
        // No wait cursor was asked for, so no default cursor is asked back.
        EXPECT_EQ(window_.calls, (std::vector<std::string>{"InputBoxText threw"}));
      } else {
        EXPECT_EQ(window_.calls.back().rfind("ShowDefaultCursor", 0), 0u);
      }
      // The cursor coming back is no part of the translation.
      const bool translated = kNormalCalls[failing - 1] == "ShowDefaultCursor";
      EXPECT_EQ(outcome, translated ? engine::RunOutcome::kDone : engine::RunOutcome::kOutOfMemory);
      EXPECT_EQ(window_.outputBox,
                translated ? (caption == kNormalToMorse ? u"----/.-/-/.-/\r\n-.../" : u"cha\r\nb")
                           : u"old output");
      EXPECT_TRUE(OutputText.empty());
      EXPECT_TRUE(InputText == input || (failing == 1 && InputText.empty()))
          << ::testing::PrintToString(InputText);
    }
  }
}

// The accumulator gives its memory back after a run, both ways: a window that
// keeps it between runs must not keep the output's room with it.
TEST_F(TranslationRun, TheAccumulatorKeepsNoMemoryAfterARun) {
  const std::size_t emptyCapacity = std::u16string().capacity();
  for (const std::u16string_view caption : {kNormalToMorse, kMorseToNormal}) {
    for (const bool follows : {true, false}) {
      window_.caption = caption;
      window_.follows = follows;
      window_.inputBox = std::u16string(100000, caption == kNormalToMorse ? u'a' : u'/');
      OutputText = std::u16string(50000, u'x');
      Run();
      EXPECT_TRUE(OutputText.empty());
      EXPECT_EQ(OutputText.capacity(), emptyCapacity);
    }
  }
}

// A run nobody follows reads the input after the direction: the whole box
// when encoding, and when decoding the box a piece at a time (by default all
// of it in one), keeping no copy of it.
const std::vector<std::string> kUnfollowedCalls = {"ShowWaitCursor", "DirectionCaption",
                                                   "InputBoxText", "ReplaceOutputBoxText",
                                                   "ShowDefaultCursor"};

// A window that does not follow the output is sent no notification and is
// shown the same output, both ways, stops and line breaks included.
TEST_F(TranslationRun, AWindowThatDoesNotFollowIsNotNotifiedAndShownTheSame) {
  const struct {
    std::u16string_view caption;
    std::u16string_view input;
  } cases[] = {
      {kNormalToMorse, u"Chata\r\nch\u00A0x"},
      {kMorseToNormal, u"----/.-/\r\n-.../......./-.-.-/x.-/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(c.input)));
    std::u16string shown[2];
    for (const bool follows : {true, false}) {
      window_ = FakeWindow();
      window_.caption = c.caption;
      window_.inputBox = c.input;
      window_.follows = follows;
      Run();
      EXPECT_EQ(window_.calls, follows ? kNormalCalls : kUnfollowedCalls);
      EXPECT_EQ(window_.notifications > 0, follows);
      EXPECT_EQ(InputText, follows || c.caption == kNormalToMorse ? c.input : u"");
      shown[follows ? 1 : 0] = window_.outputBox;
    }
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_FALSE(shown[0].empty());
  }
}

// The decoding run nobody follows takes the box in the window's pieces,
// wherever they end (inside a code, between CR and LF), shows what the
// followed run shows, keeps no copy of the input and asks for no piece after
// the one that stops it.
TEST_F(TranslationRun, AnUnfollowedDecodeTakesTheInputBoxInPieces) {
  const struct {
    std::u16string_view input;
    // The characters up to the one at which the decoder sees that it stops,
    // that one included, or all of them.
    std::size_t seen;
  } cases[] = {
      {u"----/.-/\r\n-.../......./-.-.-/", 29},
      {u".-/\r\n\r\n.\r\n-/", 12},
      {u".-/-.\r/.-/.-/.-/.-/", 7},
      {u".-/x.-/.-/.-/.-/.-/", 4},
      {u".-/.-/\r", 7},
  };
  for (const auto& c : cases) {
    std::u16string expected;
    engine::DecodeMorse(table_, c.input, expected, [](std::u16string_view) {});
    for (std::size_t size = 1; size <= c.input.size(); ++size) {
      SCOPED_TRACE(::testing::PrintToString(std::u16string(c.input)) + " in pieces of " +
                   std::to_string(size));
      window_ = FakeWindow();
      window_.caption = kMorseToNormal;
      window_.inputBox = c.input;
      window_.follows = false;
      window_.pieceSize = size;
      EXPECT_EQ(Run(), engine::RunOutcome::kDone);
      EXPECT_EQ(window_.calls,
                (std::vector<std::string>{"ShowWaitCursor", "DirectionCaption", "ReadInputBox",
                                          "ReplaceOutputBoxText", "ShowDefaultCursor"}));
      EXPECT_EQ(window_.outputBox, expected);
      EXPECT_EQ(window_.notifications, 0u);
      EXPECT_TRUE(InputText.empty());
      EXPECT_TRUE(OutputText.empty());
      EXPECT_EQ(window_.piecesHanded, (c.seen + size - 1) / size);
    }
  }
}

// A piece that fails: out of memory the box keeps its text; any other
// failure shows the output of the pieces before it.
TEST_F(TranslationRun, AnUnfollowedDecodeSurvivesAPieceFailing) {
  for (const bool forMemory : {true, false}) {
    SCOPED_TRACE(forMemory ? "for memory" : "otherwise");
    window_ = FakeWindow();
    window_.caption = kMorseToNormal;
    window_.inputBox = u".-/-.../\r\n-.-./";
    window_.follows = false;
    window_.pieceSize = 4;
    window_.failingPiece = 3;
    window_.failsForMemory = forMemory;
    EXPECT_EQ(Run(), forMemory ? engine::RunOutcome::kOutOfMemory : engine::RunOutcome::kDone);
    EXPECT_EQ(window_.outputBox, forMemory ? u"old output" : u"ab");
    EXPECT_TRUE(OutputText.empty());
    EXPECT_FALSE(window_.waitCursor);
  }
}

// A window whose final write fails otherwise is emptied rather than keep the
// previous run's text as if it were this one's.
TEST_F(TranslationRun, AFinalWriteFailingOtherwiseEmptiesTheBox) {
  window_.inputBox = u"e";
  window_.failingCall = 4;
  window_.failsForMemory = false;
  EXPECT_EQ(Run(), engine::RunOutcome::kDone);
  EXPECT_EQ(window_.outputBox, u"");
  EXPECT_EQ(window_.calls.back(), "ShowDefaultCursor");
}

TEST_F(TranslationRun, AMegabyteInputIsTranslatedWhole) {
  for (int i = 0; i < 125000; ++i) {
    window_.inputBox += u"Kr\u00E1sn\u00FD\r\n";
  }
  Run();
  EXPECT_EQ(window_.calls, kNormalCalls);
  // Each line is six letters and a CR LF pair that counts as one unit, hence 7 notifications. Its
  // output is 4 + 4 + 3 + 4 + 3 + 5 signs for the letters and 2 for the line break, 25 in all.
  EXPECT_EQ(window_.notifications, 125000u * 7);
  ASSERT_EQ(window_.outputBox.size(), 125000u * 25);
  EXPECT_EQ(window_.outputBox.substr(0, 29), u"-.-/.-./.-/.../-./-.--/\r\n-.-/");

  window_.calls.clear();
  window_.caption = kMorseToNormal;
  window_.inputBox = window_.outputBox;
  Run();
  EXPECT_EQ(window_.calls, kNormalCalls);
  // Decoding restores the length of 8 per line but not the capital or the accents, as the table
  // holds only lower-case base letters.
  ASSERT_EQ(window_.outputBox.size(), 125000u * 8);
  EXPECT_EQ(window_.outputBox.substr(0, 16), u"krasny\r\nkrasny\r\n");
}

}  // namespace
