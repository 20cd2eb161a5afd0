#pragma once

namespace ui {

// Lets assistive technology name and press the window's picture buttons.
// Called once, after the QApplication exists.
void InstallAccessibility();

}  // namespace ui
