#include "ui/out_of_memory.h"

#include <QMessageBox>
#include <QString>
#include <QWidget>

namespace ui {

void TellOutOfMemory(const QWidget* widget) {
  QWidget* window = widget != nullptr ? widget->window() : nullptr;
  const QString name = QString::fromLatin1(kOutOfMemoryBoxName);
  if (window != nullptr && window->findChild<QMessageBox*>(name, Qt::FindDirectChildrenOnly)) {
    return;
  }
  // Not a nested event loop: the action that was refused has yet to return.
  auto* box =
      new QMessageBox(QMessageBox::Warning, window != nullptr ? window->windowTitle() : QString(),
                      QString::fromUtf16(kOutOfMemoryMessage), QMessageBox::Ok, window);
  box->setObjectName(name);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

}  // namespace ui
