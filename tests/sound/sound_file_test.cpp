/*
 * Checks how file names map to formats and what ends up in the files written. The fixture gives
 * each writing test its own folder; there a Synthesiser's samples go through WriteSoundFile, come
 * back through libsndfile and are passed to Listen. The text heard must equal the text keyed, so a
 * wrong length, rate or gap shows up as well as a wrong header.
 */
#include "sound/sound_file.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/sound/listener.h"

namespace {

TEST(SoundFile, FormatComesFromTheExtension) {
  using sound::SoundFileFormat;
  EXPECT_EQ(sound::FormatForFileName("lesson.wav"), SoundFileFormat::kWav);
  EXPECT_EQ(sound::FormatForFileName("/tmp/a.b/LESSON.WAV"), SoundFileFormat::kWav);
  EXPECT_EQ(sound::FormatForFileName("lesson.flac"), SoundFileFormat::kFlac);
  EXPECT_EQ(sound::FormatForFileName("lesson.Ogg"), SoundFileFormat::kOgg);
  // A known extension must come last and follow a stem: "lesson.wav.txt" counts as txt, and ".wav"
  // is a bare name without an extension.
  for (const char* name : {"lesson.mp3", "lesson", "lesson.wav.txt", ".wav", "wav", ""}) {
    EXPECT_EQ(sound::FormatForFileName(name), std::nullopt) << name;
  }
}

class SoundFileWritten : public testing::Test {
 protected:
  // Named after the running test, so that one test's TearDown does not remove another's files.
  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() /
      ("dorvexa-sound-" +
       std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
  void SetUp() override { std::filesystem::create_directories(folder_); }
  void TearDown() override { std::filesystem::remove_all(folder_); }
};

// Each format, written and read back by libsndfile, then heard as Morse.
TEST_F(SoundFileWritten, EveryFormatReadsBackAsTheSameMorse) {
  // Ends in a single "/" because Listen closes the last code with one and cannot hear a trailing
  // word gap.
  const std::u16string morse = u".../---/...//-.-./..../.-/-/.-/";
  struct Row {
    const char* name;
    int majorFormat;
    int subtype;
    int wpm;
    int farnsworthWpm;
  };
  const Row rows[] = {
      {"lesson.wav", SF_FORMAT_WAV, SF_FORMAT_PCM_16, 25, 0},
      {"lesson.flac", SF_FORMAT_FLAC, SF_FORMAT_PCM_16, 20, 8},
      {"lesson.ogg", SF_FORMAT_OGG, SF_FORMAT_VORBIS, 12, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    sound::ToneSettings settings;
    settings.wpm = row.wpm;
    settings.farnsworthWpm = row.farnsworthWpm;
    const std::string path = (folder_ / row.name).string();
    sound::Synthesiser synthesiser{morse, settings};
    ASSERT_EQ(sound::WriteSoundFile(path, *sound::FormatForFileName(path), 48000, synthesiser), "");

    // libsndfile expects the format field to be 0 when a file is opened for reading.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, row.majorFormat);
    EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, row.subtype);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.samplerate, 48000);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames));
    // Cut to the frames really read, so a file holding fewer than its header claims fails the
    // length check below.
    samples.resize(static_cast<std::size_t>(sf_readf_short(file, samples.data(), info.frames)));
    sf_close(file);
    EXPECT_EQ(samples.size(), sound::DurationSamples(morse, settings));

    const sound::SampleClock clock(settings);
    const sound_test::Hearing hearing =
        sound_test::Listen(samples, 48000, clock.SignUnitSamples(), clock.SpacingUnitSamples());
    EXPECT_EQ(hearing.morse, morse);
    // Vorbis is lossy, so timing and pitch are held to a tolerance and not to exact values.
    EXPECT_LT(hearing.worstTimingErrorMs, 2.0);
    EXPECT_NEAR(hearing.toneHz, 600, 3);
  }
}

TEST_F(SoundFileWritten, AFileThatCannotBeMadeIsReported) {
  sound::Synthesiser synthesiser{u"./", {}};
  // The folder "no" is never created, so the file cannot be opened.
  const std::string problem = sound::WriteSoundFile(
      (folder_ / "no" / "such.wav").string(), sound::SoundFileFormat::kWav, 48000, synthesiser);
  EXPECT_NE(problem, "");
}

}  // namespace
