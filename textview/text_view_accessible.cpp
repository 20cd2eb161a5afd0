#include "textview/text_view_accessible.h"

namespace dorvexa {

QAccessibleInterface* TextViewAccessible(const QString&, QObject*) { return nullptr; }

}  // namespace dorvexa
