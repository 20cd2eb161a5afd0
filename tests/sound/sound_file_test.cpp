#include "sound/sound_file.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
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
  // Named for the test and the process, so that two builds' runs of the same
  // test at once never share (and remove) each other's files.
  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() /
      ("dorvexa-sound-" +
       std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
       std::to_string(getpid()));
  void SetUp() override { std::filesystem::create_directories(folder_); }
  void TearDown() override { std::filesystem::remove_all(folder_); }
};

// Each format, written and read back by libsndfile, then heard as Morse.
TEST_F(SoundFileWritten, EveryFormatReadsBackAsTheSameMorse) {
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

    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, row.majorFormat);
    EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, row.subtype);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.samplerate, 48000);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames));
    samples.resize(static_cast<std::size_t>(sf_readf_short(file, samples.data(), info.frames)));
    sf_close(file);
    EXPECT_EQ(samples.size(), sound::DurationSamples(morse, settings));
    std::ifstream bytes(path, std::ios::binary);
    std::string magic(4, '\0');
    bytes.read(magic.data(), 4);
    EXPECT_EQ(magic, row.majorFormat == SF_FORMAT_WAV    ? "RIFF"
                     : row.majorFormat == SF_FORMAT_FLAC ? "fLaC"
                                                         : "OggS");

    const sound::SampleClock clock(settings);
    const sound_test::Hearing hearing =
        sound_test::Listen(samples, 48000, clock.SignUnitSamples(), clock.SpacingUnitSamples());
    EXPECT_EQ(hearing.morse, morse);
    EXPECT_LT(hearing.worstTimingErrorMs, 2.0);
    EXPECT_NEAR(hearing.toneHz, 600, 3);
  }
}

// The system's reason, in its words, for every format; never libsndfile's.
TEST_F(SoundFileWritten, AFileThatCannotBeWrittenIsToldBySystemsReason) {
  struct Row {
    std::filesystem::path path;
    const char* problem;
  };
  std::vector<Row> rows{{folder_ / "no" / "such.wav", "No such file or directory"},
                        {folder_, "Is a directory"}};
  for (const char* name : {"full.wav", "full.flac", "full.ogg"}) {
    std::filesystem::create_symlink("/dev/full", folder_ / name);
    rows.push_back({folder_ / name, "No space left on device"});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    // Long enough for every encoder to write past its first buffer.
    std::u16string morse;
    for (int i = 0; i < 200; ++i) {
      morse += u"-.-./..../.-/-/.-//";
    }
    sound::Synthesiser synthesiser{morse, {}};
    const auto format =
        sound::FormatForFileName(row.path.string() + (row.path == folder_ ? ".wav" : ""));
    EXPECT_EQ(sound::WriteSoundFile(row.path.string(), *format, 48000, synthesiser), row.problem);
  }
}

TEST(SoundFile, EachFormatsLimitInSamples) {
  EXPECT_EQ(sound::MaxSamples(sound::SoundFileFormat::kWav), std::nullopt);
  EXPECT_EQ(sound::MaxSamples(sound::SoundFileFormat::kOgg), std::nullopt);
  EXPECT_EQ(sound::MaxSamples(sound::SoundFileFormat::kFlac), (std::uint64_t{1} << 36) - 1);
}

// 4 GiB of sound, mostly silence so it is made fast, is written as RF64 with
// its true length; a small file stays plain WAV (the test above).
TEST_F(SoundFileWritten, AWavPastFourGibibytesIsRf64WithItsTrueLength) {
  constexpr std::uintmax_t kRoom = std::uintmax_t{6} << 30;
  if (std::filesystem::space(folder_).available < kRoom) {
    GTEST_SKIP() << "needs 6 GiB free in " << folder_;
  }
  sound::ToneSettings settings;
  settings.wpm = 1;
  std::u16string morse;
  while (sound::DurationSamples(morse, settings) * 2 <= (std::uint64_t{1} << 32)) {
    morse += u".//";
  }
  const std::uint64_t samples = sound::DurationSamples(morse, settings);
  const std::string path = (folder_ / "long.wav").string();
  sound::Synthesiser synthesiser{morse, settings};
  ASSERT_EQ(sound::WriteSoundFile(path, sound::SoundFileFormat::kWav, 48000, synthesiser), "");

  std::ifstream bytes(path, std::ios::binary);
  std::string magic(4, '\0');
  bytes.read(magic.data(), 4);
  EXPECT_EQ(magic, "RF64");
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_RF64);
  EXPECT_EQ(static_cast<std::uint64_t>(info.frames), samples);
  // The last tone ends a word gap before the end: the end is silence, and a
  // dot starts where the last word gap before it ends.
  std::vector<std::int16_t> tail(16, 1);
  ASSERT_EQ(sf_seek(file, info.frames - 16, SEEK_SET), info.frames - 16);
  EXPECT_EQ(sf_readf_short(file, tail.data(), 16), 16);
  EXPECT_EQ(tail, std::vector<std::int16_t>(16, 0));
  sf_close(file);
  // Every sample is in the file, behind a header of a few dozen bytes.
  const std::uintmax_t size = std::filesystem::file_size(path);
  EXPECT_GT(size, samples * 2);
  EXPECT_LT(size, samples * 2 + 512);
  std::filesystem::remove(path);
}

}  // namespace
