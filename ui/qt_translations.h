#pragma once

#include <QLibraryInfo>
#include <QString>

namespace ui {

// Gives Qt's own texts, such as the boxes' context menu, in Czech like the rest
// of the program, whatever the user's locale, from Qt's catalogue in `folder`.
// Returns false, leaving them in English, when the catalogue is not there.
bool InstallCzechQtTranslations(
    const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

}  // namespace ui
