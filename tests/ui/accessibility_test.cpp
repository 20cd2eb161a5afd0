/*
 * Checks what a screen reader gets from the main window: the role, name, description and actions
 * of its controls, and what pressing them does. The accessibility support is installed once, then
 * every test function and data row runs on a window of its own. Controls are reached either by
 * object name, to look at one particular widget, or by accessible name from the window downwards,
 * which also proves that the control hangs in the tree. The press tests act through the accessible
 * action and then check what the controls show, or count the click.
 */
#include "ui/accessibility.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "tests/ui/window_controls.h"
#include "textview/text_view.h"
#include "ui/box_text_conversion.h"
#include "ui/caption_label.h"
#include "ui/frm_morse.h"
#include "ui/picture_box.h"
#include "ui/shown_version.h"
#include "ui/window_layout.h"

using ui::FrmMorse;
using ui::ToQString;

namespace {

// Searches the window's accessible tree the way a screen reader does: by name,
// from the top, so a control that is not reachable from the window is not found.
QAccessibleInterface* FindByName(QAccessibleInterface* node, const QString& name) {
  // The node itself is tried before its children, so of two nodes with the same name the outer or
  // earlier one is returned.
  if (node->text(QAccessible::Name) == name) {
    return node;
  }
  for (int i = 0; i < node->childCount(); ++i) {
    if (QAccessibleInterface* found = FindByName(node->child(i), name)) {
      return found;
    }
  }
  return nullptr;
}

// A missing text interface gives a marker string, so the caller's comparison fails with a readable
// message instead of a null dereference. The box itself must not be null.
QString AllText(QAccessibleInterface* box) {
  QAccessibleTextInterface* text = box->textInterface();
  return text == nullptr ? QStringLiteral("<no text interface>")
                         : text->text(0, text->characterCount());
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<FrmMorse> window_;

  // Looks the widget up by object name, so it finds controls that share an accessible name, and
  // gives null when no widget has that name. Qt keeps the returned interface; callers don't delete
  // it.
  QAccessibleInterface* Control(const char* name) {
    QWidget* control = window_->findChild<QWidget*>(QLatin1String(name));
    return control == nullptr ? nullptr : QAccessible::queryAccessibleInterface(control);
  }

  QAccessibleInterface* Reachable(const QString& name) {
    return FindByName(QAccessible::queryAccessibleInterface(window_.get()), name);
  }

  // A null control marks the test as failed, but the check returns from this helper only and the
  // caller runs on.
  void Press(QAccessibleInterface* control) {
    QVERIFY(control != nullptr);
    control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  }

 private slots:
  // Runs once, before init makes the first window, so no interface is requested ahead of the
  // installation.
  void initTestCase() { ui::InstallAccessibility(); }

  void init() {
    window_ = std::make_unique<FrmMorse>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }

  void cleanup() { window_.reset(); }

  // The resting and hover pictures of a window button carry the same accessible name, which is why
  // these rows are looked up by object name.
  void buttons_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("translate") << "imgEnter"
                               << "Přeložit";
    QTest::newRow("clear") << "imgDelete"
                           << "Smazat výstup";
    QTest::newRow("exit") << "imgExit"
                          << "Konec";
    QTest::newRow("about") << "imgOProg"
                           << "O programu";
    QTest::newRow("minimize at rest") << "imgMinOff"
                                      << "Minimalizovat";
    QTest::newRow("minimize hovered") << "imgMinOn"
                                      << "Minimalizovat";
    QTest::newRow("close at rest") << "imgEndOff"
                                   << "Zavřít";
    QTest::newRow("close hovered") << "imgEndOn"
                                   << "Zavřít";
    QTest::newRow("direction") << "lblSmerDekodovani"
                               << "Přepnout směr";
  }

