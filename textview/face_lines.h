#pragma once

#include <QFont>
#include <QTextOption>
#include <memory>
#include <optional>

#include "textview/line_layout.h"
#include "textview/text_store.h"

namespace textview {

// The lines of the text in two faces (a font and a wrap each): the one
// shown, and one more that a later font switch will want, both kept current
// on every edit. Each face is a slot: the face it wants, and the lines it has
// built, which a slot may lack or hold for an earlier face until it is asked.
class FaceLines {
 public:
  // `margin` is kept free on either side of a line of `width`.
  FaceLines(const TextStore& store, const QFont& font, QTextOption::WrapMode wrap, int width,
            int margin);

  // The lines, built now if the face or the wrap changed since.
  const LineLayout& Layout() {
    Resolve();
    return *shown_.lines->layout;
  }
  // The face and wrap shown, or to be shown.
  const QFont& Font() const { return shown_.wanted.font; }
  QTextOption::WrapMode Wrap() const { return shown_.wanted.wrap; }
  int Height() {
    Resolve();
    return shown_.lines->height;
  }
  // The line's own height, before rounding up, as a document's scroll offset counts it.
  qreal ExactHeight() {
    Resolve();
    return shown_.lines->exactHeight;
  }
  // Whether the shown face's lines wait to be built.
  bool Pending() const { return shown_.stale; }
  // Whether a face has been measured: lines built, in any face, at any time.
  bool Measured() const { return shown_.Built(); }

  // Shows the face and wrap: at once from the prepared lines when they are
  // these, else when the lines are next asked for, so that a wrap and a font
  // changed one after the other cost one pass over the text, or none.
  void Show(QFont font, QTextOption::WrapMode wrap);  // a copy: `font` may be ours
  // Keeps a second face's lines ready. On a long text they are built only
  // when a switch asks for them: the wrap they want may change with every
  // few keys (a run grows past a line and shrinks again), and each change
  // would be a pass over the whole text while the user types.
  void Prepare(QFont font, QTextOption::WrapMode wrap);
  // Builds the prepared lines that wait for a switch, all or nothing.
  void BuildPrepared();
  // Whether the prepared face's lines are held beside the shown ones: each
  // face's lines cost memory in proportion to the text.
  bool PreparedBuilt() const { return other_ && other_->Built(); }
  void SetWidth(int width);

  // Both faces follow the edit, but one that adds a long text (a paste) leaves
  // the prepared face to the switch that asks for it, as setting one does.
  void Apply(const TextStore::Edit& edit);
  bool Settled() const;
  // Breaks up to `lines` more of the lines an edit left unsettled, in both
  // faces; true when none is left.
  bool Settle(LineLayout::Position lines);
  // All or nothing: the new lines are made before the old ones go.
  void Rebuild();

 private:
  // A plain document's tab stops, where QTextOption's distance is unset.
  static constexpr qreal kTabStop = 80;
  // A few milliseconds of line breaking: a text up to this long has its
  // prepared face built with it.
  static constexpr TextStore::Position kPreparedAtOnce = TextStore::Position{1} << 18;

  struct Look {
    QFont font;
    QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere;

    bool Is(const Look& other) const {
      return wrap == other.wrap && font == other.font && font.key() == other.font.key();
    }
  };
  struct Face {
    Look look;
    int height = 1;
    qreal exactHeight = 1;
    std::unique_ptr<LineLayout> layout;
  };
  struct Slot {
    Look wanted;
    std::optional<Face> lines;

    // The lines are of an earlier face, the wanted one not built yet: a
    // flag, since comparing faces is too slow for every question asked.
    bool stale = false;
    bool Built() const { return lines.has_value(); }
  };

  // Builds the shown face's lines if they wait. Only a face asked for is
  // kept ready: each costs a pass over the text.
  void Resolve();
  Face Make(const Look& look) const;

  const TextStore& store_;
  int width_;
  int margin_;
  Slot shown_;  // holds lines once they are first asked for
  // The face a switch will want: built, or waiting for the switch.
  std::optional<Slot> other_;
};

}  // namespace textview
