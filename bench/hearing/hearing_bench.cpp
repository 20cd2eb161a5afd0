// The listener on the corpus of conditions the hearing goals name, with
// multimon-ng's MORSE_CW demodulator on the same texts and conditions when it
// is installed. Reports; asserts nothing.
//
//   hearing_bench [--quick]
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "hearing/morse_listener.h"
#include "tests/hearing/recording.h"

namespace {

using hearing_test::Condition;

// Set once by main from the command line before anything is measured. Shortens the texts Latency
// feeds, and in main the number and length of the clips.
bool quick = false;
// Set once by main, before the first row. Measure and CpuPerMinute run the peer only when it is
// true, and FivePercentSnr may be asked for the peer's figure only then.
bool peerInstalled = false;

// Errors and characters pooled over clips, so a long clip weighs more than a short one. A
// 300-character clip at 2 % and a 100-character clip at 10 % give (6 + 10) / 400 = 4 %, not the 6
// % a mean of the two rates would give.
struct Score {
  double errors = 0;
  double characters = 0;
  double Rate() const { return characters > 0 ? errors / characters : 0; }
};

// Applied to the reference as well as to both programs' output, so that case, line breaks and runs
// of spaces never count as errors: " CQ\r\n DX " becomes "cq dx".
std::u16string Trimmed(std::u16string text) {
  // One space between words, none at the ends, lower case.
  std::u16string out;
  for (const char16_t c : text) {
    // std::tolower is defined only for values an unsigned char can hold, so characters from 128 up
    // pass through unchanged.
    const char16_t lower = c < 128 ? static_cast<char16_t>(std::tolower(c)) : c;
    if (lower == u' ' || lower == u'\n' || lower == u'\r') {
      if (!out.empty() && out.back() != u' ') {
        out += u' ';
      }
    } else {
      out += lower;
    }
  }
  while (!out.empty() && out.back() == u' ') {
    out.pop_back();
  }
  return out;
}

// The clip's condition: the corpus draws the speed (12-40 WPM) and the
// pitch (500-1000 Hz) per clip unless the row fixes them.
Condition ClipCondition(const Condition& row, int clip, bool drawSpeed, bool drawPitch) {
  Condition condition = row;
  // Clip 2 of the row with seed 4 gets 4002, so rows with different seeds share no clip seed while
  // a row has under 1000 clips. Measure draws the text and both recordings from this seed, which
  // makes a run repeatable.
  condition.seed = row.seed * 1000 + static_cast<std::uint64_t>(clip);
  // Offset from the clip's seed, because RandomText is started from that seed itself.
  hearing_test::Random random(condition.seed + 77);
  if (drawSpeed) {
    // The remainder is 0 to 28, so the speed is a whole number from 12 to 40 with both ends
    // included; likewise 501 values below for 500 to 1000 Hz.
    condition.wpm = 12 + random.Next() % 29;
  }
  if (drawPitch) {
    condition.toneHz = 500 + random.Next() % 501;
  }
  return condition;
}

std::u16string Ours(const std::vector<float>& samples, double rate) {
  return Trimmed(
      hearing_test::TextOf(hearing_test::MorseOf(hearing_test::Listen(samples, rate, 4096))));
}

// A 4th-order band-pass, 100 Hz wide at the pitch, as the peer needs one.
std::vector<float> BandPass(const std::vector<float>& in, double hz, double rate) {
  std::vector<double> x(in.begin(), in.end());
  // The same second-order section run twice makes the 4th order. The delayed values are declared
  // inside the loop, so the second pass starts from silence as the first does.
  for (int pass = 0; pass < 2; ++pass) {
    const double w = 2 * std::numbers::pi * hz / rate;
    // Q is centre frequency over bandwidth, so the width stays 100 Hz at every pitch: 700 Hz gives
    // a Q of 7.
    const double q = hz / 100;
    const double alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    const double b0 = alpha / a0;
    const double a1 = -2 * std::cos(w) / a0;
    const double a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& v : x) {
      // The middle input coefficient of this band-pass is zero and the last is -b0, so x1 has no
      // term here and serves only to become the next x2.
      const double y = b0 * v - b0 * x2 - a1 * y1 - a2 * y2;
      x2 = x1;
      // The filter works in place: v must be saved as input before the output overwrites it.
      x1 = v;
      y2 = y1;
      y1 = y;
      v = y;
    }
  }
  return std::vector<float>(x.begin(), x.end());
}

