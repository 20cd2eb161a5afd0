/*
 * Turns the version macro, which must be a string literal, into a QString.
 */
#include "ui/shown_version.h"

#include "dorvexa_version.h"

namespace ui {

QString ShownVersion() { return QStringLiteral(DORVEXA_SHOWN_VERSION); }

}  // namespace ui
