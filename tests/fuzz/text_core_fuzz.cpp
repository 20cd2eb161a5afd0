// Drives a box's text core with arbitrary edits: a store, its undo history and
// two line layouts (one per wrap mode, advances of several widths, ink past
// some of them and kerning of some pairs, lines settled a few at a time). The
// store must hold what a plain string does, each layout, settled, the lines a
// fresh layout gives, and undoing every step the text it began with.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>

#include "textview/line_layout.h"
#include "textview/text_store.h"
#include "textview/undo_history.h"

namespace {

using textview::LineLayout;
using textview::TextStore;
using textview::UndoHistory;
using Position = TextStore::Position;

void Require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

// The units an edit may add: what Morse and Czech text hold, and every unit
// the line breaking treats apart.
constexpr char16_t kUnits[] = {u'.',      u'-',      u'/',      u'a',      u'\u00E9', u' ',
                               u'\u2029', u'\u2028', u'\t',     u'\u00A0', u'\u200B', u'\u0301',
                               u'\xD83D', u'\xDE00', u'\u00AD', u'W'};

LineLayout::Advance Advance(char32_t character) {
  return static_cast<LineLayout::Advance>(40 + character % 5 * 11);
}
LineLayout::Advance Overhang(char16_t unit) { return unit == u'W' ? 25 : unit == u'/' ? 4 : 0; }
LineLayout::Advance Kerning(char16_t first, char16_t second) {
  return first == u'W' && second == u'a' ? -30 : first == u'.' && second == u'-' ? 5 : 0;
}

// Reads the input a byte at a time, zeros once it is used up.
struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool More() const { return at < size; }
  unsigned Next() { return at < size ? data[at++] : 0u; }
};

void RequireSameLines(const TextStore& store, LineLayout& layout, const LineLayout& fresh) {
  while (!layout.Settle(64)) {
  }
  Require(layout.LineCount() == fresh.LineCount());
  Position expected = 0;
  for (Position line = 0; line < fresh.LineCount(); ++line) {
    const LineLayout::Line a = layout.LineAt(line);
    const LineLayout::Line b = fresh.LineAt(line);
    Require(a.start == b.start && a.end == b.end && a.paragraph == b.paragraph);
    Require(a.start >= expected && layout.LineOf(a.start) == line);
    expected = a.end;
  }
  Require(expected <= store.Size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input{data, size};
  const unsigned setup = input.Next();
  const LineLayout::Advance width = static_cast<LineLayout::Advance>(64 * (1 + (setup >> 2) % 16));
  const bool inked = (setup & 2) != 0;
  const auto make = [&](const TextStore& of, LineLayout::Wrap wrap) {
    return LineLayout(of, Advance, width, 3 * 64, wrap,
                      inked ? LineLayout::OverhangOf(Overhang) : LineLayout::OverhangOf{},
                      inked ? LineLayout::KerningOf(Kerning) : LineLayout::KerningOf{});
  };

  TextStore store;
  std::u16string model;
  UndoHistory history;
  LineLayout anywhere = make(store, LineLayout::Wrap::kAnywhere);
  LineLayout words = make(store, LineLayout::Wrap::kAtWordBoundaryOrAnywhere);
  const Position linesAtOnce = (setup & 1) != 0 ? 1 + (setup >> 6) : LineLayout::kLinesAtOnce;
  anywhere.SetLinesAtOnce(linesAtOnce);
  words.SetLinesAtOnce(linesAtOnce);
  const auto edit = [&](Position position, Position removed, const std::u16string& added) {
    const TextStore::Edit done = store.Replace(position, removed, added);
    anywhere.Apply(done);
    words.Apply(done);
    return done;
  };

  for (int step = 0; step < 64 && input.More(); ++step) {
    const unsigned operation = input.Next();
    // Positions reach past both ends, to be clipped.
    const unsigned high = input.Next();
    const unsigned low = input.Next();
    const auto position = static_cast<Position>((high << 8 | low) % (model.size() + 8)) - 4;
    const auto removed = static_cast<Position>(operation & 4 ? input.Next() * 9 : input.Next() % 4);
    std::u16string added;
    const unsigned count = operation & 8 ? input.Next() * 23 % 700 : input.Next() % 5;
    for (unsigned i = 0; i < count; ++i) {
      added += kUnits[(operation & 16 ? input.Next() : i * 7 + operation) % std::size(kUnits)];
    }
    if (operation % 8 == 7) {
      // Settle some lines, as the view does when idle.
      anywhere.Settle(1 + operation % 3);
      words.Settle(1 + operation % 3);
      continue;
    }
    const std::u16string removedUnits = store.Text(position, removed);
    const TextStore::Edit done = edit(position, removed, added);
    Require(done.removed == static_cast<Position>(removedUnits.size()));
    model.replace(static_cast<std::size_t>(done.position), static_cast<std::size_t>(done.removed),
                  added);
    UndoHistory::Step recorded;
    recorded.position = done.position;
    recorded.removed = removedUnits;
    recorded.anchorBefore = recorded.caretBefore = recorded.anchorAfter = done.position;
    recorded.caretAfter = done.position + done.added;
    history.Record(std::move(recorded), added, (operation & 32) != 0, (operation & 64) != 0);
  }

  Require(store.Text() == model);
  Require(store.ParagraphCount() ==
          1 + static_cast<Position>(std::count(model.begin(), model.end(), u'\u2029')));
  RequireSameLines(store, anywhere, make(store, LineLayout::Wrap::kAnywhere));
  RequireSameLines(store, words, make(store, LineLayout::Wrap::kAtWordBoundaryOrAnywhere));

  // Undone step by step, through the layouts, the text is gone again.
  const std::size_t held = history.HeldUnits();
  while (const UndoHistory::Step* step = history.ToUndo()) {
    std::u16string taken = store.Text(step->position, step->addedSize);
    edit(step->position, step->addedSize, step->removed);
    history.Undone(std::move(taken));
  }
  Require(store.Empty());
  RequireSameLines(store, anywhere, make(store, LineLayout::Wrap::kAnywhere));

  // Redone from the copies the undos took, the text is back, and the copies
  // gone again.
  while (const UndoHistory::Step* step = history.ToRedo()) {
    edit(step->position, static_cast<Position>(step->removed.size()), step->added);
    history.Redone();
  }
  Require(store.Text() == model && history.HeldUnits() == held);
  RequireSameLines(store, words, make(store, LineLayout::Wrap::kAtWordBoundaryOrAnywhere));
  return 0;
}
