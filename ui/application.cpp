#include "ui/application.h"

#include <QByteArray>
#include <QString>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "ui/out_of_memory.h"

namespace ui {

namespace detail {

namespace {

struct HeldMessage {
  QtMsgType type;
  QByteArray file;
  int line;
  QByteArray function;
  QByteArray category;
  QString text;
};

QtMessageHandler toolkitHandler = nullptr;
std::vector<HeldMessage> heldMessages;

const char* OrNull(const QByteArray& text) { return text.isNull() ? nullptr : text.constData(); }

// The only fatal message while QApplication is being made is the platform's:
// no platform plugin could open its window system. Its warnings before it are
// about the same failure, so they go unsaid.
void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fputs(kNoDisplayMessage, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    // Nothing to save, and the half-made application must not be torn down.
    std::_Exit(1);
  }
  heldMessages.push_back({type, QByteArray(context.file), context.line,
                          QByteArray(context.function), QByteArray(context.category), text});
}

}  // namespace

StartupMessages::StartupMessages() { toolkitHandler = qInstallMessageHandler(HoldMessage); }

void StartupMessages::PassOn() {
  qInstallMessageHandler(toolkitHandler);
  for (const HeldMessage& message : heldMessages) {
    const QMessageLogContext context(OrNull(message.file), message.line, OrNull(message.function),
                                     OrNull(message.category));
    toolkitHandler(message.type, context, message.text);
  }
  heldMessages.clear();
}

}  // namespace detail

Application::Application(int& argc, char** argv) : QApplication(argc, argv) { PassOn(); }

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
  }
  // The hearer's and the player's threads have events too; a message box is
  // made on the GUI thread only. Should even the posting fail, nothing is told.
  if (QThread::currentThread() != thread()) {
    try {
      QMetaObject::invokeMethod(
          this, [] { TellOutOfMemory(activeWindow()); }, Qt::QueuedConnection);
    } catch (const std::bad_alloc&) {
    }
    return false;
  }
  TellOutOfMemory(receiver != nullptr && receiver->isWidgetType() ? static_cast<QWidget*>(receiver)
                                                                  : activeWindow());
  return false;
}

}  // namespace ui