// User and system time of the children that have ended and been waited for. A running child adds
// nothing, so a difference of two readings covers Peer only because Peer closes its pipe before it
// returns.
double ChildCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// CPU time of this process over all its threads, not elapsed time, so other programs on the
// machine hardly disturb the figure.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// multimon-ng on raw 16-bit mono at 22050 Hz, band-passed at the pitch.
std::u16string Peer(const std::vector<float>& samples, double toneHz) {
  const std::vector<float> filtered = BandPass(samples, toneHz, 22050);
  // Starts just above zero so that a silent clip does not divide by zero below.
  double peak = 1e-9;
  for (const float v : filtered) {
    peak = std::max(peak, static_cast<double>(std::fabs(v)));
  }
  std::vector<std::int16_t> raw(filtered.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // A third of full scale: louder, its own threshold clips the noise in.
    raw[i] = static_cast<std::int16_t>(std::lround(filtered[i] / peak * 10000));
  }
  const std::string path = "/tmp/hearing_bench_peer.raw";
  // The stream is a temporary, destroyed at the end of this statement; that flushes and closes the
  // file before the peer opens it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(raw.data()),
             static_cast<std::streamsize>(raw.size() * sizeof(std::int16_t)));
  std::string out;
  if (FILE* pipe =
          popen(("multimon-ng -t raw -a MORSE_CW -q " + path + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
      out.append(buffer, n);
    }
    // Waits for the child to end, which is also what lets ChildCpuSeconds count it.
    pclose(pipe);
  }
  std::remove(path.c_str());
  // A code no letter has comes out as its signs in brackets ("<..-..>");
  // left out, as the engine leaves out such codes.
  std::string letters;
  bool inCode = false;
  for (const char c : out) {
    // A "<" opens a code and the state holds until ">", which clears it; the test below then drops
    // the ">" itself. "A<..-..>B" leaves "AB".
    inCode = c == '<' || (inCode && c != '>');
    if (!inCode && c != '>') {
      letters += c;
    }
  }
  return Trimmed(std::u16string(letters.begin(), letters.end()));
}

// The peer's score is absent, not zero, when the peer is not installed or the row does not ask for
// it; PrintPair shows that as "-".
struct Pair {
  Score ours;
  std::optional<Score> peer;
};

Pair Measure(const Condition& row, int clips, std::size_t characters, bool drawSpeed,
             bool drawPitch, bool withPeer = true) {
  Pair result;
  if (withPeer && peerInstalled) {
    result.peer = Score{};
  }
  for (int clip = 0; clip < clips; ++clip) {
    const Condition condition = ClipCondition(row, clip, drawSpeed, drawPitch);
    const hearing_test::Sample text = hearing_test::RandomText(characters, condition.seed);
    const std::u16string reference = Trimmed(text.text);
    const std::vector<float> samples = hearing_test::Record(text.morse, condition);
    // The rate times the reference length turns back into a number of errors, which Score can add
    // up across clips.
    result.ours.errors +=
        hearing_test::CharacterErrorRate(Ours(samples, condition.sampleRate), reference) *
        static_cast<double>(reference.size());
    result.ours.characters += static_cast<double>(reference.size());
    if (result.peer) {
      // The peer takes 22050 Hz, so the same Morse is recorded anew at that rate with the clip's
      // other conditions and seed, rather than resampled from our samples.
      Condition slow = condition;
      slow.sampleRate = 22050;
      const std::vector<float> peerSamples = hearing_test::Record(text.morse, slow);
      result.peer->errors +=
          hearing_test::CharacterErrorRate(Peer(peerSamples, condition.toneHz), reference) *
          static_cast<double>(reference.size());
      result.peer->characters += static_cast<double>(reference.size());
    }
  }
  return result;
}

