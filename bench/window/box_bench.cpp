// How fast a text box answers the user on long texts: the window's input box
// against a bare QPlainTextEdit of the same size, face and wrap, the
// toolkit's floor. Each sample of an interaction is timed from the event until
// the box has painted; the p95 over the samples is the figure that counts.
//
// The texts: (a) one line of 20 M Morse characters, (b) 5 M characters of
// Czech prose in one paragraph, (c) 50 M characters of prose in ordinary
// lines, (d) 200 M Morse characters without a line break. Select them with
// --benchmark_filter. Qt 6.4 crashes laying out text (d), so a run without a
// filter leaves the bare box's (d) out; --benchmark_filter=bare/d_ runs it. DORVEXA_BOX_BENCH_SCALE
// shrinks every text for a quick run, DORVEXA_BOX_BENCH_SAMPLES sets the
// samples of each interaction (20) and DORVEXA_BOX_BENCH_BUDGET_S the seconds
// after which an interaction takes no more (30). Run one pair per process
// (--benchmark_filter=ours/a_) for its memory figure.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "bench/czech_prose.h"
#include "engine/encoder.h"
#include "textview/text_view.h"
#include "ui/caption_label.h"
#include "ui/direction_fonts.h"
#include "ui/frm_morse.h"

namespace {

struct Text {
  const char* name;
  std::size_t length;  // characters
  bool morse;
  bool lineBreaks;
  bool inPlainFace = false;  // Morse shown in the box's face for plain text
  bool spaceless = false;    // a pattern of Morse signs alone, without a break among them
};

constexpr Text kTexts[] = {
    {"a_morse_line_20M", 20'000'000, true, false},
    {"b_prose_paragraph_5M", 5'000'000, false, false},
    {"c_prose_lines_50M", 50'000'000, false, true},
    {"d_morse_no_break_200M", 200'000'000, true, false},
    {"e_morse_signs_20M_plain_face", 20'000'000, true, false, true, true},
};

double Scale() {
  bool ok = false;
  const double scale = qEnvironmentVariable("DORVEXA_BOX_BENCH_SCALE").toDouble(&ok);
  return ok && scale > 0 ? scale : 1.0;
}

std::size_t Scaled(std::size_t length) {
  return static_cast<std::size_t>(static_cast<double>(length) * Scale());
}

QString MakeText(const Text& text) {
  const std::size_t length = Scaled(text.length);
  std::u16string prose =
      CzechProse(text.morse ? length / 3 + 16 : length, 1);  // Morse is over 3 signs a letter
  if (!text.lineBreaks) {
    std::replace(prose.begin(), prose.end(), u'\r', u' ');
    std::replace(prose.begin(), prose.end(), u'\n', u' ');
  }
  if (!text.morse) {
    return QString::fromStdU16String(prose);
  }
  std::u16string morse;
  if (text.spaceless) {
    // Lines of such a pattern meet their old breaks again after an edit only
    // thousands of lines on.
    morse = u".-..--.-.";
  } else {
    engine::EncodeText(prose, morse, [](std::u16string_view) {});
  }
  while (morse.size() < length) {
    morse += morse.substr(0, length - morse.size());
  }
  morse.resize(length);
  return QString::fromStdU16String(morse);
}

long ResidentKilobytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) {
    return 0;
  }
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) {
      return line.mid(6).trimmed().split(' ').first().toLong();
    }
  }
  return 0;
}

QFont BoxFont(bool morse) {
  return ui::SkinFont(QFont(), morse ? ui::kMorseBoxFont : ui::kPlainBoxFont);
}

// One box holding one text, kept while the benchmarks of that pair run.
class Fixture {
 public:
  Fixture(bool ours, const Text& text) : ours_(ours), morse_(text.morse && !text.inPlainFace) {
    if (ours) {
      window_ = std::make_unique<ui::FrmMorse>();
      direction_ = window_->findChild<ui::CaptionLabel*>(QStringLiteral("lblSmerDekodovani"));
      if (morse_) {
        direction_->Click();  // Morse is typed or pasted into the input box after a switch
      }
      ourBox_ = window_->findChild<textview::TextView*>(QStringLiteral("txtVstup"));
      box_ = ourBox_;
      window_->show();
    } else {
      bare_ = std::make_unique<QPlainTextEdit>();
      bare_->resize(201, 161);
      bare_->setFrameShape(QFrame::NoFrame);
      bare_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      bare_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      bare_->setWordWrapMode(text.morse ? QTextOption::WrapAnywhere
                                        : QTextOption::WrapAtWordBoundaryOrAnywhere);
      bare_->setFont(BoxFont(morse_));
      box_ = bare_.get();
      bare_->show();
    }
    QCoreApplication::processEvents();
    const long before = ResidentKilobytes();
    {
      const QString content = MakeText(text);
      characters_ = content.size();
      QElapsedTimer timer;
      timer.start();
      if (ours_) {
        ourBox_->setPlainText(content);
      } else {
        bare_->setPlainText(content);
      }
      Settle();
      setMilliseconds_ = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
    // What the box keeps, without the made text's copies.
    malloc_trim(0);
    memoryKilobytes_ = ResidentKilobytes() - before;
    box_->setFocus();
    MoveCaretTo(characters_ / 2);
  }

  QAbstractScrollArea& Box() { return *box_; }
  qsizetype Characters() const { return characters_; }
  double SetMilliseconds() const { return setMilliseconds_; }
  double MemoryPerTextByte() const {
    return static_cast<double>(memoryKilobytes_) * 1024.0 /
           (2.0 * static_cast<double>(characters_));
  }

  // Until the user sees it: pending events handled and the text area painted.
  void Settle() {
    QCoreApplication::processEvents();
    box_->viewport()->repaint();
  }

  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
    QTest::sendKeyEvent(QTest::Click, box_, key, text, modifiers);
  }

