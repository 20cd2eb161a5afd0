#include "ui/box_listening.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/code_table.h"
#include "tests/ui/box_menu.h"
#include "tests/ui/window_controls.h"
#include "ui/direction_fonts.h"
#include "ui/frm_morse.h"
#include "ui/mono_samples.h"
#include "ui/morse_hearer.h"
#include "ui/text_box.h"

// The tests run with no sound server, as on a machine without a sound device.
namespace {

// An input that hears what the test tells it.
class FakeSource : public ui::SignSource {
 public:
  bool HasInput() const override { return hasInput; }
  void Start() override { ++starts; }
  void Stop() override { ++stops; }

  // Signs as codes, "" for a word gap.
  void Hear(const std::vector<std::string>& codes) {
    std::vector<hearing::HeardSign> signs;
    for (const std::string& code : codes) {
      hearing::HeardSign sign;
      sign.kind =
          code.empty() ? hearing::HeardSign::Kind::kWordGap : hearing::HeardSign::Kind::kCode;
      sign.code = code;
      signs.push_back(sign);
    }
    emit heard(signs);
  }
  void End() { emit ended(); }

  bool hasInput = true;
  int starts = 0;
  int stops = 0;
};

// A box with listening as the window wires it, the direction at the test's hand.
struct ListeningBox {
  ListeningBox() : box(ui::kPlainBoxFont, nullptr) {
    table.Fill();
    auto fake = std::make_unique<FakeSource>();
    source = fake.get();
    listening = std::make_unique<ui::BoxListening>(
        nullptr, box, table, [this] { return takesMorse; }, std::move(fake));
    box.resize(201, 161);
  }

  // The listening entry of the box's menu, as the window puts it before "Přehrát".
  QString EntryText() {
    QMenu menu;
    QAction* play = menu.addAction(QStringLiteral("Přehrát"));
    listening->AddEntry(menu, play);
    const QStringList texts = Texts(menu);
    return texts.size() == 2 && texts[1] == QStringLiteral("Přehrát") ? texts[0] : QString();
  }

  void Choose(const QString& text) {
    QMenu menu;
    listening->AddEntry(menu, nullptr);
    QAction* entry = Entry(menu, text);
    QVERIFY2(entry != nullptr && entry->isEnabled(), qPrintable(text));
    entry->trigger();
  }

  engine::CodeTable table;
  ui::TextBox box;
  FakeSource* source = nullptr;
  std::unique_ptr<ui::BoxListening> listening;
  bool takesMorse = false;
};

template <typename Sample, std::size_t N>
QByteArray Bytes(const std::array<Sample, N>& samples) {
  return {reinterpret_cast<const char*>(samples.data()), static_cast<qsizetype>(sizeof samples)};
}

}  // namespace

class BoxListeningTest : public QObject {
  Q_OBJECT

 private slots:
  // Whole frames only, the channels' mean, at full scale in every format.
  void monoSamples_mixEveryFormatsChannelsAtFullScale() {
    const struct {
      const char* what;
      QAudioFormat::SampleFormat format;
      int channels;
      QByteArray bytes;
      std::vector<float> mono;
    } cases[] = {
        {"int16 stereo and half a frame",
         QAudioFormat::Int16,
         2,
         Bytes(std::array<std::int16_t, 5>{-32768, 0, 16384, 16384, 7}),
         {-0.5F, 0.5F}},
        {"float mono",
         QAudioFormat::Float,
         1,
         Bytes(std::array<float, 2>{0.25F, -1.0F}),
         {0.25F, -1.0F}},
        {"uint8",
         QAudioFormat::UInt8,
         1,
         Bytes(std::array<std::uint8_t, 3>{0, 128, 192}),
         {-1.0F, 0.0F, 0.5F}},
        {"int32 stereo",
         QAudioFormat::Int32,
         2,
         Bytes(std::array<std::int32_t, 2>{1 << 30, 1 << 30}),
         {0.5F}},
    };
    for (const auto& c : cases) {
      QAudioFormat format;
      format.setSampleFormat(c.format);
      format.setChannelCount(c.channels);
      format.setSampleRate(48000);
      std::vector<float> mono{9};
      const qsizetype used = ui::AppendMonoSamples(format, c.bytes, mono);
      std::vector<float> expected{9};
      expected.insert(expected.end(), c.mono.begin(), c.mono.end());
      QVERIFY2(mono == expected, c.what);
      QCOMPARE(used, static_cast<qsizetype>(c.mono.size()) * format.bytesPerFrame());
    }
  }