std::string Percent(double rate) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %%", 100 * rate);
  return text;
}

void PrintRow(const std::string& name, const std::string& ours, const std::string& peer) {
  std::printf("| %-52s | %12s | %12s |\n", name.c_str(), ours.c_str(), peer.c_str());
  // A row can take long to measure, so each is shown as soon as it is done, even when the output
  // goes to a pipe.
  std::fflush(stdout);
}

void PrintPair(const std::string& name, const Pair& pair) {
  PrintRow(name, Percent(pair.ours.Rate()), pair.peer ? Percent(pair.peer->Rate()) : "-");
}

// The SNR at which the CER falls to 5 %, by a sweep in 1 dB steps and
// interpolation between the two steps about it.
std::string FivePercentSnr(bool peer, int clips, std::size_t characters) {
  double previousSnr = 0;
  double previousRate = 1;
  for (double snr = -6; snr <= 16; snr += 1) {
    Condition row;
    row.wpm = 20;
    row.snrDb = snr;
    row.seed = 500;
    // The speed stays at 20 WPM and the pitch is drawn per clip. Our listener is measured in the
    // peer's sweep too, though only the peer's rate is then used.
    const Pair pair = Measure(row, clips, characters, false, true, peer);
    const double rate = peer ? pair.peer->Rate() : pair.ours.Rate();
    if (rate <= 0.05) {
      // At the first step there is no earlier one to interpolate from.
      if (snr == -6) {
        return "< -6 dB";
      }
      // The earlier rate was above 5 % and this one is not, so the divisor is positive. With 12 %
      // at -2 dB and 4 % at -1 dB: -2 + 0.07 / 0.08 = -1.125, printed as "-1.1 dB".
      const double at = previousSnr + (previousRate - 0.05) / (previousRate - rate);
      char text[32];
      // Rounded first, so that a little under zero shows as 0.0, not -0.0.
      std::snprintf(text, sizeof text, "%+.1f dB", std::round(at * 10) / 10 + 0.0);
      return text;
    }
    previousSnr = snr;
    previousRate = rate;
  }
  return "> +16 dB";
}

// CPU seconds per minute of audio. The peer's is -1 when it was not measured, which main prints as
// "-".
struct Timing {
  double cpuPerMinute;
  double peerCpuPerMinute;
};

Timing CpuPerMinute(double rate) {
  Condition condition;
  condition.sampleRate = rate;
  condition.snrDb = 10;
  condition.seed = 900;
  const hearing_test::Sample text = hearing_test::RandomText(400, condition.seed);
  const std::vector<float> samples = hearing_test::Record(text.morse, condition);
  const double minutes = static_cast<double>(samples.size()) / rate / 60;
  // Read after the recording is made, so that only the listening is timed.
  const double start = CpuSeconds();
  (void)hearing_test::Listen(samples, rate, 4096);
  Timing timing{(CpuSeconds() - start) / minutes, -1};
  // The peer hears 22050 Hz whatever our rate is, so it is timed in one of the three rows only.
  if (peerInstalled && rate == 48000) {
    Condition slow = condition;
    slow.sampleRate = 22050;
    const std::vector<float> peerSamples = hearing_test::Record(text.morse, slow);
    // The band-pass runs in this process and so stays out of the peer's figure; the shell that
    // starts the peer is in it.
    const double before = ChildCpuSeconds();
    (void)Peer(peerSamples, condition.toneHz);
    timing.peerCpuPerMinute = (ChildCpuSeconds() - before) / minutes;
  }
  return timing;
}

