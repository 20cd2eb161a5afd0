#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace ui {

// The engine sees every line break as CR LF. A box holds a
// paragraph break as U+2029 and a line break within a paragraph (Shift+Enter)
// as U+2028; both become CR LF and no other character changes, a no-break
// space included.
std::u16string EngineTextFromBox(QStringView rawText);
// The same text appended to `engine`, a run between two breaks copied at
// once, and the count of the breaks that make it longer: for a huge box,
// tested against the plain loop above.
void AppendEngineText(QStringView rawText, std::u16string& engine);
std::size_t BoxLineBreaks(QStringView rawText);

// The engine's text for a box, without a copy: a box turns every CR LF
// pair into one line break by itself. Valid only while `text` is.
QString BoxTextFromEngine(std::u16string_view text);

// Whether a text is Morse: not empty, and nothing but ".", "-", "/" and line
// breaks (CR, LF and a box's U+2028 and U+2029).
bool IsMorseText(QStringView text);

// A text of the window's tables (a caption, a font face) as a QString of its own.
inline QString ToQString(std::u16string_view text) { return QStringView(text).toString(); }

}  // namespace ui