  void MoveCaretTo(qsizetype position) {
    if (ours_) {
      ourBox_->setCaretPosition(position);
    } else {
      QTextCursor caret = bare_->textCursor();
      caret.setPosition(static_cast<int>(position));
      bare_->setTextCursor(caret);
    }
    Settle();
  }

  void Wheel(int delta) {
    const QPointF at(box_->viewport()->width() / 2.0, box_->viewport()->height() / 2.0);
    QWheelEvent event(at, box_->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(box_->viewport(), &event);
  }

  void DragScrollBarTo(int value) {
    QScrollBar* bar = box_->verticalScrollBar();
    bar->setSliderDown(true);
    bar->setSliderPosition(value);
    bar->setSliderDown(false);
  }

  void SwitchDirection() {
    if (ours_) {
      direction_->Click();
    } else {
      switched_ = !switched_;
      box_->setFont(BoxFont(morse_ != switched_));
    }
  }

  // Whether the text area shows any text: white glyphs on the blue or white box.
  bool ShowsText() {
    const QImage shot = box_->viewport()->grab().toImage();
    const QColor background = shot.pixelColor(0, 0);
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        if (shot.pixelColor(x, y) != background) {
          return true;
        }
      }
    }
    return false;
  }

 private:
  bool ours_;
  bool morse_;
  bool switched_ = false;
  std::unique_ptr<ui::FrmMorse> window_;
  std::unique_ptr<QPlainTextEdit> bare_;
  textview::TextView* ourBox_ = nullptr;
  QAbstractScrollArea* box_ = nullptr;
  ui::CaptionLabel* direction_ = nullptr;
  qsizetype characters_ = 0;
  double setMilliseconds_ = 0;
  long memoryKilobytes_ = 0;
};

// One fixture at a time, so the memory of one pair is not counted in the next.
std::unique_ptr<Fixture> current;
std::pair<bool, const Text*> currentKey{false, nullptr};

Fixture& FixtureFor(bool ours, const Text& text) {
  if (current == nullptr || currentKey != std::pair<bool, const Text*>(ours, &text)) {
    current.reset();
    current = std::make_unique<Fixture>(ours, text);
    currentKey = {ours, &text};
  }
  return *current;
}

using Interaction = std::function<void(Fixture&, int sample)>;

// Before the first sample the caret goes near the start; before each, the
// box is left to its idle work for the time between two keys.
Interaction PaceNearStart(int milliseconds) {
  return [milliseconds](Fixture& f, int sample) {
    if (sample == 0) {
      f.Key(Qt::Key_Home, Qt::ControlModifier);
      f.Key(Qt::Key_Right);
      f.Key(Qt::Key_Right);
    }
    QTest::qWait(milliseconds);
  };
}

// The untimed step before a sample and the timed one.
struct Step {
  const char* name;
  Interaction prepare;
  Interaction act;
};

