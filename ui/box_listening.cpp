/*
 * Types what a SignSource hears into a text box at its caret. ListenOrStop makes a fresh pair of
 * HeardText converters and starts the source, whose heard signal then brings batches of signs to
 * Type. The menu entry and the toggle both go by listening_, which a stop or the source's own
 * ended signal clears.
 */
#include "ui/box_listening.h"

#include <QAction>
#include <QMenu>
#include <string>
#include <utility>

#include "ui/morse_hearer.h"
#include "ui/text_box.h"

namespace ui {

namespace {

// Inserts at the caret as typing does, but leaves a selection standing
// instead of replacing it.
void TypeAtCaret(TextBox& box, const QString& text) {
  // Both ends are read before the insertion moves them. With anchor 2, caret 5 and three units
  // typed, the selection becomes 2 to 8; with anchor 5 and caret 2 it becomes 8 to 5, still around
  // the same characters.
  const textview::TextView::Position anchor = box.anchorPosition();
  const textview::TextView::Position caret = box.caretPosition();
  box.setCaretPosition(caret);
  box.insertPlainText(text);
  if (anchor != caret) {
    const auto length = static_cast<textview::TextView::Position>(text.size());
    box.setSelection(anchor > caret ? anchor + length : anchor, caret + length);
  }
}

}  // namespace

BoxListening::BoxListening(QObject* parent, TextBox& box, const engine::CodeTable& table,
                           std::function<bool()> takesMorse, std::unique_ptr<SignSource> source)
    : QObject(parent),
      box_(box),
      table_(table),
      takesMorse_(std::move(takesMorse)),
      source_(std::move(source)) {
  connect(source_.get(), &SignSource::heard, this, &BoxListening::Type);
  connect(source_.get(), &SignSource::ended, this, [this] { listening_ = false; });
}

// Defined here because the header only forward-declares SignSource, and unique_ptr needs the
// complete type to delete it.
BoxListening::~BoxListening() = default;

void BoxListening::AddEntry(QMenu& menu, QAction* before) {
  QAction* entry = nullptr;
  // Tested before HasInput, so a running hearing can be stopped even if the input has gone.
  if (listening_) {
    entry = new QAction(QStringLiteral("Přestat poslouchat"), &menu);
    connect(entry, &QAction::triggered, this, &BoxListening::ListenOrStop);
  } else if (!source_->HasInput()) {
    entry = new QAction(QStringLiteral("Poslouchat (není zvukový vstup)"), &menu);
    entry->setEnabled(false);
    const QString why = QStringLiteral("Není k dispozici žádný zvukový vstup, například mikrofon.");
    entry->setToolTip(why);
    entry->setStatusTip(why);
  } else {
    entry = new QAction(QStringLiteral("Poslouchat"), &menu);
    connect(entry, &QAction::triggered, this, &BoxListening::ListenOrStop);
  }
  menu.setToolTipsVisible(true);
  menu.insertAction(before, entry);
}

void BoxListening::ListenOrStop() {
  if (listening_) {
    listening_ = false;
    source_->Stop();
  } else if (source_->HasInput()) {
    // Set before Start, so that an ended signal sent from inside Start is not overwritten.
    listening_ = true;
    // A new hearing starts a new text: no gap before its first word.
    morse_.emplace(table_, cli::HeardText::Form::kMorse);
    text_.emplace(table_, cli::HeardText::Form::kText);
    source_->Start();
  }
}

void BoxListening::Type(const std::vector<hearing::HeardSign>& signs) {
  if (!morse_ || !text_) {
    return;
  }
  std::u16string morse;
  std::u16string text;
  for (const hearing::HeardSign& sign : signs) {
    if (sign.kind == hearing::HeardSign::Kind::kWordGap) {
      morse_->AddWordGap();
      text_->AddWordGap();
    } else {
      morse_->AddCode(sign.code, morse);
      text_->AddCode(sign.code, text);
    }
  }
  const std::u16string& typed = takesMorse_() ? morse : text;
  // A batch of word gaps alone adds no text: a gap is only noted in the converters.
  if (!typed.empty()) {
    TypeAtCaret(box_, QString::fromStdU16String(typed));
  }
}

}  // namespace ui
