#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "cli/io.h"
#include "cli/sound_input.h"

namespace cli {

namespace {

std::string SystemReason(int error) { return std::strerror(error); }

// libsndfile's reason, as a clause: "Format not recognised." is "format not recognised".
std::string SoundFileReason(SNDFILE* file) {
  std::string reason = sf_strerror(file);
  // Some of its reasons begin "Error : ", which says nothing here.
  constexpr std::string_view kError = "error : ";
  if (reason.size() > kError.size() &&
      std::equal(kError.begin(), kError.end(), reason.begin(),
                 [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
    reason.erase(0, kError.size());
  }
  while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) {
    reason.pop_back();
  }
  if (!reason.empty() && reason.front() >= 'A' && reason.front() <= 'Z') {
    reason.front() = static_cast<char>(reason.front() - 'A' + 'a');
  }
  return reason;
}

class SoundFileInput : public SoundInput {
 public:
  SoundFileInput(int fd, SNDFILE* file, const SF_INFO& info, std::string name)
      : fd_(fd),
        file_(file),
        channels_(info.channels),
        rate_(info.samplerate),
        name_(std::move(name)) {}
  ~SoundFileInput() override {
    EndReadsAtStop(-1);
    sf_close(file_);
    ::close(fd_);
  }
  SoundFileInput(const SoundFileInput&) = delete;
  SoundFileInput& operator=(const SoundFileInput&) = delete;

  double SampleRate() const override { return rate_; }

  std::size_t Read(std::span<float> samples) override {
    if (ListeningStopped()) {
      return 0;
    }
    frames_.resize(samples.size() * static_cast<std::size_t>(channels_));
    const sf_count_t read =
        sf_readf_float(file_, frames_.data(), static_cast<sf_count_t>(samples.size()));
    // A read cut short by a stop is no failure of the file.
    if (read == 0 && sf_error(file_) != SF_ERR_NO_ERROR && !ListeningStopped()) {
      throw IoError("cannot read " + name_ + ": " + SoundFileReason(file_));
    }
    // The channels mixed as one listener hears them: their mean.
    const auto count = static_cast<std::size_t>(read);
    for (std::size_t frame = 0; frame < count; ++frame) {
      float sum = 0;
      for (int channel = 0; channel < channels_; ++channel) {
        sum += frames_[frame * static_cast<std::size_t>(channels_) +
                       static_cast<std::size_t>(channel)];
      }
      samples[frame] = sum / static_cast<float>(channels_);
    }
    return count;
  }

 private:
  int fd_;
  SNDFILE* file_;
  int channels_;
  double rate_;
  std::string name_;
  std::vector<float> frames_;
};

// What a stop before the file's header was read leaves to hear: nothing.
class StoppedInput : public SoundInput {
 public:
  double SampleRate() const override { return kHighestSampleRate; }
  std::size_t Read(std::span<float>) override { return 0; }
};

// Closes a descriptor that no input took.
void Abandon(int fd) {
  EndReadsAtStop(-1);
  ::close(fd);
}

}  // namespace

std::unique_ptr<SoundInput> OpenSoundFile(const std::string& path) {
  // Opened here first, so that a missing or unreadable file gets the
  // system's own reason, as the other commands give it. Standard input is
  // read through a descriptor of its own, which the input closes.
  const bool standardInput = path == "-";
  const std::string name = standardInput ? "standard input" : path;
  const int fd =
      standardInput ? ::fcntl(0, F_DUPFD_CLOEXEC, 0) : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    throw IoError("cannot open " + name + ": " + SystemReason(errno));
  }
  // A header that waits on a pipe ends at a stop too.
  EndReadsAtStop(fd);
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    Abandon(fd);
    throw IoError("cannot read " + name + ": " + SystemReason(EISDIR));
  }
  // libsndfile reads some formats from a pipe, and others only where it can
  // seek: a pipe's failure says which.
  const bool pipe = ::lseek(fd, 0, SEEK_CUR) < 0 && errno == ESPIPE;
  SF_INFO info{};
  SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
  if (file == nullptr) {
    const std::string reason = SoundFileReason(nullptr);
    Abandon(fd);
    if (ListeningStopped()) {
      return std::make_unique<StoppedInput>();
    }
    if (pipe) {
      throw IoError(name + " is not a sound file that can be read through a pipe (" + reason +
                    "): WAV, AU and Ogg can be, some formats only from a file");
    }
    throw IoError(name + " is not a sound file that can be read (" + reason + ")");
  }
  if (info.samplerate < kLowestSampleRate || info.samplerate > kHighestSampleRate ||
      info.channels < 1) {
    sf_close(file);
    Abandon(fd);
    throw IoError(name + ": its sample rate, " + std::to_string(info.samplerate) +
                  " Hz, is not from 8000 to 192000 Hz");
  }
  return std::make_unique<SoundFileInput>(fd, file, info, name);
}

}  // namespace cli
