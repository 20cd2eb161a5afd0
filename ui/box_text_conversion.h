#pragma once

#include <QString>
#include <cstdint>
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

// The index of the first U+2028 or U+2029 in `units` from `from` on, or its size.
std::size_t NextBoxLineBreak(std::u16string_view units, std::size_t from);

// The same text handed over without a copy: each run between two breaks as
// the box holds it, each break as CR LF. `take(piece, end)` gets a piece and
// the index in `rawText` where it ends; when it answers false no more is
// handed, and neither does this answer true.
template <typename Take>
bool HandEngineText(std::u16string_view rawText, Take&& take) {
  for (std::size_t at = 0; at < rawText.size();) {
    const std::size_t end = NextBoxLineBreak(rawText, at);
    if (end > at && !take(rawText.substr(at, end - at), end)) {
      return false;
    }
    if (end == rawText.size()) {
      break;
    }
    at = end + 1;
    if (!take(std::u16string_view(u"\r\n"), at)) {
      return false;
    }
  }
  return true;
}

// Calls `read(chunk, start)` with each piece of a box's raw text as the box
// stores it and where it starts, in order, until `read` answers false; false
// then. Each view is valid only during the call.
template <typename Box, typename Read>
bool ReadStoredPieces(const Box& box, Read&& read) {
  const std::int64_t size = box.characterCount();
  for (std::int64_t at = 0; at < size;) {
    const std::u16string_view chunk = box.rawChunk(at);
    if (!read(chunk, at)) {
      return false;
    }
    at += static_cast<std::int64_t>(chunk.size());
  }
  return true;
}

// A box's whole text handed over so, straight from where the box keeps it:
// `take(piece, toCome)` gets each piece and about how many of the box's
// units come after it. False when `take` stopped it.
template <typename Box, typename Take>
bool HandEngineTextOfBox(const Box& box, Take&& take) {
  const std::int64_t size = box.characterCount();
  return ReadStoredPieces(box, [&](std::u16string_view chunk, std::int64_t start) {
    return HandEngineText(chunk, [&](std::u16string_view piece, std::size_t end) {
      return take(piece, static_cast<std::size_t>(size - start) - end);
    });
  });
}

// The engine's text for a box, without a copy: a box turns every CR LF
// pair into one line break by itself. Valid only while `text` is.
QString BoxTextFromEngine(std::u16string_view text);

// Whether a text is Morse: not empty, and nothing but ".", "-", "/" and line
// breaks (CR, LF and a box's U+2028 and U+2029).
bool IsMorseText(QStringView text);

// A text of the window's tables (a caption, a font face) as a QString of its own.
inline QString ToQString(std::u16string_view text) { return QStringView(text).toString(); }

}  // namespace ui
