#pragma once

#include <QString>

namespace ui {

// The program's version as the windows' captions show it: "1.5" for the
// release 1.50.
QString ShownVersion();

}  // namespace ui
