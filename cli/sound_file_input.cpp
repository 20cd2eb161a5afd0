#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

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
    sf_close(file_);
    ::close(fd_);
  }
  SoundFileInput(const SoundFileInput&) = delete;
  SoundFileInput& operator=(const SoundFileInput&) = delete;

  double SampleRate() const override { return rate_; }

  std::size_t Read(std::span<float> samples) override {
    frames_.resize(samples.size() * static_cast<std::size_t>(channels_));
    const sf_count_t read =
        sf_readf_float(file_, frames_.data(), static_cast<sf_count_t>(samples.size()));
    if (read == 0 && sf_error(file_) != SF_ERR_NO_ERROR) {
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

}  // namespace

std::unique_ptr<SoundInput> OpenSoundFile(const std::string& path) {
  // Opened here first, so that a missing or unreadable file gets the
  // system's own reason, as the other commands give it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    throw IoError("cannot open " + path + ": " + SystemReason(errno));
  }
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    throw IoError("cannot read " + path + ": " + SystemReason(EISDIR));
  }
  SF_INFO info{};
  SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
  if (file == nullptr) {
    const std::string reason = SoundFileReason(nullptr);
    ::close(fd);
    throw IoError(path + " is not a sound file that can be read (" + reason + ")");
  }
  if (info.samplerate < kLowestSampleRate || info.samplerate > kHighestSampleRate ||
      info.channels < 1) {
    sf_close(file);
    ::close(fd);
    throw IoError(path + ": its sample rate, " + std::to_string(info.samplerate) +
                  " Hz, is not from 8000 to 192000 Hz");
  }
  return std::make_unique<SoundFileInput>(fd, file, info, path);
}

}  // namespace cli
