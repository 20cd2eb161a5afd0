// What a screen reader costs a text view on long texts: the questions it
// asks on every key (the caret, and the line, word, character and sentence
// around it), the geometry it asks for, an edit through the editable
// interface, and the whole paragraph, the one answer that is as long as the
// text. Each figure is the time of one call, the caret in the middle of:
// (a) one line of 20 M Morse characters, (b) 5 M characters of Czech prose in
// one paragraph, (d) 200 M Morse characters without a line break. Select them
// with --benchmark_filter (a_, b_, d_).

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "bench/czech_prose.h"
#include "engine/encoder.h"
#include "textview/text_view.h"
#include "textview/text_view_accessible.h"

namespace {

using textview::TextView;

struct Text {
  const char* name;
  std::size_t length;  // characters
  bool morse;
};

constexpr Text kTexts[] = {
    {"a_morse_line_20M", 20'000'000, true},
    {"b_prose_paragraph_5M", 5'000'000, false},
    {"d_morse_no_break_200M", 200'000'000, true},
};

QString MakeText(const Text& text) {
  // One million characters made, repeated: the view cares for the length.
  std::u16string prose = CzechProse(std::min<std::size_t>(text.length, 1'000'000), 1);
  std::replace(prose.begin(), prose.end(), u'\r', u' ');
  std::replace(prose.begin(), prose.end(), u'\n', u' ');
  std::u16string made;
  if (text.morse) {
    engine::EncodeText(prose, made, [](std::u16string_view) {});
  } else {
    made = std::move(prose);
  }
  QString content = QString::fromStdU16String(made).repeated(
      static_cast<qsizetype>(text.length / made.size() + 1));
  content.truncate(static_cast<qsizetype>(text.length));
  return content;
}

// The box of the window, as the input box shows Morse or prose.
std::unique_ptr<textview::TextView> MakeView(const Text& text) {
  auto view = std::make_unique<textview::TextView>();
  QFont font(text.morse ? QStringLiteral("Courier New") : QStringLiteral("Times New Roman"));
  font.setPixelSize(text.morse ? 12 : 13);
  view->setFont(font);
  view->setWordWrapMode(text.morse ? QTextOption::WrapAnywhere
                                   : QTextOption::WrapAtWordBoundaryOrAnywhere);
  view->setFrameShape(QFrame::NoFrame);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->resize(201, 161);
  view->setPlainText(MakeText(text));
  view->show();
  view->setCaretPosition(view->characterCount() / 2);
  view->ensureCursorVisible();
  QCoreApplication::processEvents();
  return view;
}

// The view of the text whose benchmarks run; one at a time, for the memory.
const Text* shownText = nullptr;
std::unique_ptr<textview::TextView> shown;

QAccessibleInterface& Interface(const Text& text) {
  if (shownText != &text) {
    shown.reset();
    shown = MakeView(text);
    shownText = &text;
  }
  return *QAccessible::queryAccessibleInterface(shown.get());
}

using Query = std::function<void(QAccessibleInterface&)>;

void Segment(QAccessibleInterface& box, QAccessible::TextBoundaryType type) {
  QAccessibleTextInterface& text = *box.textInterface();
  int start = 0;
  int end = 0;
  benchmark::DoNotOptimize(text.textAtOffset(text.cursorPosition(), type, &start, &end));
}

const std::pair<const char*, Query> kQueries[] = {
    {"line_at_caret", [](QAccessibleInterface& box) { Segment(box, QAccessible::LineBoundary); }},
    {"word_at_caret", [](QAccessibleInterface& box) { Segment(box, QAccessible::WordBoundary); }},
    {"character_at_caret",
     [](QAccessibleInterface& box) { Segment(box, QAccessible::CharBoundary); }},
    {"sentence_at_caret",
     [](QAccessibleInterface& box) { Segment(box, QAccessible::SentenceBoundary); }},
    {"line_after_caret",
     [](QAccessibleInterface& box) {
       QAccessibleTextInterface& text = *box.textInterface();
       int start = 0;
       int end = 0;
       benchmark::DoNotOptimize(
           text.textAfterOffset(text.cursorPosition(), QAccessible::LineBoundary, &start, &end));
     }},
    {"character_rect_and_back",
     [](QAccessibleInterface& box) {
       QAccessibleTextInterface& text = *box.textInterface();
       benchmark::DoNotOptimize(
           text.offsetAtPoint(text.characterRect(text.cursorPosition()).center()));
     }},
    {"insert_and_undo",
     [](QAccessibleInterface& box) {
       box.editableTextInterface()->insertText(box.textInterface()->cursorPosition(),
                                               QStringLiteral("e"));
       shown->undo();
     }},
    {"whole_paragraph",
     [](QAccessibleInterface& box) { Segment(box, QAccessible::ParagraphBoundary); }},
};

void RegisterAll() {
  for (const Text& text : kTexts) {
    for (const auto& [name, query] : kQueries) {
      benchmark::RegisterBenchmark((std::string(text.name) + "/" + name).c_str(),
                                   [&text, &query = query](benchmark::State& state) {
                                     QAccessibleInterface& box = Interface(text);
                                     for (auto _ : state) {
                                       query(box);
                                     }
                                   })
          ->Unit(benchmark::kMillisecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  QAccessible::installFactory(textview::TextViewAccessible);
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  shown.reset();  // its widgets go before the application does
  benchmark::Shutdown();
  return 0;
}
