// The program's application object: memory that runs out in an event that no
// action catches, on the GUI thread or on one of the threads the window
// starts (the hearer's, the player's), is told over the window, and the
// program goes on.

#include "ui/application.h"

#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <new>

#include "ui/out_of_memory.h"

namespace {

QMessageBox* ShownMessage(const QWidget& window) {
  return window.findChild<QMessageBox*>(QString::fromLatin1(ui::kOutOfMemoryBoxName));
}

}  // namespace

class ApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = new QWidget;
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
  }

  void cleanup() { delete window_; }

  void guiThreadEventIsDroppedAndTold() {
    QObject receiver;
    bool after = false;
    QMetaObject::invokeMethod(
        &receiver, [] { throw std::bad_alloc(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        &receiver, [&after] { after = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(after);
    QMessageBox* box = ShownMessage(*window_);
    QVERIFY(box != nullptr);
    QCOMPARE(box->text(), QString::fromUtf16(ui::kOutOfMemoryMessage));
  }

  // The box is a widget: it must be made on the GUI thread, not on the
  // thread whose event ran out of memory.
  void workerThreadEventIsToldOnTheGuiThread() {
    struct Thread : QThread {
      ~Thread() override {
        quit();
        wait();
      }
    } thread;
    QObject worker;
    worker.moveToThread(&thread);
    thread.start();
    std::atomic<bool> after = false;
    QMetaObject::invokeMethod(
        &worker, [] { throw std::bad_alloc(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        &worker, [&after] { after = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(after.load());
    QTRY_VERIFY(ShownMessage(*window_) != nullptr);
    QCOMPARE(ShownMessage(*window_)->thread(), QCoreApplication::instance()->thread());
  }

 private:
  QWidget* window_ = nullptr;
};

int main(int argc, char** argv) {
  ui::Application application(argc, argv);
  ApplicationTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
