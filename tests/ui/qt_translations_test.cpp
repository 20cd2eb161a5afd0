/*
 * Checks the wording of the text boxes' context menus before and after the Czech Qt catalogue is
 * installed. Each reading builds a new window and menu, so the texts reflect what is installed at
 * that moment.
 */
#include "ui/qt_translations.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <memory>

#include "tests/ui/window_controls.h"
#include "textview/text_view.h"
#include "ui/frm_morse.h"

namespace {

// The items of a box's context menu as they read, without accelerator marks
// and shortcuts.
QStringList ContextMenuItems(const char* box) {
  ui::FrmMorse window;
  // The caller owns the returned menu. Declared after the window, it is destroyed first.
  const std::unique_ptr<QMenu> menu(
      ControlNamed<textview::TextView>(window, box)->createStandardContextMenu(QPoint()));
  QStringList items;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) {
      // "&Undo\tCtrl+Z" becomes "Undo": the part before the tab, less the ampersand.
      items << action->text().section(u'\t', 0, 0).remove(u'&');
    }
  }
  return items;
}

}  // namespace

class QtTranslationsTest : public QObject {
  Q_OBJECT

 private slots:
  // First, while no catalogue is installed.
  void missingCatalogue_leavesTheMenuInEnglish() {
    // Qt Test runs slots in declaration order, so this must stay ahead of the slot that installs
    // the catalogue.
    QVERIFY(!ui::InstallCzechQtTranslations(QStringLiteral("/nonexistent")));
    QCOMPARE(ContextMenuItems("txtVstup").first(), QStringLiteral("Undo"));
  }

  void boxMenus_readInCzech() {
    QVERIFY(ui::InstallCzechQtTranslations());
    const QStringList czech{"Zpět",   "Znovu",  "Vyjmout",   "Kopírovat",
                            "Vložit", "Smazat", "Vybrat vše"};
    for (const char* box : {"txtVstup", "txtVystup"}) {
      QCOMPARE(ContextMenuItems(box), czech);
    }
  }
};

QTEST_MAIN(QtTranslationsTest)
#include "qt_translations_test.moc"
