#include "ui/frm_morse.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <vector>

#include "resources/decoded_pictures.h"
#include "ui/box_text_conversion.h"
#include "ui/caption_label.h"
#include "ui/picture_box.h"
#include "ui/shown_version.h"
#include "ui/skin.h"
#include "ui/text_box.h"
#include "ui/window_layout.h"

namespace ui {

namespace {

QWidget* CreateControl(const ControlRow& row, QWidget* window) {
  switch (row.kind) {
    case ControlKind::kTextBox:
      return new TextBox(row.font, window);
    case ControlKind::kPicture:
      return new PictureBox(QString::fromLatin1(row.picture), window);
    case ControlKind::kLabel: {
      auto* label = new CaptionLabel(ToQString(row.caption),
                                     row.alignRight ? Qt::AlignRight : Qt::AlignLeft, window);
      label->setFont(SkinFont(QFont(), row.font));
      return label;
    }
  }
  return nullptr;
}

template <typename Control>
Control* Find(QWidget& window, const char* name) {
  // Null when no direct child has both this name and this type.
  return window.findChild<Control*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

}  // namespace

FrmMorse::FrmMorse(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FrmMorse"));
  setWindowTitle(QStringLiteral("Dorvexa ") + ShownVersion());
  setWindowIcon(resources::SkinIcon(QStringLiteral(":/AppIcon.ico")));
  setFixedSize(kWindowWidth, kWindowHeight);
  PaintWhiteOnBlack(*this);
  // Pointer moves over the bare background reset the hover state.
  setMouseTracking(true);

  BuildControls();
  WireEvents();
  WirePlayback();
  WireListening();

  setTabOrder(txtVstup, txtVystup);
  txtVstup->setFocus();
  Form_Load();
}

void FrmMorse::BuildControls() {
  // From the bottom of the stacking order up: a newer child covers the older ones.
  const auto& controls = WindowControls();
  for (auto row = controls.rbegin(); row != controls.rend(); ++row) {
    QWidget* control = CreateControl(*row, this);
    control->setObjectName(QString::fromLatin1(row->name));
    control->setGeometry(row->x, row->y, row->width, row->height);
    control->setAccessibleName(ToQString(row->accessibleName));
    // An explicitly hidden child stays hidden when the window is shown.
    control->setHidden(!row->visibleAtStart);
  }

  // Names and types have to match the table: the wiring uses these pointers without a check.
  txtVystup = Find<TextBox>(*this, "txtVystup");
  txtVstup = Find<TextBox>(*this, "txtVstup");
  imgTitulek = Find<PictureBox>(*this, "imgTitulek");
  imgEndOff = Find<PictureBox>(*this, "imgEndOff");
  imgMinOff = Find<PictureBox>(*this, "imgMinOff");
  imgEndOn = Find<PictureBox>(*this, "imgEndOn");
  imgMinOn = Find<PictureBox>(*this, "imgMinOn");
  lblSmerDekodovani = Find<CaptionLabel>(*this, "lblSmerDekodovani");
  lblOProg = Find<CaptionLabel>(*this, "lblOProg");
  lblExit = Find<CaptionLabel>(*this, "lblExit");
  lblDelete = Find<CaptionLabel>(*this, "lblDelete");
  imgDelete = Find<PictureBox>(*this, "imgDelete");
  imgOProg = Find<PictureBox>(*this, "imgOProg");
  imgExit = Find<PictureBox>(*this, "imgExit");
  lblEnter = Find<CaptionLabel>(*this, "lblEnter");
  imgEnter = Find<PictureBox>(*this, "imgEnter");

  // From here on SetDirection keeps the description equal to the caption.
  lblSmerDekodovani->setAccessibleDescription(lblSmerDekodovani->text());
}

void FrmMorse::WireEvents() {
  txtVstup->installEventFilter(this);
  txtVystup->installEventFilter(this);
  connect(txtVstup, &TextBox::keyDown, this, &FrmMorse::txtVstup_KeyDown);
  connect(txtVstup, &TextBox::mouseMove, this, &FrmMorse::txtVstup_MouseMove);
  connect(txtVystup, &TextBox::mouseMove, this, &FrmMorse::txtVystup_MouseMove);

  // A press, not a click: the window has to start moving while the button is still down.
  connect(imgTitulek, &PictureBox::mouseDown, this, &FrmMorse::imgTitulek_MouseDown);
  // Clicks are taken from the On pictures alone: a move over an Off picture hides it and shows its
  // On twin.
  connect(imgMinOff, &PictureBox::mouseMove, this, &FrmMorse::imgMinOff_MouseMove);
  connect(imgEndOff, &PictureBox::mouseMove, this, &FrmMorse::imgEndOff_MouseMove);
  connect(imgMinOn, &PictureBox::clicked, this, &FrmMorse::imgMinOn_Click);
  connect(imgEndOn, &PictureBox::clicked, this, &FrmMorse::imgEndOn_Click);

  connect(imgEnter, &PictureBox::clicked, this, &FrmMorse::imgEnter_Click);
  connect(imgEnter, &PictureBox::mouseMove, this, &FrmMorse::imgEnter_MouseMove);
  connect(imgDelete, &PictureBox::clicked, this, &FrmMorse::imgDelete_Click);
  connect(imgDelete, &PictureBox::mouseMove, this, &FrmMorse::imgDelete_MouseMove);
  connect(imgExit, &PictureBox::clicked, this, &FrmMorse::imgExit_Click);
  connect(imgExit, &PictureBox::mouseMove, this, &FrmMorse::imgExit_MouseMove);
  connect(imgOProg, &PictureBox::clicked, this, &FrmMorse::imgOProg_Click);
  connect(imgOProg, &PictureBox::mouseMove, this, &FrmMorse::imgOProg_MouseMove);

  connect(lblSmerDekodovani, &CaptionLabel::clicked, this, &FrmMorse::lblSmerDekodovani_Click);
}

bool FrmMorse::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == txtVstup || watched == txtVystup)) {
    Form_KeyDown(static_cast<const QKeyEvent&>(*event));
  }
  // Returns false, so the box still gets the key.
  return QWidget::eventFilter(watched, event);
}

