// Writes the main window's layout table as JSON, {"name": [x, y, width,
// height], ...}, so that the end-to-end tests aim at the rectangles the
// window itself is built from.

#include <fstream>
#include <iostream>

#include "ui/window_layout.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "usage: window_layout_json <output file>\n";
    return 2;
  }
  std::ofstream out(argv[1]);
  out << "{\n  \"window\": [0, 0, " << ui::kWindowWidth << ", " << ui::kWindowHeight << "]";
  for (const ui::ControlRow& row : ui::WindowControls()) {
    out << ",\n  \"" << row.name << "\": [" << row.x << ", " << row.y << ", " << row.width << ", "
        << row.height << "]";
  }
  out << "\n}\n";
  out.close();
  if (!out) {
    std::cerr << "window_layout_json: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
