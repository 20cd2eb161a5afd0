#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "cli/heard_text.h"
#include "engine/code_table.h"
#include "hearing/morse_listener.h"

class QAction;
class QMenu;

namespace ui {

class SignSource;
class TextBox;

// Listening into the input box: the entry its context menu adds
// ("Poslouchat", or "Přestat poslouchat" while it listens), and the typing of
// what is heard at the box's caret while the user goes on editing: Morse
// code while the box takes Morse, else the text the codes stand for.
class BoxListening : public QObject {
  Q_OBJECT

 public:
  // `takesMorse` tells, at each heard sign, whether the box takes Morse now.
  // The window's `table` must outlive this.
  BoxListening(QObject* parent, TextBox& box, const engine::CodeTable& table,
               std::function<bool()> takesMorse, std::unique_ptr<SignSource> source);
  ~BoxListening() override;

  // Puts the entry into the box's context menu before `before`.
  void AddEntry(QMenu& menu, QAction* before);

  // Stops listening, or else starts it when there is an input.
  void ListenOrStop();
  bool IsListening() const { return listening_; }

 private:
  void Type(const std::vector<hearing::HeardSign>& signs);

  TextBox& box_;
  const engine::CodeTable& table_;
  std::function<bool()> takesMorse_;
  std::unique_ptr<SignSource> source_;
  // Both forms follow every sign of a hearing, so a direction switch while
  // listening types on with the right gap. Made when listening starts, from
  // the table as it is then: the window fills it after it is built.
  std::optional<cli::HeardText> morse_;
  std::optional<cli::HeardText> text_;
  bool listening_ = false;
};

}  // namespace ui