void FrmMorse::keyPressEvent(QKeyEvent* event) {
  // A key a box left unhandled comes up here too; the preview has seen it.
  const QWidget* focus = focusWidget();
  // Without this test a Shift+Ctrl press that a box passes up would switch the direction twice and
  // leave it as it was.
  if (focus != txtVstup && focus != txtVystup) {
    Form_KeyDown(*event);
  }
  QWidget::keyPressEvent(event);
}

void FrmMorse::mousePressEvent(QMouseEvent* event) { Form_MouseDown(*event); }

void FrmMorse::mouseMoveEvent(QMouseEvent* event) { Form_MouseMove(*event); }

void FrmMorse::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // The faces no box shows yet wait until the first frame is on screen.
  if (!painted_) {
    painted_ = true;
    QTimer::singleShot(0, this, [this] {
      txtVstup->PrepareOtherFace();
      txtVystup->PrepareOtherFace();
    });
  }
}

void FrmMorse::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!painted_) {
    QTimer::singleShot(0, this, &FrmMorse::PaintAhead);
  }
}

// A new window is mapped by the window manager some milliseconds after it is
// shown, and the program only waits meanwhile. Most of the first paint is the
// labels' and the scroll bars' first drawing: glyphs rasterized, the shaper
// and the style's pictures made, all of them cached. Drawn once into an image
// nobody sees while the window manager works, they leave the first frame
// little to do; the pixels are the same either way.
void FrmMorse::PaintAhead() {
  if (painted_) {
    return;
  }
  std::vector<QWidget*> parts;
  for (auto* label : findChildren<CaptionLabel*>(Qt::FindDirectChildrenOnly)) {
    parts.push_back(label);
  }
  parts.push_back(txtVstup->verticalScrollBar());
  parts.push_back(txtVystup->verticalScrollBar());
  QSize largest;
  for (const QWidget* part : parts) {
    largest = largest.expandedTo(part->size());
  }
  QImage image(largest, QImage::Format_RGB32);
  QPainter painter(&image);
  for (QWidget* part : parts) {
    if (part->isVisible()) {
      part->render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
    }
  }
}

}  // namespace ui
