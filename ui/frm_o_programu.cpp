#include "ui/frm_o_programu.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <optional>

#include "ui/centring.h"

static void InitAboutResources() {
  static bool done = false;
  if (!done) {
    Q_INIT_RESOURCE(resources);
    done = true;
  }
}

namespace dorvexa {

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

// The one picture of the window: it takes clicks but never the focus.
class AboutPicture : public QLabel {
 public:
  explicit AboutPicture(FrmOProgramu& form) : QLabel(&form), form_(form) {
    setObjectName(QStringLiteral("imgInfo"));
    setGeometry(kImgInfoRect);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
    setPixmap(QPixmap(QStringLiteral(":/imgInfo.jpg")));
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    pressed_ = event->button() == Qt::LeftButton;
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (pressed_ && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint())) {
      pressed_ = false;
      form_.imgInfo_Click();
    }
  }

 private:
  FrmOProgramu& form_;
  bool pressed_ = false;
};

FrmOProgramu::FrmOProgramu(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  InitAboutResources();
  setObjectName(QStringLiteral("FrmOProgramu"));
  setWindowTitle(QStringLiteral("Quintolo 1.5"));
  setWindowIcon(QIcon(QStringLiteral(":/AppIcon.ico")));
  setFixedSize(kClientSize);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::black);
  colours.setColor(QPalette::WindowText, Qt::white);
  setPalette(colours);
  setAutoFillBackground(true);
  imgInfo_ = new AboutPicture(*this);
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

void FrmOProgramu::mousePressEvent(QMouseEvent* event) {
  pressedOnForm_ = event->button() == Qt::LeftButton;
}

void FrmOProgramu::mouseReleaseEvent(QMouseEvent* event) {
  if (pressedOnForm_ && event->button() == Qt::LeftButton &&
      rect().contains(event->position().toPoint())) {
    pressedOnForm_ = false;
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

}  // namespace dorvexa
