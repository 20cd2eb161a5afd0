#pragma once

// Dorvexa translates plain Czech text into Morse code and back.
//
// The parts of the program and how they meet:
// - engine/ (namespace engine, no Qt): the code table CodeTable, the encoder
//   EncodeText, the decoder DecodeMorse and RunTranslation, the translate
//   command, written against the small window interface TranslationWindow.
// - FrmMorse (this file): the main window. It is built from the tables of its
//   64 controls (window_layout, reference_chart) and owns the code table and
//   the run's two text fields, InputText and OutputText. It implements
//   TranslationWindow, so a run reads the input box and the direction label
//   and writes the output box through it.
// - The control classes PictureBox, CaptionLabel and TextBox forward the
//   toolkit's events to the window's handlers, each named control_Event after
//   the control it serves (imgEnter_Click, txtVstup_KeyDown, Form_Load): the
//   commands and the direction switch live in frm_morse_commands.cpp, the
//   window chrome (start-up, moving, hover feedback, minimize, close, About)
//   in frm_morse_chrome.cpp, the engine's side in frm_morse_translation.cpp.
// - BoxPlayback, an addition that changes no control and no key: the boxes'
//   context menus play their Morse (sound/ keys and synthesises it,
//   MorsePlayer plays it on a thread of its own); frm_morse_playback.cpp wires
//   it in. BoxListening, likewise: the input box's menu listens on the sound
//   input (hearing/ hears the Morse, MorseHearer on a thread of its own) and
//   types what is heard at the caret; frm_morse_listening.cpp wires it in.
// - FrmOProgramu: the modal About window that imgOProg_Click opens.
//
// Everything runs on the one GUI thread, but for the sound of a playback and
// the hearing of what is listened to; a
// translation run does not return to the event loop until it has finished.

#include <QWidget>
#include <string>

#include "engine/code_table.h"
#include "engine/translation_run.h"

class QKeyEvent;
class QMenu;
class QMouseEvent;

namespace ui {

class BoxListening;
class BoxPlayback;
class CaptionLabel;
class PictureBox;
class TextBox;
struct DirectionFonts;

class FrmMorse : public QWidget, private engine::TranslationWindow {
  Q_OBJECT

 public:
  // Creates the window from its layout and runs Form_Load, so it is centred
  // and its code table is filled before it is first shown.
  explicit FrmMorse(QWidget* parent = nullptr);

 protected:
  // Key preview: the window's key-down handler sees a box's key first.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void WireEvents();
  void SetDirection(const DirectionFonts& direction);
  void FollowWindowManagerState();
  void PaintAhead();

  // Chrome.
  void Form_Load();
  void Form_MouseDown(const QMouseEvent& event);
  void imgTitulek_MouseDown(const QMouseEvent& event);
  void Form_MouseMove(const QMouseEvent& event);
  void imgMinOff_MouseMove(const QMouseEvent& event);
  void imgEndOff_MouseMove(const QMouseEvent& event);
  void imgEnter_MouseMove(const QMouseEvent& event);
  void imgDelete_MouseMove(const QMouseEvent& event);
  void imgExit_MouseMove(const QMouseEvent& event);
  void imgOProg_MouseMove(const QMouseEvent& event);
  void txtVstup_MouseMove(const QMouseEvent& event);
  void txtVystup_MouseMove(const QMouseEvent& event);
  void imgMinOn_Click();
  void imgEndOn_Click();
  void imgExit_Click();
  void imgOProg_Click();

  // Commands and the direction switch.
  void imgEnter_Click();
  void txtVstup_KeyDown(const QKeyEvent& event);
  void imgDelete_Click();
  void lblSmerDekodovani_Click();
  void Form_KeyDown(const QKeyEvent& event);

  // Playback of a box's Morse, from its context menu or the shortcut.
  void WirePlayback();
  void txtVstup_ContextMenu(QMenu& menu);
  void txtVystup_ContextMenu(QMenu& menu);
  void Form_PlayShortcut();

  // Listening into the input box, from its context menu.
  void WireListening();

  // What a translation run needs of the window.
  std::u16string InputBoxText() const override;
  void ReadInputBox(engine::InputBoxReader& reader) const override;
  std::u16string DirectionCaption() const override;
  void ShowWaitCursor() override;
  void ShowDefaultCursor() override;
  void ShowOutput(std::u16string_view output) override;
  bool FollowsOutput() const override;
  void ReplaceOutputBoxText(std::u16string_view text) override;

  // No control shows these three; the window tests read them through this.
  friend struct FrmMorseFields;

  engine::CodeTable codeTable_;
  std::u16string InputText;
  std::u16string OutputText;

  // The controls the handlers use; the window owns all 64 as its children.
  TextBox* txtVystup = nullptr;
  TextBox* txtVstup = nullptr;
  PictureBox* imgTitulek = nullptr;
  PictureBox* imgEndOff = nullptr;
  PictureBox* imgMinOff = nullptr;
  PictureBox* imgEndOn = nullptr;
  PictureBox* imgMinOn = nullptr;
  CaptionLabel* lblSmerDekodovani = nullptr;
  CaptionLabel* lblOProg = nullptr;
  CaptionLabel* lblExit = nullptr;
  CaptionLabel* lblDelete = nullptr;
  PictureBox* imgDelete = nullptr;
  PictureBox* imgOProg = nullptr;
  PictureBox* imgExit = nullptr;
  CaptionLabel* lblEnter = nullptr;
  PictureBox* imgEnter = nullptr;

  BoxPlayback* playback_ = nullptr;
  BoxListening* listening_ = nullptr;
  bool painted_ = false;
};

}  // namespace ui
