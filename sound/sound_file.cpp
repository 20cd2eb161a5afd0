#include "sound/sound_file.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace sound {

namespace {

struct FormatRow {
  std::string_view extension;
  SoundFileFormat format;
  int sndfileFormat;
  // The samples the format can count, where it cannot count all there are.
  std::optional<std::uint64_t> maxSamples;
};

// FLAC counts its samples in 36 bits; Ogg's are 64 bits, and so are those
// of RF64, which a WAV too long for its 32 bits is written as.
constexpr std::array kFormats{
    FormatRow{".wav", SoundFileFormat::kWav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, std::nullopt},
    FormatRow{".flac", SoundFileFormat::kFlac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
              (std::uint64_t{1} << 36) - 1},
    FormatRow{".ogg", SoundFileFormat::kOgg, SF_FORMAT_OGG | SF_FORMAT_VORBIS, std::nullopt},
};

// A plain WAV file counts the bytes after its first eight in 32 bits: its
// samples and a header of 36 bytes, with room to spare for the header.
constexpr std::uint64_t kPlainWavMaxSamples = (0xFFFFFFFF - 1024) / 2;

const FormatRow& RowOf(SoundFileFormat format) {
  return *std::find_if(kFormats.begin(), kFormats.end(),
                       [format](const FormatRow& row) { return row.format == format; });
}

bool EndsWithFolded(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() &&
         std::equal(ending.begin(), ending.end(), text.end() - static_cast<long>(ending.size()),
                    [](char a, char b) {
                      // std::tolower is undefined for negative values, which a plain char can hold
                      // for non-ASCII bytes.
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

// The file that libsndfile writes through, which keeps the system's reason
// for the first call that failed: libsndfile's own message for it is wrong
// or missing in some formats (an Ogg file on a full disk has none).
struct FileIo {
  int fd = -1;
  int error = 0;

  void Fail() {
    if (error == 0) {
      error = errno;
    }
  }
};

struct FileCloser {
  void operator()(FileIo* io) const {
    if (io->fd >= 0) {
      ::close(io->fd);
    }
  }
};

struct SoundFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

FileIo& IoOf(void* data) { return *static_cast<FileIo*>(data); }

sf_count_t Length(void* data) {
  struct stat status {};
  if (::fstat(IoOf(data).fd, &status) != 0) {
    IoOf(data).Fail();
    return -1;
  }
  return status.st_size;
}

sf_count_t Seek(sf_count_t offset, int whence, void* data) {
  const off_t at = ::lseek(IoOf(data).fd, offset, whence);
  if (at < 0) {
    IoOf(data).Fail();
  }
  return at;
}

sf_count_t Read(void* buffer, sf_count_t count, void* data) {
  for (;;) {
    const ssize_t read = ::read(IoOf(data).fd, buffer, static_cast<std::size_t>(count));
    if (read >= 0 || errno != EINTR) {
      if (read < 0) {
        IoOf(data).Fail();
      }
      return read < 0 ? 0 : read;
    }
  }
}

// A write that fails is told to libsndfile as done, and what follows it is
// dropped: libsndfile's own failure paths lose the reason and, for Ogg, leak
// the encoder. The writer looks at the reason kept after each block.
sf_count_t Write(const void* buffer, sf_count_t count, void* data) {
  FileIo& io = IoOf(data);
  const auto* bytes = static_cast<const char*>(buffer);
  for (sf_count_t written = 0; io.error == 0 && written < count;) {
    const ssize_t done = ::write(io.fd, bytes + written, static_cast<std::size_t>(count - written));
    if (done < 0 && errno == EINTR) {
      continue;
    }
    if (done <= 0) {
      if (done == 0) {
        errno = ENOSPC;
      }
      io.Fail();
    } else {
      written += done;
    }
  }
  return count;
}

sf_count_t Tell(void* data) { return Seek(0, SEEK_CUR, data); }

// A regular file that a failed write leaves is a broken sound that looks
// like a result: it is removed, if the name still holds the file this
// opened. A device, a pipe or /dev/null written to is left as it is.
void RemoveMade(const std::string& fileName, const struct stat& made) {
  struct stat named {};
  if (S_ISREG(made.st_mode) && ::lstat(fileName.c_str(), &named) == 0 &&
      named.st_dev == made.st_dev && named.st_ino == made.st_ino) {
    ::unlink(fileName.c_str());
  }
}

}  // namespace

std::optional<SoundFileFormat> FormatForFileName(std::string_view fileName) {
  for (const FormatRow& row : kFormats) {
    // The name needs something before the extension: "a.WAV" gives kWav, ".wav" alone gives
    // nothing.
    if (EndsWithFolded(fileName, row.extension) && fileName.size() > row.extension.size()) {
      return row.format;
    }
  }
  return std::nullopt;
}

std::optional<std::uint64_t> MaxSamples(SoundFileFormat format) { return RowOf(format).maxSamples; }

std::string WriteSoundFile(const std::string& fileName, SoundFileFormat format, int sampleRate,
                           Synthesiser& synthesiser) {
  FileIo io;
  io.fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (io.fd < 0) {
    return std::strerror(errno);
  }
  // The synthesiser's text may throw while it is read: the file is closed
  // on every way out.
  const std::unique_ptr<FileIo, FileCloser> closing(&io);
  // Opened with O_TRUNC, a regular file is one this made or emptied.
  struct stat made {};
  if (::fstat(io.fd, &made) != 0) {
    made.st_mode = 0;
  }
  const FormatRow& row = RowOf(format);
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 1;
  info.format = row.sndfileFormat;
  // Whether the sound fits a plain WAV is told by keying the text ahead up
  // to that limit, a few megabytes of elements at most. RF64 only when it
  // does not: fewer players read RF64, and libsndfile's RF64 turned back
  // into WAV on closing is WAVE_FORMAT_EXTENSIBLE, which some do not read.
  if (format == SoundFileFormat::kWav &&
      synthesiser.LookAhead(kPlainWavMaxSamples + 1) > kPlainWavMaxSamples) {
    info.format = SF_FORMAT_RF64 | SF_FORMAT_PCM_16;
  }
  SF_VIRTUAL_IO calls{Length, Seek, Read, Write, Tell};
  std::unique_ptr<SNDFILE, SoundFileCloser> file(sf_open_virtual(&calls, SFM_WRITE, &info, &io));
  std::string problem;
  bool tooLong = false;
  if (file == nullptr) {
    problem = "the sound file could not be made";
  } else {
    std::array<std::int16_t, 8192> block;
    std::uint64_t written = 0;
    while (io.error == 0) {
      const std::size_t count = synthesiser.Render(block);
      if (count == 0) {
        break;
      }
      if (row.maxSamples && *row.maxSamples - written < count) {
        problem = "the sound is longer than the " +
                  std::to_string(*row.maxSamples / static_cast<std::uint64_t>(sampleRate) / 3600) +
                  " hours a " + std::string(row.extension) + " file can hold";
        tooLong = true;
        break;
      }
      if (sf_write_short(file.get(), block.data(), static_cast<sf_count_t>(count)) !=
          static_cast<sf_count_t>(count)) {
        problem = "the sound could not be written";
        break;
      }
      written += count;
    }
    if (sf_close(file.release()) != 0 && problem.empty()) {
      problem = "the sound file could not be finished";
    }
  }
  if (::close(io.fd) != 0) {
    io.Fail();
  }
  io.fd = -1;
  // A sound too long for its format is kept up to where it fits, and told.
  if (io.error != 0 || (!problem.empty() && !tooLong)) {
    RemoveMade(fileName, made);
  }
  // The system's reason says best what went wrong, whatever libsndfile made of it.
  return io.error != 0 ? std::strerror(io.error) : problem;
}

}  // namespace sound
