#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

namespace cli {

// Where listen hears its samples: a sound file, or the default sound input.
// Each gives mono samples at full scale +-1, several channels mixed into one.
class SoundInput {
 public:
  virtual ~SoundInput() = default;

  virtual double SampleRate() const = 0;
  // Fills the start of `samples` and gives how many it filled; 0 only at the
  // end of the input. Throws IoError when the input fails.
  virtual std::size_t Read(std::span<float> samples) = 0;
};

// The lowest and highest sample rates heard.
inline constexpr double kLowestSampleRate = 8000;
inline constexpr double kHighestSampleRate = 192000;

// A file in any format libsndfile reads, at 8 to 192 kHz, or standard input
// for "-". Throws IoError when it is missing, unreadable or not such a sound
// file.
std::unique_ptr<SoundInput> OpenSoundFile(const std::string& path);

// The default sound input (PulseAudio, or PipeWire through its PulseAudio
// service), at 48 kHz. Throws IoError when there is no input to listen on.
std::unique_ptr<SoundInput> OpenDefaultInput();

// Ends every input's Read, as the end of the input does, within a few
// hundredths of a second; safe to call from a signal handler.
void StopListening();
bool ListeningStopped();
// Makes a read of `fd` that waits, on a pipe, end at a stop as well; -1
// for none. Called before `fd` is closed.
void EndReadsAtStop(int fd);

}  // namespace cli
