/*
 * Checks the playback entries in the context menus of the main window's two text boxes, and the
 * Morse that a box's text turns into for playing. The menu tests each build their own window, open
 * a box's menu and read or trigger its entries; a choice made there is read back through the
 * settings of the window's one playback object. The tests share a process, so the one that looks
 * for the sound library has to run before any other opens a menu.
 */
#include "ui/box_playback.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "tests/ui/box_menu.h"
#include "tests/ui/window_controls.h"
#include "textview/text_view.h"
#include "ui/frm_morse.h"
#include "ui/text_box.h"

// The tests run with no sound server, as on a machine without a sound device.
namespace {

// Gives the ticked entries' texts in menu order. Comparing the result with a one-element list
// therefore proves both that the right entry is ticked and that no second one is.
QStringList Checked(const QMenu& menu) {
  QStringList checked;
  for (const QAction* action : menu.actions()) {
    if (action->isChecked()) {
      checked << action->text();
    }
  }
  return checked;
}

// The order counts: the list is compared with the whole speed menu, and tests pick entries by
// index. Index 0 is plain 5 words a minute; index 7 is 10 words a minute with the signs sent at
// 20.
const QStringList kSpeeds{
    QStringLiteral("5 slov za minutu"),
    QStringLiteral("10 slov za minutu"),
    QStringLiteral("15 slov za minutu"),
    QStringLiteral("20 slov za minutu"),
    QStringLiteral("25 slov za minutu"),
    QStringLiteral("30 slov za minutu"),
    QStringLiteral("5 slov za minutu, znaky rychlostí 20 (Farnsworth)"),
    QStringLiteral("10 slov za minutu, znaky rychlostí 20 (Farnsworth)"),
    QStringLiteral("15 slov za minutu, znaky rychlostí 20 (Farnsworth)"),
};

const QStringList kTones{QStringLiteral("400 Hz"), QStringLiteral("500 Hz"),
                         QStringLiteral("600 Hz"), QStringLiteral("700 Hz"),
                         QStringLiteral("800 Hz")};

// Whether the sound system's library is in this process.
bool SoundSystemLoaded() {
  // On Linux this lists the files mapped into the process, shared libraries included. Where it
  // cannot be opened the answer is false, so the first check of the test below would pass and its
  // last one fail.
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, so moving a slot changes what has
// already happened in the process. A slot ending in `_data` supplies the rows for its namesake.
class BoxPlaybackTest : public QObject {
  Q_OBJECT

 private slots:
  // First, while nothing has asked for the sound system: a window shown and
  // painted has not loaded it; a box's menu, which asks for the device, does.
  void SoundSystemLoadedOnlyWithTheFirstMenu() {
    ui::FrmMorse window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Paints at once instead of waiting for the event loop, so the check that follows comes after
    // a complete paint.
    window.repaint();
    QVERIFY(!SoundSystemLoaded());
    QMenu* menu =
        OpenContextMenu(ControlNamed<textview::TextView>(window, QStringLiteral("txtVstup")));
    QVERIFY(menu != nullptr);
    QVERIFY(Entry(*menu, QStringLiteral("Přehrát (není zvukové zařízení)")) != nullptr);
    menu->close();
    QVERIFY(SoundSystemLoaded());
  }

  void MorseToPlay_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("morse");
    QTest::newRow("Morse as it stands") << QStringLiteral(".-/\u2029-...//") << ".-/\r\n-...//";
    QTest::newRow("plain text encoded") << QStringLiteral("Ahoj") << ".-/..../---/.---/";
    // Three rules in one row: Č is sent as C (-.-.), "ch" is one sign (----) and not two, and ů is
    // sent as u (..-). The paragraph separator becomes CR LF, with no slash of its own.
    QTest::newRow("Czech, the digraph, a line break")
        << QStringLiteral("Čech\u2029ů") << "-.-././----/\r\n..-/";
    // The unknown '#' ends the result: the "a" before it is kept as ".-/", and the "b" after it is
    // dropped.
    QTest::newRow("stops where the encoder stops") << QStringLiteral("a#b") << ".-/";
    QTest::newRow("empty") << QString() << "";
  }

  void MorseToPlay() {
    QFETCH(QString, box);
    QFETCH(QString, morse);
    QCOMPARE(QString::fromStdU16String(ui::MorseToPlay(box)), morse);
  }

  void EachBoxMenuOffersPlaybackButNoDeviceToPlayOn() {
    ui::FrmMorse window;
    for (const char* name : {"txtVstup", "txtVystup"}) {
      auto* box = ControlNamed<textview::TextView>(window, QLatin1String(name));
      // With text in the box, emptiness cannot be the reason why the play entry is disabled.
      box->setPlainText(QStringLiteral("SOS"));
      QMenu* menu = OpenContextMenu(box);
      QVERIFY2(menu != nullptr, name);
      // The standard entries stay; the playback ones follow them.
      QVERIFY(menu->actions().size() > 4);
      const QStringList texts = Texts(*menu);
      // Takes the last three texts, so the number of standard entries in front of them does not
      // matter.
      QCOMPARE(texts.mid(texts.size() - 3),
               (QStringList{QStringLiteral("Přehrát (není zvukové zařízení)"),
                            QStringLiteral("Rychlost"), QStringLiteral("Tón")}));
      QAction* play = Entry(*menu, QStringLiteral("Přehrát (není zvukové zařízení)"));
      QVERIFY(!play->isEnabled());
      QCOMPARE(play->toolTip(), QStringLiteral("Není k dispozici žádné zvukové zařízení."));
      QCOMPARE(play->statusTip(), play->toolTip());
      QCOMPARE(play->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
      const QMenu* speeds = Entry(*menu, QStringLiteral("Rychlost"))->menu();
      QCOMPARE(Texts(*speeds), kSpeeds);
      // A new window starts at 20 words a minute without Farnsworth spacing, and at 600 Hz.
      QCOMPARE(Checked(*speeds), QStringList{QStringLiteral("20 slov za minutu")});
      const QMenu* tones = Entry(*menu, QStringLiteral("Tón"))->menu();
      QCOMPARE(Texts(*tones), kTones);
      QCOMPARE(Checked(*tones), QStringList{QStringLiteral("600 Hz")});
      menu->close();
    }
  }

  void SpeedAndToneChosenLastForTheRun() {
    ui::FrmMorse window;
    // Found by type among the window's descendants, so the playback object must stay parented,
    // directly or not, to the window.
    auto* playback = window.findChild<ui::BoxPlayback*>();
    auto* input = ControlNamed<textview::TextView>(window, QStringLiteral("txtVstup"));
    auto* output = ControlNamed<textview::TextView>(window, QStringLiteral("txtVystup"));

    QMenu* menu = OpenContextMenu(input);
    // The speed is set from the input box's menu and the tone from the output box's, so the checks
    // below hold only if both menus write to the same settings.
    Entry(*Entry(*menu, QStringLiteral("Rychlost"))->menu(), kSpeeds[7])->trigger();
    menu->close();
    menu = OpenContextMenu(output);
    Entry(*Entry(*menu, QStringLiteral("Tón"))->menu(), QStringLiteral("800 Hz"))->trigger();
    menu->close();
    // For "10 slov za minutu, znaky rychlostí 20", `wpm` holds the speed of the signs, 20, and
    // `farnsworthWpm` the slower overall speed, 10.
    QCOMPARE(playback->Settings().wpm, 20);
    QCOMPARE(playback->Settings().farnsworthWpm, 10);
    QCOMPARE(playback->Settings().toneHz, 800.0);

    // Both boxes show the one choice of the run.
    for (textview::TextView* box : {input, output}) {
      menu = OpenContextMenu(box);
      QCOMPARE(Checked(*Entry(*menu, QStringLiteral("Rychlost"))->menu()), QStringList{kSpeeds[7]});
      QCOMPARE(Checked(*Entry(*menu, QStringLiteral("Tón"))->menu()),
               QStringList{QStringLiteral("800 Hz")});
      menu->close();
    }
    menu = OpenContextMenu(input);
    Entry(*Entry(*menu, QStringLiteral("Rychlost"))->menu(), kSpeeds[0])->trigger();
    menu->close();
    QCOMPARE(playback->Settings().wpm, 5);
    // A plain speed has to put this back to 0; otherwise the 10 from the earlier Farnsworth choice
    // would remain in force.
    QCOMPARE(playback->Settings().farnsworthWpm, 0);
  }

  // Ctrl+P types nothing and switches nothing; with no device it plays
  // nothing either, and nothing breaks.
  void ShortcutTypesNothingWithoutADevice() {
    ui::FrmMorse window;
    window.show();
    window.activateWindow();
    // A widget gets the keyboard focus only in an active window, so the `setFocus` calls below
    // depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* playback = window.findChild<ui::BoxPlayback*>();
    auto* input = ControlNamed<textview::TextView>(window, QStringLiteral("txtVstup"));
    auto* output = ControlNamed<textview::TextView>(window, QStringLiteral("txtVystup"));
    const auto* direction = ControlNamed<QLabel>(window, QStringLiteral("lblSmerDekodovani"));
    input->setPlainText(QStringLiteral("ab"));
    output->setPlainText(QStringLiteral(".-/-.../"));
    for (textview::TextView* box : {input, output}) {
      box->setFocus();
      QTest::keyClick(box, Qt::Key_P, Qt::ControlModifier);
      QTest::keyClick(box, Qt::Key_P, Qt::ControlModifier);
      QVERIFY(!playback->IsPlaying());
    }
    QCOMPARE(input->toPlainText(), QStringLiteral("ab"));
    QCOMPARE(output->toPlainText(), QStringLiteral(".-/-.../"));
    // The test never sets the direction, so this is the text the label has from the start.
    QCOMPARE(direction->text(), QStringLiteral("normal -> morse"));
  }
};

// Supplies a `main` that creates the application object, which widgets need, before the slots run.
// The class with `Q_OBJECT` lives in a .cpp file, so its moc output has to be included below.
QTEST_MAIN(BoxPlaybackTest)
#include "box_playback_test.moc"
