#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <string>

#include "sound/tone_settings.h"
#include "ui/morse_player.h"

class QAction;
class QMenu;
class QWidget;

namespace ui {

class TextBox;

// Hearing the boxes: what a box's context menu adds ("Přehrát" or
// "Zastavit", and the speed and tone for this run), and the keyboard
// shortcut that starts and stops the same playback. The choice lasts as long
// as the window; nothing is kept.
class BoxPlayback : public QObject {
  Q_OBJECT

 public:
  // Ctrl+P: it types nothing in a box and did nothing before. Any key with
  // both Shift and Ctrl held switches the direction, and still does.
  static constexpr QKeyCombination kShortcut = Qt::CTRL | Qt::Key_P;

  explicit BoxPlayback(QWidget* window);

  // Appends the playback entries to a box's context menu; gives the first,
  // "Přehrát" or "Zastavit".
  QAction* AddEntries(QMenu& menu, const TextBox& box);

  // Stops what is playing, or else plays what the box holds.
  void PlayOrStop(const TextBox& box);

  const sound::ToneSettings& Settings() const { return settings_; }
  bool IsPlaying() const { return player_.IsPlaying(); }

 private:
  void AddSpeedMenu(QMenu& menu);
  void AddToneMenu(QMenu& menu);

  MorsePlayer player_;
  sound::ToneSettings settings_;
};

// The Morse text that playing a box sounds: the box's text as it stands when
// it is Morse, or else the box's text through the encoder, which stops at the
// first character it has no code for.
std::u16string MorseToPlay(QStringView rawBoxText);

}  // namespace ui
