// Writes the eleven pictures of the skin into a folder (by default the
// source tree's resources/) and a contact sheet PNG to look at them.
//
//   dorvexa_artwork [output-folder [contact-sheet.png]]

#include <QCoreApplication>
#include <exception>
#include <iostream>

#include "tools/artwork/contact_sheet.h"
#include "tools/artwork/picture_set.h"

int main(int argc, char** argv) {
  // Qt's image readers, used for the contact sheet, are plugins.
  QCoreApplication app(argc, argv);
  const std::string folder = argc > 1 ? argv[1] : DORVEXA_RESOURCES_DIR;
  const std::string sheet = argc > 2 ? argv[2] : DORVEXA_CONTACT_SHEET;
  try {
    const auto pictures = artwork::RenderPictureSet();
    artwork::WritePictureSet(pictures, folder);
    artwork::WriteContactSheet(pictures, sheet);
  } catch (const std::exception& error) {
    std::cerr << "dorvexa_artwork: " << error.what() << '\n';
    return 1;
  }
  std::cout << "wrote the pictures to " << folder << " and the contact sheet to " << sheet << '\n';
  return 0;
}
