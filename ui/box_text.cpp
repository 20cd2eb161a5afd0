/*
 * Converts line breaks between a text box, which separates lines with single Unicode characters,
 * and the engine, which uses CR LF.
 */
#include "ui/box_text.h"

#include <QChar>
#include <algorithm>

namespace dorvexa {

namespace {

bool IsBoxLineBreak(QChar c) { return c == QChar::ParagraphSeparator || c == QChar::LineSeparator; }

}  // namespace

std::u16string EngineTextFromBox(QStringView rawText) {
  const auto breaks = std::count_if(rawText.begin(), rawText.end(), IsBoxLineBreak);
  std::u16string text;
  // Each break grows by one unit: three units with one break need four.
  text.reserve(static_cast<std::size_t>(rawText.size() + breaks));
  for (const QChar c : rawText) {
    if (IsBoxLineBreak(c)) {
      text += u"\r\n";
    } else {
      text += c.unicode();
    }
  }
  return text;
}

QString BoxTextFromEngine(std::u16string_view text) {
  // The input's length is the upper limit; "a\r\nb" fills three of four units and the rest is cut
  // off.
  QString boxText(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
  QChar* out = boxText.data();
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a full CR LF pair is merged; a lone CR stays.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      *out++ = QLatin1Char('\n');
      ++i;
    } else {
      *out++ = QChar(text[i]);
    }
  }
  boxText.truncate(out - boxText.data());
  return boxText;
}

}  // namespace dorvexa
