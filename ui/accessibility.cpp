#include "ui/accessibility.h"

namespace dorvexa {

void InstallAccessibility() {}

}  // namespace dorvexa
