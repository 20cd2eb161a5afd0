#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace hearing {

// What the caller may know of the signal; 0 means unknown, to be found.
// Hints only: the listener follows the signal where it differs.
struct ListenHints {
  double toneHz = 0;
  double wpm = 0;
};

// One decided step of heard Morse: a code, or the gap between two words.
struct HeardSign {
  enum class Kind { kCode, kWordGap };
  Kind kind = Kind::kCode;
  // Dots and dashes (".-"); empty for a word gap.
  std::string code;
  // Seconds from the first sample fed.
  double start = 0;
  double end = 0;
  // 0..1: how sure the listener is of this code.
  float confidence = 0;
  // The pitch and character speed the listener believed when it decided.
  float toneHz = 0;
  float wpm = 0;
};

class ListenerCore;

// Hears keyed Morse in mono samples: finds the pitch (200-2000 Hz) and the
// speed (5-60 WPM) itself and follows them, and decides each code soon after
// it ends. Samples may come in blocks of any size; the signs decided do not
// depend on how the audio was cut. Memory stays bounded however long it runs.
class MorseListener {
 public:
  // `sampleRate` from 8000 to 192000 Hz; throws std::invalid_argument outside.
  explicit MorseListener(double sampleRate, ListenHints hints = {});
  ~MorseListener();
  MorseListener(MorseListener&&) noexcept;
  MorseListener& operator=(MorseListener&&) noexcept;

  // Mono samples, full scale +-1.
  void Feed(std::span<const float> samples);
  // The input ended: decides what is pending. Feeding after it starts anew
  // from silence, with the times going on.
  void Finish();
  // The signs decided since the last Take, oldest first.
  std::vector<HeardSign> Take();

 private:
  std::unique_ptr<ListenerCore> core_;
};

}  // namespace hearing