  void buttons() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QAccessibleInterface* button = Control(control.toLatin1().constData());
    QVERIFY(button != nullptr);
    QCOMPARE(button->role(), QAccessible::Button);
    QCOMPARE(button->text(QAccessible::Name), name);
    QVERIFY(button->actionInterface() != nullptr);
    // Comparing the whole list means that one more action beside the press would fail too.
    QCOMPARE(button->actionInterface()->actionNames(),
             QStringList{QAccessibleActionInterface::pressAction()});
    // The button must be a direct child of the window in the accessible tree, not merely somewhere
    // below it.
    QCOMPARE(button->parent()->object(), window_.get());
  }

  void boxes_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("input") << "txtVstup"
                           << "Vstup";
    QTest::newRow("output") << "txtVystup"
                            << "Výstup";
  }

  void boxes() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QAccessibleInterface* box = Control(control.toLatin1().constData());
    QVERIFY(box != nullptr);
    QCOMPARE(box->role(), QAccessible::EditableText);
    QCOMPARE(box->text(QAccessible::Name), name);
    QVERIFY(box->textInterface() != nullptr);
  }

  // Every label but the direction label, the chart among them, reads as its
  // caption and offers nothing to press; so does the title strip, as the
  // caption it depicts.
  void staticText() {
    for (const ui::ControlRow& row : ui::WindowControls()) {
      const bool label = row.kind == ui::ControlKind::kLabel;
      // Keeps the labels and the title strip. The direction label is a label as well, but it acts
      // as a button and is covered by the buttons test.
      if (!(label || row.name == "imgTitulek") || row.name == "lblSmerDekodovani") {
        continue;
      }
      // The copy ends in a null character, which the lookup by C string and the failure messages
      // rely on.
      const QByteArray name(row.name.data(), static_cast<qsizetype>(row.name.size()));
      QAccessibleInterface* text = Control(name.constData());
      QVERIFY2(text != nullptr, name.constData());
      QVERIFY2(text->role() == QAccessible::StaticText, name.constData());
      QCOMPARE(text->text(QAccessible::Name),
               label ? ToQString(row.caption) : QStringLiteral("Dorvexa ") + ui::ShownVersion());
      // Either form of "nothing to press" passes: no action interface, or one with an empty list.
      QVERIFY2(
          text->actionInterface() == nullptr || text->actionInterface()->actionNames().isEmpty(),
          name.constData());
    }
  }

  void pressTranslate() {
    window_->findChild<textview::TextView*>(QStringLiteral("txtVstup"))->setPlainText("sos");
    Press(Reachable(QStringLiteral("Přeložit")));
    QAccessibleInterface* output = Reachable(QStringLiteral("Výstup"));
    QVERIFY(output != nullptr);
    // Every letter's code is closed by a slash, the last one included: "sos" gives "...", "---"
    // and "...", each followed by "/".
    QCOMPARE(AllText(output), QStringLiteral(".../---/.../"));
  }

  // The switch rewrites the caption, and the description that carries it
  // follows; the next translation decodes.
  void pressDirection() {
    // The same interface is used through both presses, so it must report the current caption and
    // not one stored when it was found.
    QAccessibleInterface* direction = Reachable(QStringLiteral("Přepnout směr"));
    QVERIFY(direction != nullptr);
    QCOMPARE(direction->text(QAccessible::Description), QStringLiteral("normal -> morse"));
    Press(direction);
    QCOMPARE(Direction(*window_), QStringLiteral("morse -> normal"));
    QCOMPARE(direction->text(QAccessible::Description), QStringLiteral("morse -> normal"));

    // The input is what pressTranslate expects as output, so the two tests together cover the
    // round trip.
    window_->findChild<textview::TextView*>(QStringLiteral("txtVstup"))
        ->setPlainText(".../---/.../");
    Press(Reachable(QStringLiteral("Přeložit")));
    QCOMPARE(AllText(Reachable(QStringLiteral("Výstup"))), QStringLiteral("sos"));

    Press(direction);
    QCOMPARE(direction->text(QAccessible::Description), QStringLiteral("normal -> morse"));
  }

  void pressClear() {
    // The output is filled directly, so this test doesn't depend on translating.
    window_->findChild<textview::TextView*>(QStringLiteral("txtVystup"))->setPlainText("-.-/");
    Press(Reachable(QStringLiteral("Smazat výstup")));
    QCOMPARE(AllText(Reachable(QStringLiteral("Výstup"))), QString());
  }

  // A window button at rest is what a screen reader finds visible; its press
  // must reach the hover picture, which carries the click.
  void pressWindowButtonAtRest_data() {
    QTest::addColumn<QString>("atRest");
    QTest::addColumn<QString>("hover");
    QTest::newRow("minimize") << "imgMinOff"
                              << "imgMinOn";
    QTest::newRow("close") << "imgEndOff"
                           << "imgEndOn";
  }

  void pressWindowButtonAtRest() {
    QFETCH(QString, atRest);
    QFETCH(QString, hover);
    auto* hoverPicture = window_->findChild<ui::PictureBox*>(hover);
    QVERIFY(hoverPicture != nullptr);
    // Keep the click from minimizing or ending the test run; the spy sees it.
    QObject::disconnect(hoverPicture, nullptr, window_.get(), nullptr);
    // Only the links from the picture to the window were cut, so a press that reaches the hover
    // picture still emits the signal that the spy counts.
    QSignalSpy clicks(hoverPicture, &ui::PictureBox::clicked);
    Press(Control(atRest.toLatin1().constData()));
    // Exactly one click: a press passed on twice would fail as well.
    QCOMPARE(clicks.count(), 1);
  }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
