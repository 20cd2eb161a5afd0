#include "ui/frm_o_programu.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <optional>

#include "ui/centring.h"
#include "ui/picture_box.h"
#include "ui/shown_version.h"
#include "ui/skin.h"

namespace ui {

namespace {

constexpr QSize kClientSize{274, 170};
constexpr QRect kImgInfoRect{8, 8, 258, 154};

// The character a key types, as a key-press handler receives it: Enter,
// Escape, Backspace and Tab type control characters, and so does Ctrl with a
// letter. Arrows, function keys, Insert, Home, End, the page keys and lone
// modifiers carry no text; Delete carries U+007F but types nothing.
std::optional<QChar> TypedCharacter(const QKeyEvent& key) {
  const QString text = key.text();
  if (text.isEmpty() || key.key() == Qt::Key_Delete || text.front() == QChar(0x7f)) {
    return std::nullopt;
  }
  return text.front();
}

// Eats the rest of the keystroke that closed the window (its auto-repeats and
// its release), so that none of it lands in the window underneath.
class KeystrokeSwallower : public QObject {
 public:
  explicit KeystrokeSwallower(int key) : QObject(qApp), key_(key) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType() ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)) {
      return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (key.key() != key_) {
      return false;
    }
    if (key.isAutoRepeat()) {
      return true;
    }
    // At once, so that a quick next keystroke is not taken for this one.
    qApp->removeEventFilter(this);
    deleteLater();
    // A fresh press means the release went elsewhere: it is a new keystroke.
    return event->type() == QEvent::KeyRelease;
  }

 private:
  int key_;
};

}  // namespace

FrmOProgramu::FrmOProgramu(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FrmOProgramu"));
  setWindowTitle(QStringLiteral("Quintolo ") + ShownVersion());
  setWindowIcon(QIcon(QStringLiteral(":/AppIcon.ico")));
  setFixedSize(kClientSize);
  PaintWhiteOnBlack(*this);
  // Drawn pixel for pixel, so that a scaled screen enlarges it without blur.
  imgInfo_ = new PictureBox(QStringLiteral(":/imgInfo.jpg"), this);
  imgInfo_->setObjectName(QStringLiteral("imgInfo"));
  imgInfo_->setAccessibleName(QStringLiteral("Zavřít"));
  imgInfo_->setGeometry(kImgInfoRect);
  connect(imgInfo_, &PictureBox::clicked, this, &FrmOProgramu::imgInfo_Click);
  Form_Load();
}

bool FrmOProgramu::event(QEvent* event) {
  // Key preview: every key is the window's own, before QDialog would turn
  // Escape into reject(), Return into a default button or Tab into a focus move.
  if (event->type() == QEvent::KeyPress) {
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (const std::optional<QChar> typed = TypedCharacter(key)) {
      new KeystrokeSwallower(key.key());
      Form_KeyPress(*typed);
    }
    return true;
  }
  return QDialog::event(event);
}

void FrmOProgramu::mousePressEvent(QMouseEvent* event) { clickOnForm_.Press(*event); }

// A click on the margin counts as on the picture: a left press and release.
void FrmOProgramu::mouseReleaseEvent(QMouseEvent* event) {
  if (clickOnForm_.Release(*event, rect())) {
    Form_Click();
  }
}

void FrmOProgramu::Form_Load() { CentreOnScreen(*this); }

void FrmOProgramu::Form_Click() { Unload(); }

void FrmOProgramu::imgInfo_Click() { Unload(); }

void FrmOProgramu::Form_KeyPress([[maybe_unused]] QChar keyAscii) { Unload(); }

void FrmOProgramu::Unload() {
  hide();  // ends the modal loop of ShowAboutWindow
  deleteLater();
}

void ShowAboutWindow(QWidget* mainWindow) {
  // The main window is the parent: the window manager keeps the About window
  // above it, gives it no taskbar entry of its own and ties it to it.
  QPointer<FrmOProgramu> about = new FrmOProgramu(mainWindow);
  about->exec();
  delete about.data();
}

}  // namespace ui
