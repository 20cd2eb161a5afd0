#include "textview/line_layout.h"

#include <algorithm>

namespace dorvexa {

// Every paragraph broken again on every edit: a stand-in until the
// incremental breaking lands.
struct LineLayout::Paragraph {
  std::vector<Line> lines;
};

namespace {

bool IsBreakSpace(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\u200b' ||
         (unit >= u'\u2000' && unit <= u'\u200a' && unit != u'\u2007') || unit == u'\u3000';
}

}  // namespace

LineLayout::LineLayout(const TextStore& store, AdvanceOf advanceOf, Advance width, Advance tabStop,
                       Wrap wrap)
    : store_(store),
      advanceOf_(std::move(advanceOf)),
      advances_(65536, -1),
      width_(width),
      tabStop_(tabStop),
      wrap_(wrap) {
  Rebuild();
}

LineLayout::~LineLayout() = default;

void LineLayout::Rebuild() {
  paragraphs_.clear();
  const auto count = store_.ParagraphCount();
  for (Position p = 0; p < count; ++p) {
    Paragraph paragraph;
    const auto start = store_.ParagraphStart(p);
    const auto end = store_.ParagraphEnd(p);
    const auto text = store_.Text(start, end - start);
    const auto n = static_cast<Position>(text.size());
    Position lineStart = 0;
    while (true) {
      Advance x = 0;
      Position i = lineStart;
      Position lastBreak = -1;
      bool hardBreak = false;
      while (i < n) {
        const char16_t unit = text[static_cast<std::size_t>(i)];
        if (unit == u'\u2028') {
          hardBreak = true;
          break;
        }
        auto& advance = advances_[unit];
        if (advance < 0) {
          advance = advanceOf_(unit);
        }
        const Advance step = unit == u'\t' && tabStop_ > 0 ? tabStop_ - x % tabStop_ : advance;
        if (IsBreakSpace(unit) && wrap_ == Wrap::kAtWordBoundaryOrAnywhere) {
          x += step;
          ++i;
          lastBreak = i;
          continue;
        }
        if (i > lineStart && x + step > width_) {
          break;
        }
        x += step;
        ++i;
      }
      if (hardBreak) {
        paragraph.lines.push_back({start + lineStart, start + i, p});
        lineStart = i + 1;
        continue;
      }
      if (i >= n) {
        paragraph.lines.push_back({start + lineStart, start + n, p});
        break;
      }
      Position cut = lastBreak > lineStart ? lastBreak : i;
      while (cut < n && IsBreakSpace(text[static_cast<std::size_t>(cut)])) {
        ++cut;
      }
      paragraph.lines.push_back({start + lineStart, start + cut, p});
      lineStart = cut;
    }
    paragraphs_.push_back(std::move(paragraph));
  }
}

void LineLayout::Apply(const TextStore::Edit&) { Rebuild(); }

LineLayout::Position LineLayout::LineCount() const {
  Position count = 0;
  for (const auto& paragraph : paragraphs_) {
    count += static_cast<Position>(paragraph.lines.size());
  }
  return std::max<Position>(count, 1);
}

LineLayout::Line LineLayout::LineAt(Position line) const {
  for (const auto& paragraph : paragraphs_) {
    const auto size = static_cast<Position>(paragraph.lines.size());
    if (line < size) {
      return paragraph.lines[static_cast<std::size_t>(line)];
    }
    line -= size;
  }
  return paragraphs_.back().lines.back();
}

LineLayout::Position LineLayout::LineOf(Position position) const {
  Position index = 0;
  for (const auto& paragraph : paragraphs_) {
    for (const auto& line : paragraph.lines) {
      const auto& last = paragraph.lines.back();
      if (position < line.end || (position == line.end && &line == &last) ||
          (position == line.end && store_.At(line.end) == u'\u2028')) {
        if (position >= line.start) {
          return index;
        }
      }
      ++index;
    }
  }
  return LineCount() - 1;
}

LineLayout::Position LineLayout::FirstLineOf(Position paragraph) const {
  Position index = 0;
  for (Position p = 0; p < paragraph && p < static_cast<Position>(paragraphs_.size()); ++p) {
    index += static_cast<Position>(paragraphs_[static_cast<std::size_t>(p)].lines.size());
  }
  return index;
}

}  // namespace dorvexa
