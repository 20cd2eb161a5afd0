#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <map>
#include <memory>

#include "bench/czech_prose.h"
#include "engine/code_table.h"
#include "engine/decoder.h"
#include "textview/text_view.h"
#include "ui/box_text_conversion.h"
#include "ui/caption_label.h"
#include "ui/frm_morse.h"
#include "ui/picture_box.h"

namespace {

constexpr std::size_t kMegabyte = 1'000'000;  // characters of prose, a little over 1 MB in UTF-8

template <typename Control>
Control* Named(const QWidget& window, const char* name) {
  // Null unless a direct child has both this object name and this type, so the names passed in
  // must match the window's.
  return window.findChild<Control*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

// The prose for a size, and its Morse, made once.
const QString& Prose(std::size_t megabytes) {
  static std::map<std::size_t, QString> made;
  // References into a std::map survive later insertions, so a caller may keep this one while
  // another size is added.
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
  // repaint() paints before it returns, where update() would only queue the work and could leave
  // it outside the timed pass.
  shown.output->viewport()->repaint();
}

void Report(benchmark::State& state, qsizetype inputLength, const Shown& shown) {
  const double input = static_cast<double>(inputLength);
  state.counters["input_chars"] = input;
  state.counters["output_chars"] = static_cast<double>(shown.output->characterCount());
  // The rate divides by the time of the whole loop, hence the product: 1,000,000 characters over 5
  // passes in 2 s give 2,500,000 per second.
  state.counters["input_chars_per_s"] = benchmark::Counter(
      input * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The heap in use, in bytes: what the program holds, whatever the allocator
// keeps of memory freed before.
double HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

// The translation's input: the prose to encode, or its Morse to decode.
QString InputOf(bool decode, std::size_t megabytes) {
  if (!decode) {
    return Prose(megabytes);
  }
  static std::map<std::size_t, QString> morse;
  auto& text = morse[megabytes];
  if (text.isEmpty()) {
    Shown shown = ShowWindow();
    shown.input->setPlainText(Prose(megabytes));
    shown.translate->Click();
    text = shown.output->toPlainText();
  }
  return text;
}

// The memory the two boxes' texts take above the idle window, as a multiple
// of their UTF-16 size, measured after the last translation.
void ReportMemory(benchmark::State& state, const Shown& shown, double idle) {
  const double held =
      2.0 * static_cast<double>(shown.input->characterCount() + shown.output->characterCount());
  state.counters["memory_x_text"] = (HeapInUse() - idle) / held;
}

void Translate(benchmark::State& state, bool decode) {
  const QString input = InputOf(decode, static_cast<std::size_t>(state.range(0)));
  Shown shown = ShowWindow();
  const double idle = HeapInUse();
  if (decode) {
    Named<ui::CaptionLabel>(*shown.window, "lblSmerDekodovani")->Click();
  }
  shown.input->setPlainText(input);
  LetTheWindowShowIt(shown);
  for (auto _ : state) {
    shown.translate->Click();
    LetTheWindowShowIt(shown);
  }
  Report(state, input.size(), shown);
  ReportMemory(state, shown, idle);
}

void EncodeProse(benchmark::State& state) { Translate(state, false); }
void DecodeMorse(benchmark::State& state) { Translate(state, true); }

// The toolkit's floor: a bare QPlainTextEdit of the output box's size and
// face, shown in a window of its own, given the translation's output in one
// setPlainText and painted, as the window's run is timed from the command
// until the output box is painted.
void BareSetPlainText(benchmark::State& state, bool decode) {
  const std::size_t megabytes = static_cast<std::size_t>(state.range(0));
  const QString input = InputOf(decode, megabytes);
  QString output;
  QFont face;
  QSize size;
  {
    Shown shown = ShowWindow();
    if (decode) {
      Named<ui::CaptionLabel>(*shown.window, "lblSmerDekodovani")->Click();
    }
    shown.input->setPlainText(input);
    shown.translate->Click();
    output = shown.output->toPlainText();
    face = shown.output->font();
    size = shown.output->size();
  }
  QPlainTextEdit bare;
  bare.setFrameShape(QFrame::NoFrame);
  bare.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  bare.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  bare.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  bare.setFont(face);
  bare.resize(size);
  bare.show();
  QCoreApplication::processEvents();
  const double idle = HeapInUse();
  for (auto _ : state) {
    bare.setPlainText(output);
    QCoreApplication::processEvents();
    bare.viewport()->repaint();
  }
  state.counters["input_chars"] = static_cast<double>(input.size());
  state.counters["output_chars"] = static_cast<double>(output.size());
  state.counters["memory_x_text"] =
      (HeapInUse() - idle) / (2.0 * static_cast<double>(output.size()));
}

void BareEncodeOutput(benchmark::State& state) { BareSetPlainText(state, false); }
void BareDecodeOutput(benchmark::State& state) { BareSetPlainText(state, true); }

// A paste of prose into the empty input box, from the command until the box
// is painted, and the memory the box holds after it above the window before,
// the clipboard's own copy of the text left out.
void PasteProse(benchmark::State& state) {
  const QString& prose = Prose(static_cast<std::size_t>(state.range(0)));
  Shown shown = ShowWindow();
  QGuiApplication::clipboard()->setText(prose);
  double idle = 0;
  for (auto _ : state) {
    state.PauseTiming();
    shown.input->clear();
    idle = HeapInUse();
    state.ResumeTiming();
    shown.input->paste();
    QCoreApplication::processEvents();
    shown.input->viewport()->repaint();
  }
  state.counters["input_chars"] = static_cast<double>(prose.size());
  state.counters["memory_x_text"] =
      (HeapInUse() - idle) / (2.0 * static_cast<double>(prose.size()));
  QGuiApplication::clipboard()->clear();
}

// The engine's decoder alone on the same Morse, for the window's decode path.
void EngineDecoder(benchmark::State& state) {
  const QString morse = InputOf(true, static_cast<std::size_t>(state.range(0)));
  // As the window gives it: each line break as "\r\n".
  const std::u16string input =
      QString(morse).replace(u'\n', QStringLiteral("\r\n")).toStdU16String();
  const engine::CodeTable& table = engine::FilledCodeTable();
  for (auto _ : state) {
    std::u16string output;
    engine::DecodeMorse(table, input, output);
    benchmark::DoNotOptimize(output.data());
    state.counters["output_chars"] = static_cast<double>(output.size());
  }
  state.counters["input_chars"] = static_cast<double>(input.size());
}

// The window's decode path on its own: the input box handed over as the
// window hands it to the run, and decoded, up to the output box.
void DecodePath(benchmark::State& state) {
  const QString morse = InputOf(true, static_cast<std::size_t>(state.range(0)));
  textview::TextView box;
  box.setPlainText(morse);
  const engine::CodeTable& table = engine::FilledCodeTable();
  for (auto _ : state) {
    std::u16string output;
    engine::MorsePieceDecoder decoder(table);
    ui::HandEngineTextOfBox(box, [&](std::u16string_view piece, std::size_t toCome) {
      return decoder.Decode(piece, toCome, output);
    });
    benchmark::DoNotOptimize(output.data());
    state.counters["output_chars"] = static_cast<double>(output.size());
  }
  state.counters["input_chars"] = static_cast<double>(box.characterCount());
}

// The output box alone given the decoded text, as a run ends: the window's
// decode run less this is its path up to the box, the input box read and
// decoded.
void OutputBoxOfDecode(benchmark::State& state) {
  const QString morse = InputOf(true, static_cast<std::size_t>(state.range(0)));
  Shown shown = ShowWindow();
  Named<ui::CaptionLabel>(*shown.window, "lblSmerDekodovani")->Click();
  shown.input->setPlainText(morse);
  shown.translate->Click();
  const QString output = shown.output->toRawText();
  for (auto _ : state) {
    shown.output->setPlainText(output);
    LetTheWindowShowIt(shown);
  }
  state.counters["output_chars"] = static_cast<double>(output.size());
}

}  // namespace

// Every case at 1, 10 and 100 M characters of prose, timed as the user waits.
void Megabytes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Each size's window run beside its floor, so that one run compares them.
BENCHMARK(EncodeProse)->Apply(Megabytes);
BENCHMARK(BareEncodeOutput)->Apply(Megabytes);
BENCHMARK(DecodeMorse)->Apply(Megabytes);
BENCHMARK(BareDecodeOutput)->Apply(Megabytes);
BENCHMARK(PasteProse)->Apply(Megabytes);
BENCHMARK(OutputBoxOfDecode)->Apply(Megabytes);
BENCHMARK(EngineDecoder)->Apply(Megabytes);
BENCHMARK(DecodePath)->Apply(Megabytes);

int main(int argc, char** argv) {
  // Must precede QApplication, which picks its platform plugin on construction; a value already
  // set is kept.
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
