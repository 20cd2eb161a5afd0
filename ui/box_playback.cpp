/*
 * Plays a box's text as Morse and builds the menu entries that steer it. The menu entry and the
 * shortcut share PlayOrStop, which gets its Morse from MorseToPlay and hands it to player_ with
 * settings_. The speed and tone submenus write settings_, and AddEntries reads the player's state
 * and the settings afresh for each menu.
 */
#include "ui/box_playback.h"

#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <array>
#include <new>
#include <string_view>

#include "engine/encoder.h"
#include "ui/box_text_conversion.h"
#include "ui/out_of_memory.h"
#include "ui/text_box.h"

namespace ui {

namespace {

// wpm is the speed of the characters; farnsworthWpm is the slower overall speed, or 0 for ordinary
// spacing.
struct SpeedChoice {
  int wpm;
  int farnsworthWpm;
};

// 5 to 30 words per minute, and for learners the slower speeds with the
// characters at 20 and the gaps stretched (Farnsworth spacing).
constexpr std::array kSpeeds{
    SpeedChoice{5, 0},  SpeedChoice{10, 0},  SpeedChoice{15, 0},
    SpeedChoice{20, 0}, SpeedChoice{25, 0},  SpeedChoice{30, 0},
    SpeedChoice{20, 5}, SpeedChoice{20, 10}, SpeedChoice{20, 15},
};

constexpr std::array kTones{400.0, 500.0, 600.0, 700.0, 800.0};

QString SpeedText(const SpeedChoice& speed) {
  if (speed.farnsworthWpm == 0) {
    return QStringLiteral("%1 slov za minutu").arg(speed.wpm);
  }
  // The overall speed comes first: {20, 5} reads as 5 words per minute with characters at 20.
  return QStringLiteral("%1 slov za minutu, znaky rychlostí %2 (Farnsworth)")
      .arg(speed.farnsworthWpm)
      .arg(speed.wpm);
}

}  // namespace

std::u16string MorseToPlay(QStringView rawBoxText) {
  std::u16string text = EngineTextFromBox(rawBoxText);
  // Text of dots alone counts as Morse and is played as it stands, not encoded as punctuation. An
  // empty box is not Morse and goes through the encoder.
  if (IsMorseText(rawBoxText)) {
    return text;
  }
  std::u16string morse;
  engine::EncodeText(text, morse);
  return morse;
}

BoxPlayback::BoxPlayback(QWidget* window) : QObject(window) {}

QAction* BoxPlayback::AddEntries(QMenu& menu, const TextBox& box) {
  menu.addSeparator();
  menu.setToolTipsVisible(true);
  QAction* play = nullptr;
  if (player_.IsPlaying()) {
    play = menu.addAction(QStringLiteral("Zastavit"), this, [this] { player_.Stop(); });
  } else if (!MorsePlayer::HasOutputDevice()) {
    play = menu.addAction(QStringLiteral("Přehrát (není zvukové zařízení)"));
    play->setEnabled(false);
    const QString why = QStringLiteral("Není k dispozici žádné zvukové zařízení.");
    play->setToolTip(why);
    play->setStatusTip(why);
  } else {
    // The entry holds the box by reference, so the box must outlive the menu.
    play = menu.addAction(QStringLiteral("Přehrát"), this, [this, &box] { PlayOrStop(box); });
  }
  // Shown beside the entry; the window's own shortcut does the work.
  play->setShortcut(QKeySequence(kShortcut));
  // Keeps this shortcut from competing with the window's: Qt triggers neither of two that are
  // ambiguous.
  play->setShortcutContext(Qt::WidgetShortcut);
  AddSpeedMenu(menu);
  AddToneMenu(menu);
  return play;
}

void BoxPlayback::AddSpeedMenu(QMenu& menu) {
  QMenu* speeds = menu.addMenu(QStringLiteral("Rychlost"));
  auto* group = new QActionGroup(speeds);
  bool farnsworthShown = false;
  for (const SpeedChoice& speed : kSpeeds) {
    // One separator goes before the first Farnsworth speed, which relies on kSpeeds listing the
    // ordinary ones first.
    if (speed.farnsworthWpm != 0 && !farnsworthShown) {
      speeds->addSeparator();
      farnsworthShown = true;
    }
    QAction* choice = speeds->addAction(SpeedText(speed), this, [this, speed] {
      settings_.wpm = speed.wpm;
      settings_.farnsworthWpm = speed.farnsworthWpm;
    });
    choice->setCheckable(true);
    // Both fields must match, since {20, 0} and {20, 5} share their wpm.
    choice->setChecked(speed.wpm == settings_.wpm &&
                       speed.farnsworthWpm == settings_.farnsworthWpm);
    group->addAction(choice);
  }
}

void BoxPlayback::AddToneMenu(QMenu& menu) {
  QMenu* tones = menu.addMenu(QStringLiteral("Tón"));
  auto* group = new QActionGroup(tones);
  for (const double hz : kTones) {
    QAction* choice = tones->addAction(QStringLiteral("%1 Hz").arg(hz), this,
                                       [this, hz] { settings_.toneHz = hz; });
    choice->setCheckable(true);
    // Exact comparison works because a chosen tone is stored unchanged from the same table.
    choice->setChecked(hz == settings_.toneHz);
    group->addAction(choice);
  }
}

void BoxPlayback::PlayOrStop(const TextBox& box) {
  if (player_.IsPlaying()) {
    player_.Stop();
  } else if (MorsePlayer::HasOutputDevice()) {
    std::u16string morse;
    try {
      // The Morse is complete before the player is touched, so running out of memory here starts
      // nothing.
      morse = MorseToPlay(box.toRawText());
    } catch (const std::bad_alloc&) {
      TellOutOfMemory(&box);
      return;
    }
    player_.Play(std::move(morse), settings_);
  }
}

}  // namespace ui
