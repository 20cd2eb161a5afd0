/*
 * Wraps the version macro, a literal fixed at compile time, in a QString.
 */
#include "ui/shown_version.h"

#include "dorvexa_version.h"

namespace dorvexa {

QString ShownVersion() { return QStringLiteral(DORVEXA_SHOWN_VERSION); }

}  // namespace dorvexa
