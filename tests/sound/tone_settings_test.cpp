/*
 * Checks which speed, Farnsworth and tone values are accepted, by filling a settings object from
 * each table row and looking for a telling word in the returned message, where an empty message
 * means acceptance.
 */
#include "sound/tone_settings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ToneSettings, ProblemsAreNamed) {
  struct Row {
    int wpm;
    int farnsworthWpm;
    double toneHz;
    const char* problem;  // a word the message holds, or nullptr for none
  };
  // Rows sit on both sides of each limit: 100 wpm passes and 101 fails, Farnsworth 20 at 20 wpm
  // passes and 21 fails. NaN compares false with every number, so a plain "too low or too high"
  // test would let it through.
  const Row rows[] = {
      {20, 0, 600, nullptr},       {1, 0, 600, nullptr},        {100, 0, 600, nullptr},
      {20, 5, 600, nullptr},       {20, 20, 600, nullptr},      {20, 0, 100, nullptr},
      {20, 0, 8000, nullptr},      {20, 0, 99.99, "tone"},      {20, 0, 8000.01, "tone"},
      {20, 0, 1e-300, "tone"},     {20, 0, 23999, "tone"},      {20, 0, std::nan(""), "tone"},
      {0, 0, 600, "speed"},        {-3, 0, 600, "speed"},       {101, 0, 600, "speed"},
      {20, 21, 600, "Farnsworth"}, {20, -1, 600, "Farnsworth"}, {20, 0, 24000, "tone"},
      {20, 0, 0, "tone"},          {20, 0, -600, "tone"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.wpm << "/" << row.farnsworthWpm << " " << row.toneHz);
    sound::ToneSettings settings;
    settings.wpm = row.wpm;
    settings.farnsworthWpm = row.farnsworthWpm;
    settings.toneHz = row.toneHz;
    const std::string problem = sound::SettingsProblem(settings);
    if (row.problem == nullptr) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(row.problem), std::string::npos) << problem;
    }
  }
  // 4000 Hz is within the fixed tone range, so only the sample rate can rule it out: 8000 / 2 =
  // 4000, and equality is already refused.
  sound::ToneSettings lowRate;
  lowRate.sampleRate = 8000;
  lowRate.toneHz = 4000;
  EXPECT_EQ(sound::SettingsProblem(lowRate),
            "the tone must be below half the sample rate, 4000 Hz");
}

}  // namespace
