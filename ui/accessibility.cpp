#include "ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <array>
#include <string_view>
#include <utility>

#include "textview/text_view_accessible.h"
#include "ui/caption_label.h"
#include "ui/picture_box.h"

namespace ui {

namespace {

// The one picture that is not a button: the title strip shows the caption.
constexpr std::string_view kTitleStrip = "imgTitulek";
// The one label that is a button: a click on it switches the direction.
constexpr std::string_view kDirectionLabel = "lblSmerDekodovani";

// The window buttons at rest take no click themselves: the pointer entering
// them shows their hover picture, and the click lands on that one. A press from
// assistive technology, which moves no pointer, goes straight to the partner.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kPressedThrough{{
    {"imgMinOff", "imgMinOn"},
    {"imgEndOff", "imgEndOn"},
}};

bool IsNamed(const QObject& object, std::string_view name) {
  return object.objectName() == QLatin1String(name.data(), static_cast<qsizetype>(name.size()));
}

// A picture or a caption label as assistive technology sees it: a button with
// a press action, or static text. The kind is read from the control's name on
// every call, not fixed when Qt makes the interface: Qt may make it while the
// window is still naming its controls.
class SkinControlAccessible : public QAccessibleWidget {
 public:
  using QAccessibleWidget::QAccessibleWidget;

  QAccessible::Role role() const override {
    return IsButton() ? QAccessible::Button : QAccessible::StaticText;
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      return ShownText();
    }
    return QAccessibleWidget::text(t);
  }

  QStringList actionNames() const override {
    return IsButton() ? QStringList{pressAction()} : QStringList{};
  }

  void doAction(const QString& action) override {
    if (IsButton() && action == pressAction()) {
      Press();
    }
  }

  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 protected:
  virtual bool IsButton() const = 0;
  // What a sighted user reads on the control.
  virtual QString ShownText() const = 0;
  virtual void Press() = 0;
};

class PictureAccessible final : public SkinControlAccessible {
 public:
  explicit PictureAccessible(PictureBox* picture) : SkinControlAccessible(picture) {}

 private:
  PictureBox& Picture() const { return *static_cast<PictureBox*>(widget()); }

  bool IsButton() const override { return !IsNamed(Picture(), kTitleStrip); }

  QString ShownText() const override {
    // The title strip spells the window's caption in pixels.
    return IsButton() ? QString() : Picture().window()->windowTitle();
  }

  void Press() override {
    for (const auto& [atRest, hover] : kPressedThrough) {
      if (IsNamed(Picture(), atRest)) {
        auto* partner = Picture().parentWidget()->findChild<PictureBox*>(
            QLatin1String(hover.data(), static_cast<qsizetype>(hover.size())),
            Qt::FindDirectChildrenOnly);
        if (partner != nullptr) {
          partner->Click();
        }
        return;
      }
    }
    Picture().Click();
  }
};

class CaptionAccessible final : public SkinControlAccessible {
 public:
  explicit CaptionAccessible(CaptionLabel* label) : SkinControlAccessible(label) {}

 private:
  CaptionLabel& Label() const { return *static_cast<CaptionLabel*>(widget()); }

  bool IsButton() const override { return IsNamed(Label(), kDirectionLabel); }
  QString ShownText() const override { return Label().text(); }
  void Press() override { Label().Click(); }
};

QAccessibleInterface* SkinControlFactory(const QString& className, QObject* object) {
  if (QAccessibleInterface* box = textview::TextViewAccessible(className, object)) {
    return box;
  }
  if (className == QLatin1String(PictureBox::staticMetaObject.className())) {
    return new PictureAccessible(static_cast<PictureBox*>(object));
  }
  if (className == QLatin1String(CaptionLabel::staticMetaObject.className())) {
    return new CaptionAccessible(static_cast<CaptionLabel*>(object));
  }
  return nullptr;
}

}  // namespace

void InstallAccessibility() { QAccessible::installFactory(SkinControlFactory); }

}  // namespace ui