// Seconds from a code's end to when it is taken, fed live in 10 ms blocks.
std::string Latency(double wpm) {
  Condition condition;
  condition.wpm = wpm;
  condition.snrDb = 10;
  condition.seed = 950;
  const hearing_test::Sample text = hearing_test::RandomText(quick ? 60 : 200, condition.seed);
  const std::vector<float> samples = hearing_test::Record(text.morse, condition);
  hearing::MorseListener listener(condition.sampleRate);
  const std::size_t block = 480;
  std::vector<double> delays;
  for (std::size_t at = 0; at < samples.size(); at += block) {
    const std::size_t n = std::min(block, samples.size() - at);
    listener.Feed(std::span(samples).subspan(at, n));
    // Audio time, not clock time: the end of the block just fed. A delay therefore includes the
    // wait for the block to fill, but not the time spent computing.
    const double fed = static_cast<double>(at + n) / condition.sampleRate;
    for (const hearing::HeardSign& sign : listener.Take()) {
      if (sign.kind == hearing::HeardSign::Kind::kCode) {
        delays.push_back(fed - sign.end);
      }
    }
  }
  std::sort(delays.begin(), delays.end());
  char out[64];
  // The list is sorted, so its last entry is the worst. With an even count the median is the upper
  // of the two middle delays.
  std::snprintf(out, sizeof out, "%.2f / %.2f s", delays[delays.size() / 2], delays.back());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  quick = argc > 1 && std::string(argv[1]) == "--quick";
  // The shell's exit status is 0 only when it finds the command.
  peerInstalled = std::system("command -v multimon-ng >/dev/null 2>&1") == 0;
  const int clips = quick ? 2 : 4;
  const std::size_t characters = quick ? 150 : 300;
  std::printf("%d clips of %zu characters per row; multimon-ng %s\n\n", clips, characters,
              peerInstalled ? "with a 100 Hz band-pass at the pitch" : "not installed");
  PrintRow("condition (CER unless stated)", "Dorvexa", "multimon-ng");
  PrintRow("---", "---:", "---:");

  PrintRow("SNR for 5 % CER at 20 WPM", FivePercentSnr(false, clips, characters),
           peerInstalled ? FivePercentSnr(true, clips, characters) : "-");
  Condition row;
  row.seed = 1;
  for (const double snr : {0.0, 10.0}) {
    row.wpm = 20;
    row.snrDb = snr;
    PrintPair(snr == 0 ? "20 WPM, 0 dB" : "20 WPM, +10 dB",
              Measure(row, clips, characters, false, true));
  }
  row.snrDb = 10;
  for (const double wpm : {5.0, 12.0, 30.0, 40.0, 50.0, 60.0}) {
    row.wpm = wpm;
    // Slow Morse makes long recordings, so the 5 WPM row has a third of the text: 100 characters
    // instead of 300.
    const std::size_t n = wpm < 10 ? characters / 3 : characters;
    PrintPair(std::to_string(static_cast<int>(wpm)) + " WPM, +10 dB",
              Measure(row, clips, n, false, true));
  }
  Condition faded;
  faded.snrDb = 10;
  faded.fadeHz = 0.3;
  faded.fadeDepthDb = 15;
  faded.seed = 2;
  PrintPair("fading 0.3 Hz to -15 dB, +10 dB, 12-40 WPM",
            Measure(faded, clips, characters, true, true));
  // Where fading costs: the bottom of each swing is 5 dB under the noise,
  // which slower Morse, with more energy per dot, rides out better.
  for (const double wpm : {12.0, 20.0}) {
    // Takes effect only because Measure is told not to draw the speed; the row above drew it per
    // clip.
    faded.wpm = wpm;
    PrintPair("fading, as above, " + std::to_string(static_cast<int>(wpm)) + " WPM",
              Measure(faded, clips, characters, false, true));
  }
  Condition hand;
  hand.snrDb = 10;
  hand.jitter = 0.2;
  hand.seed = 3;
  PrintPair("hand-sent, 20 % jitter, +10 dB, 12-40 WPM",
            Measure(hand, clips, characters, true, true));
  Condition corpus;
  corpus.snrDb = 10;
  corpus.seed = 4;
  PrintPair("12-40 WPM, 500-1000 Hz, +10 dB", Measure(corpus, clips, characters, true, true));
  for (const double snr : {0.0, 10.0}) {
    Condition phone;
    phone.sampleRate = 8000;
    phone.telephone = true;
    phone.snrDb = snr;
    phone.seed = 5;
    PrintPair(
        snr == 0 ? "8 kHz telephone band, 20 WPM, 0 dB" : "8 kHz telephone band, 20 WPM, +10 dB",
        Measure(phone, clips, characters, false, true, false));
  }
  Condition other;
  other.snrDb = 10;
  other.otherOffsetHz = 150;
  other.otherLevelDb = -6;
  other.seed = 6;
  PrintPair("second signal 150 Hz away, -6 dB, +10 dB",
            Measure(other, clips, characters, true, true));
  Condition farnsworth;
  farnsworth.wpm = 18;
  farnsworth.farnsworthWpm = 8;
  farnsworth.snrDb = 10;
  farnsworth.seed = 7;
  PrintPair("Farnsworth 18/8 WPM, +10 dB", Measure(farnsworth, clips, characters / 2, false, true));
  // Neither speed nor pitch is drawn here, as that would overwrite the 15 WPM and 400 Hz the drift
  // starts from.
  Condition drift;
  drift.wpm = 15;
  drift.speedDrift = 1;
  drift.pitchDriftHz = 300;
  drift.toneHz = 400;
  drift.snrDb = 10;
  drift.seed = 8;
  PrintPair("15->30 WPM, 400->700 Hz drift, +10 dB",
            Measure(drift, clips, characters, false, false));
  for (const double hz : {200.0, 2000.0}) {
    Condition edge;
    edge.toneHz = hz;
    edge.snrDb = 10;
    edge.seed = 9;
    PrintPair(std::to_string(static_cast<int>(hz)) + " Hz, 20 WPM, +10 dB",
              Measure(edge, clips, characters, false, false));
  }
  {
    // Noise with no Morse in it, so every character printed is a false one.
    hearing_test::Random random(11);
    std::vector<float> white(60 * 48000);
    const double deviation =
        std::sqrt(hearing_test::kToneAmplitude * hearing_test::kToneAmplitude / 2 * 48);
    for (float& v : white) {
      v = static_cast<float>(deviation * random.Normal());
    }
    const std::u16string heard = Ours(white, 48000);
    std::string peer = "-";
    if (peerInstalled) {
      std::vector<float> white22(60 * 22050);
      // The factor follows the sample rate to keep the noise per hertz equal for both programs:
      // its variance spreads over half the rate, and 48 / 24000 = 22.05 / 11025 = 1/500 of the
      // tone's power.
      const double deviation22 =
          std::sqrt(hearing_test::kToneAmplitude * hearing_test::kToneAmplitude / 2 * 22.05);
      for (float& v : white22) {
        v = static_cast<float>(deviation22 * random.Normal());
      }
      std::u16string peerText = Peer(white22, 700);
      std::size_t printed = 0;
      for (const char16_t c : peerText) {
        printed += c != u' ' ? 1 : 0;
      }
      peer = std::to_string(printed);
    }
    std::size_t printed = 0;
    for (const char16_t c : heard) {
      printed += c != u' ' ? 1 : 0;
    }
    PrintRow("a minute of noise alone: characters printed", std::to_string(printed), peer);
  }
  for (const double rate : {8000.0, 48000.0, 192000.0}) {
    const Timing timing = CpuPerMinute(rate);
    char ours[32];
    char peer[32] = "-";
    std::snprintf(ours, sizeof ours, "%.3f s", timing.cpuPerMinute);
    if (timing.peerCpuPerMinute >= 0) {
      std::snprintf(peer, sizeof peer, "%.3f s (22 kHz)", timing.peerCpuPerMinute);
    }
    PrintRow("CPU per audio minute at " + std::to_string(static_cast<int>(rate)) + " Hz", ours,
             peer);
  }
  for (const double wpm : {5.0, 12.0, 20.0, 40.0}) {
    PrintRow("latency, median / worst, " + std::to_string(static_cast<int>(wpm)) + " WPM",
             Latency(wpm), "-");
  }
  return 0;
}