  // In the window the input box alone listens, its entry before "Přehrát";
  // with no input the entry is disabled and says why.
  void window_inputBoxMenuOffersListeningButNoInput() {
    ui::FrmMorse window;
    auto* input = ControlNamed<textview::TextView>(window, QStringLiteral("txtVstup"));
    QMenu* menu = OpenContextMenu(input);
    QVERIFY(menu != nullptr);
    const QStringList texts = Texts(*menu);
    QCOMPARE(texts.mid(texts.size() - 4),
             (QStringList{QStringLiteral("Poslouchat (není zvukový vstup)"),
                          QStringLiteral("Přehrát (není zvukové zařízení)"),
                          QStringLiteral("Rychlost"), QStringLiteral("Tón")}));
    QAction* listen = Entry(*menu, QStringLiteral("Poslouchat (není zvukový vstup)"));
    QVERIFY(!listen->isEnabled());
    QCOMPARE(listen->toolTip(),
             QStringLiteral("Není k dispozici žádný zvukový vstup, například mikrofon."));
    QCOMPARE(listen->statusTip(), listen->toolTip());
    menu->close();

    menu = OpenContextMenu(ControlNamed<textview::TextView>(window, QStringLiteral("txtVystup")));
    QVERIFY(menu != nullptr);
    for (const QString& text : Texts(*menu)) {
      QVERIFY2(!text.startsWith(QStringLiteral("Poslouchat")), qPrintable(text));
    }
    menu->close();
  }

  void entry_startsAndStops() {
    ListeningBox listening;
    QCOMPARE(listening.EntryText(), QStringLiteral("Poslouchat"));
    listening.Choose(QStringLiteral("Poslouchat"));
    QCOMPARE(listening.source->starts, 1);
    QVERIFY(listening.listening->IsListening());
    QCOMPARE(listening.EntryText(), QStringLiteral("Přestat poslouchat"));
    listening.Choose(QStringLiteral("Přestat poslouchat"));
    QCOMPARE(listening.source->stops, 1);
    QVERIFY(!listening.listening->IsListening());
    // What the stop decided still comes, and is typed.
    listening.source->Hear({"...", "---", "..."});
    listening.source->End();
    QCOMPARE(listening.box.toPlainText(), QStringLiteral("sos"));
    QCOMPARE(listening.EntryText(), QStringLiteral("Poslouchat"));

    // An input that fails ends the listening by itself.
    listening.Choose(QStringLiteral("Poslouchat"));
    listening.source->End();
    QCOMPARE(listening.EntryText(), QStringLiteral("Poslouchat"));
    QCOMPARE(listening.source->stops, 1);
    // An input gone away: the entry says so.
    listening.source->hasInput = false;
    QCOMPARE(listening.EntryText(), QStringLiteral("Poslouchat (není zvukový vstup)"));
    listening.listening->ListenOrStop();
    QCOMPARE(listening.source->starts, 2);
  }

  // The heard text goes to the caret wherever the user has moved it, as text
  // or as Morse by the direction at the time, and leaves a selection standing.
  void heard_isTypedAtTheCaretWhileTheUserEdits() {
    ListeningBox listening;
    ui::TextBox& box = listening.box;
    box.setPlainText(QStringLiteral("[]"));
    box.setCaretPosition(1);
    listening.Choose(QStringLiteral("Poslouchat"));
    // A gap before the first word is none; "----" is "ch", "......" ".".
    listening.source->Hear({"", "----", ".-", "-", "", ""});
    QCOMPARE(box.toPlainText(), QStringLiteral("[chat]"));
    listening.source->Hear({"......"});
    QCOMPARE(box.toPlainText(), QStringLiteral("[chat .]"));

    // The user types at the end meanwhile; a code no row holds gives nothing.
    box.moveCursor(QTextCursor::End);
    QTest::keyClicks(&box, "x");
    listening.source->Hear({"", "........", "", "-..."});
    QCOMPARE(box.toPlainText(), QStringLiteral("[chat .]x b"));

    // Switched to decoding: the codes themselves, the word gap as one more "/".
    listening.takesMorse = true;
    listening.source->Hear({"", ".-", "........"});
    QCOMPARE(box.toPlainText(), QStringLiteral("[chat .]x b/.-/......../"));

    // A selection stays selected; the heard code goes after the caret end.
    box.setSelection(0, 1);
    listening.source->Hear({"-"});
    QCOMPARE(box.toPlainText(), QStringLiteral("[-/chat .]x b/.-/......../"));
    QCOMPARE(box.selectedText(), QStringLiteral("[-/"));
    box.setSelection(1, 0);
    listening.takesMorse = false;
    listening.source->Hear({"."});
    QCOMPARE(box.toPlainText(), QStringLiteral("e[-/chat .]x b/.-/......../"));
    QCOMPARE(box.selectedText(), QStringLiteral("["));
    QCOMPARE(box.caretPosition(), 1);
  }
};

QTEST_MAIN(BoxListeningTest)
#include "box_listening_test.moc"