const Step kSteps[] = {
    {"type", nullptr, [](Fixture& f, int) { f.Key(Qt::Key_E, {}, QStringLiteral("e")); }},
    {"backspace", nullptr,
     [](Fixture& f, int) { f.Key(Qt::Key_Backspace, {}, QStringLiteral("\b")); }},
    {"ctrl_end", [](Fixture& f, int) { f.Key(Qt::Key_Home, Qt::ControlModifier); },
     [](Fixture& f, int) { f.Key(Qt::Key_End, Qt::ControlModifier); }},
    {"ctrl_home", [](Fixture& f, int) { f.Key(Qt::Key_End, Qt::ControlModifier); },
     [](Fixture& f, int) { f.Key(Qt::Key_Home, Qt::ControlModifier); }},
    {"page_down", nullptr, [](Fixture& f, int) { f.Key(Qt::Key_PageDown); }},
    {"page_up", nullptr, [](Fixture& f, int) { f.Key(Qt::Key_PageUp); }},
    {"wheel", nullptr, [](Fixture& f, int sample) { f.Wheel(sample % 2 == 0 ? -120 : 120); }},
    {"scroll_bar_drag", nullptr,
     [](Fixture& f, int sample) {
       std::mt19937 random(static_cast<unsigned>(sample));
       QScrollBar* bar = f.Box().verticalScrollBar();
       f.DragScrollBarTo(std::uniform_int_distribution<int>(0, bar->maximum())(random));
     }},
    {"direction_switch", nullptr, [](Fixture& f, int) { f.SwitchDirection(); }},
    // A selection of the whole text, and a key that changes it: each is the
    // X selection (run under X to count it).
    {"select_all", [](Fixture& f, int) { f.Key(Qt::Key_Home, Qt::ControlModifier); },
     [](Fixture& f, int) { f.Key(Qt::Key_A, Qt::ControlModifier); }},
    {"shift_left_after_select_all", [](Fixture& f, int) { f.Key(Qt::Key_A, Qt::ControlModifier); },
     [](Fixture& f, int) { f.Key(Qt::Key_Left, Qt::ShiftModifier); }},
    // Keys at a typist's pace near the start, the box idle between them.
    {"type_near_start_10_keys_a_second", PaceNearStart(100),
     [](Fixture& f, int) { f.Key(Qt::Key_Minus, {}, QStringLiteral("-")); }},
    {"type_near_start_25_keys_a_second", PaceNearStart(40),
     [](Fixture& f, int) { f.Key(Qt::Key_Minus, {}, QStringLiteral("-")); }},
};

double Budget() {
  bool ok = false;
  const double seconds = qEnvironmentVariable("DORVEXA_BOX_BENCH_BUDGET_S").toDouble(&ok);
  return ok && seconds > 0 ? seconds : 30.0;
}

int Samples() {
  bool ok = false;
  const int samples = qEnvironmentVariableIntValue("DORVEXA_BOX_BENCH_SAMPLES", &ok);
  return ok && samples > 0 ? samples : 20;
}

// The sample at rank `fraction` of the sorted samples, as the p95 is read.
double Rank(std::vector<double> samples, double fraction) {
  std::sort(samples.begin(), samples.end());
  const auto rank =
      static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
  return samples[std::max<std::size_t>(rank, 1) - 1];
}

// Up to Samples() samples, fewer once the interaction's time budget is spent
// (a sample of the bare box can take minutes); the reported time is the p95.
void Interact(benchmark::State& state, bool ours, const Text& text, const Step& step) {
  Fixture& fixture = FixtureFor(ours, text);
  for (auto _ : state) {
    std::vector<double> samples;
    int blank = 0;
    QElapsedTimer spent;
    spent.start();
    while (static_cast<int>(samples.size()) < Samples() &&
           (samples.empty() || static_cast<double>(spent.elapsed()) / 1e3 < Budget())) {
      const int sample = static_cast<int>(samples.size());
      if (step.prepare) {
        step.prepare(fixture, sample);
        fixture.Settle();
      }
      QElapsedTimer timer;
      timer.start();
      step.act(fixture, sample);
      fixture.Settle();
      samples.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
      blank += fixture.ShowsText() ? 0 : 1;
    }
    state.SetIterationTime(Rank(samples, 0.95) / 1e3);
    state.counters["p95_ms"] = Rank(samples, 0.95);
    state.counters["median_ms"] = Rank(samples, 0.5);
    state.counters["max_ms"] = Rank(samples, 1.0);
    state.counters["samples"] = static_cast<double>(samples.size());
    state.counters["blank_views"] = blank;
  }
  state.counters["set_text_ms"] = fixture.SetMilliseconds();
  state.counters["memory_per_text_byte"] = fixture.MemoryPerTextByte();
  state.counters["characters"] = static_cast<double>(fixture.Characters());
}

void RegisterAll(bool withHugeText) {
  for (const Text& text : kTexts) {
    for (const bool ours : {true, false}) {
      if (!ours && text.length > 100'000'000 && !withHugeText) {
        continue;
      }
      for (const Step& step : kSteps) {
        const std::string name =
            std::string(ours ? "ours/" : "bare/") + text.name + "/" + step.name;
        benchmark::RegisterBenchmark(
            name.c_str(),
            [ours, &text, &step](benchmark::State& state) { Interact(state, ours, text, step); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  RegisterAll(std::any_of(argv + 1, argv + argc, [](const char* argument) {
    return std::string_view(argument).starts_with("--benchmark_filter");
  }));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  current.reset();  // its widgets go before the application does
  benchmark::Shutdown();
  return 0;
}
