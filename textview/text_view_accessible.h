#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace textview {

// What assistive technology reads of a TextView: an editable text with Qt's
// text and editable-text interfaces, as Qt gives its own text boxes. Null
// for any other object, so the application's factory can ask it first.
QAccessibleInterface* TextViewAccessible(const QString& className, QObject* object);

}  // namespace textview
