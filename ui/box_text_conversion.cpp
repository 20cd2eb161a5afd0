#include "ui/box_text_conversion.h"

#include <QChar>
#include <algorithm>

namespace ui {

namespace {

bool IsBoxLineBreak(QChar c) { return c == QChar::ParagraphSeparator || c == QChar::LineSeparator; }

}  // namespace

std::u16string EngineTextFromBox(QStringView rawText) {
  const auto breaks = std::count_if(rawText.begin(), rawText.end(), IsBoxLineBreak);
  std::u16string text(static_cast<std::size_t>(rawText.size() + breaks), u'\0');
  char16_t* out = text.data();
  for (const QChar c : rawText) {
    if (IsBoxLineBreak(c)) {
      *out++ = u'\r';
      *out++ = u'\n';
    } else {
      *out++ = c.unicode();
    }
  }
  return text;
}

QString CopiedText(QString rawText) {
  // In place: a text not shared with another is not copied.
  std::replace_if(rawText.begin(), rawText.end(), IsBoxLineBreak, QChar(u'\n'));
  return rawText;
}

bool IsMorseText(QStringView text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
    return c == u'.' || c == u'-' || c == u'/' || c == u'\r' || c == u'\n' || IsBoxLineBreak(c);
  });
}

QString BoxTextFromEngine(std::u16string_view text) {
  return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()),
                              static_cast<qsizetype>(text.size()));
}

}  // namespace ui
