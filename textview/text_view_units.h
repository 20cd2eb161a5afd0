#pragma once

// The store's UTF-16 units and Qt's strings, for the text view's own files:
// views and copies between them, and line breaks as a document, a copy and a
// plain text hold them.

#include <QString>
#include <QStringView>
#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

#include "textview/text_store.h"

namespace textview::text_units {

using Position = TextStore::Position;
inline constexpr char16_t kLineSeparator = u'\u2028';
// Pieces of a text converted at a time, so that a huge one is copied once, into the store.
inline constexpr Position kChunk = 1 << 20;

inline std::u16string_view View(QStringView text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

inline QString ToQString(const std::u16string& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// A position or a count where Qt takes an int: past INT_MAX it says the most it can.
inline int SaturatedInt(Position position) {
  return static_cast<int>(std::min<Position>(position, INT_MAX));
}

inline bool IsLineBreak(char16_t unit) {
  return unit == TextStore::kParagraphSeparator || unit == kLineSeparator;
}

// Raw text with each paragraph and line break as "\n", as a copy carries it
// and QPlainTextEdit::toPlainText gives it.
inline QString WithNewlines(QString text) {
  for (QChar& c : text) {
    if (IsLineBreak(c.unicode())) {
      c = QLatin1Char('\n');
    }
  }
  return text;
}

// Line breaks of a pasted or set text as a document holds them: "\n", "\r\n"
// and "\r" each end a paragraph. `pendingCr` carries a "\r" that ended the
// previous piece, so a "\r\n" split between two pieces is one break.
std::u16string Paragraphs(QStringView text, bool& pendingCr);
// Paragraphs appended to `out`, the same units, a run between two breaks
// copied at once: the plain loop above is the reference it is tested with.
void AppendParagraphs(QStringView text, bool& pendingCr, std::u16string& out);

}  // namespace textview::text_units
