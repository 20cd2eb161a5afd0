#include <benchmark/benchmark.h>

#include <QApplication>
#include <map>
#include <memory>

#include "bench/czech_prose.h"
#include "textview/text_view.h"
#include "ui/caption_label.h"
#include "ui/frm_morse.h"
#include "ui/picture_box.h"

namespace {

constexpr std::size_t kMegabyte = 1'000'000;  // characters of prose, a little over 1 MB in UTF-8

template <typename Control>
Control* Named(const QWidget& window, const char* name) {
  return window.findChild<Control*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

// The prose for a size, and its Morse, made once.
const QString& Prose(std::size_t megabytes) {
  static std::map<std::size_t, QString> made;
  auto& text = made[megabytes];
  if (text.isEmpty()) {
    text = QString::fromStdU16String(CzechProse(megabytes * kMegabyte, 1));
  }
  return text;
}

struct Shown {
  std::unique_ptr<ui::FrmMorse> window;
  textview::TextView* input;
  textview::TextView* output;
  ui::PictureBox* translate;
};

Shown ShowWindow() {
  Shown shown{std::make_unique<ui::FrmMorse>(), nullptr, nullptr, nullptr};
  shown.input = Named<textview::TextView>(*shown.window, "txtVstup");
  shown.output = Named<textview::TextView>(*shown.window, "txtVystup");
  shown.translate = Named<ui::PictureBox>(*shown.window, "imgEnter");
  shown.window->show();
  QCoreApplication::processEvents();
  return shown;
}

// Until the user sees it: pending layout and paint events handled, and the
// output box painted.
void LetTheWindowShowIt(const Shown& shown) {
  QCoreApplication::processEvents();
  shown.output->viewport()->repaint();
}

void Report(benchmark::State& state, qsizetype inputLength, const Shown& shown) {
  const double input = static_cast<double>(inputLength);
  state.counters["input_chars"] = input;
  state.counters["output_chars"] = static_cast<double>(shown.output->characterCount());
  state.counters["input_chars_per_s"] = benchmark::Counter(
      input * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void EncodeProse(benchmark::State& state) {
  const QString& prose = Prose(static_cast<std::size_t>(state.range(0)));
  Shown shown = ShowWindow();
  shown.input->setPlainText(prose);
  LetTheWindowShowIt(shown);
  for (auto _ : state) {
    shown.translate->Click();
    LetTheWindowShowIt(shown);
  }
  Report(state, prose.size(), shown);
}

void DecodeMorse(benchmark::State& state) {
  const QString& prose = Prose(static_cast<std::size_t>(state.range(0)));
  Shown shown = ShowWindow();
  shown.input->setPlainText(prose);
  shown.translate->Click();
  const QString morse = shown.output->toPlainText();
  Named<ui::CaptionLabel>(*shown.window, "lblSmerDekodovani")->Click();
  shown.input->setPlainText(morse);
  LetTheWindowShowIt(shown);
  for (auto _ : state) {
    shown.translate->Click();
    LetTheWindowShowIt(shown);
  }
  Report(state, morse.size(), shown);
}

// The toolkit's floor: the encoder's output written into the box in one
// setPlainText and shown, with no translation at all.
void SetPlainTextFloor(benchmark::State& state) {
  const QString& prose = Prose(static_cast<std::size_t>(state.range(0)));
  Shown shown = ShowWindow();
  shown.input->setPlainText(prose);
  shown.translate->Click();
  const QString morse = shown.output->toPlainText();
  for (auto _ : state) {
    shown.output->setPlainText(morse);
    LetTheWindowShowIt(shown);
  }
  Report(state, prose.size(), shown);
}

}  // namespace

BENCHMARK(EncodeProse)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DecodeMorse)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SetPlainTextFloor)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
