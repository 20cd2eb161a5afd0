#pragma once

#include <QFont>
#include <QTextOption>
#include <memory>
#include <optional>

#include "textview/line_layout.h"
#include "textview/text_store.h"

namespace dorvexa {

// The lines of the text in the shown face and wrap, and in one more that a
// later font switch will want, both kept current on every edit.
class FaceLines {
 public:
  // `margin` is kept free on either side of a line of `width`.
  FaceLines(const TextStore& store, const QFont& font, QTextOption::WrapMode wrap, int width,
            int margin)
      : store_(store), width_(width), margin_(margin), current_(Make(font, wrap)) {}

  // The lines, built now if the face or the wrap changed since.
  const LineLayout& Layout() {
    Resolve();
    return *current_.layout;
  }
  // The face and wrap shown, or to be shown.
  const QFont& Font() const { return wanted_ ? wanted_->font : current_.font; }
  QTextOption::WrapMode Wrap() const { return wanted_ ? wanted_->wrap : current_.wrap; }
  int Height() {
    Resolve();
    return current_.height;
  }
  // The line's own height, before rounding up, as a document's scroll offset counts it.
  qreal ExactHeight() {
    Resolve();
    return current_.exactHeight;
  }
  bool Pending() const { return wanted_.has_value(); }

  // Shows the face and wrap: at once from the prepared lines when they are
  // these, else when the lines are next asked for, so that a wrap and a font
  // changed one after the other cost one pass over the text, or none.
  void Show(QFont font, QTextOption::WrapMode wrap) {  // a copy: `font` may be ours
    wanted_.reset();
    if (current_.Is(font, wrap)) {
      return;
    }
    if (prepared_ && prepared_->Is(font, wrap)) {
      // The face shown so far stays ready for a switch back.
      std::swap(current_, *prepared_);
      return;
    }
    if (toPrepare_ && toPrepare_->Is(font, wrap)) {
      Face made = Make(font, wrap);
      toPrepare_.reset();
      prepared_ = std::move(current_);
      current_ = std::move(made);
      return;
    }
    wanted_ = Wanted{std::move(font), wrap};
  }

  // Keeps a second face's lines ready. On a long text they are built only
  // when a switch asks for them: the wrap they want may change with every
  // few keys (a run grows past a line and shrinks again), and each change
  // would be a pass over the whole text while the user types.
  void Prepare(QFont font, QTextOption::WrapMode wrap) {
    if (current_.Is(font, wrap) || (prepared_ && prepared_->Is(font, wrap)) ||
        (toPrepare_ && toPrepare_->Is(font, wrap))) {
      return;
    }
    if (store_.Size() <= kPreparedAtOnce) {
      toPrepare_.reset();
      prepared_ = Make(font, wrap);
    } else {
      prepared_.reset();
      toPrepare_ = Wanted{std::move(font), wrap};
    }
  }

  // Builds the prepared lines that wait for a switch, all or nothing.
  void BuildPrepared() {
    if (toPrepare_) {
      Face made = Make(toPrepare_->font, toPrepare_->wrap);
      prepared_ = std::move(made);
      toPrepare_.reset();
    }
  }

  void SetWidth(int width) {
    if (width == width_) {
      return;
    }
    width_ = width;
    Resolve();
    current_ = Make(current_.font, current_.wrap);
    if (prepared_) {
      prepared_ = Make(prepared_->font, prepared_->wrap);
    }
  }

  void Apply(const TextStore::Edit& edit) {
    current_.layout->Apply(edit);
    if (prepared_) {
      prepared_->layout->Apply(edit);
    }
  }

  bool Settled() const {
    return current_.layout->Settled() && (!prepared_ || prepared_->layout->Settled());
  }
  // Breaks up to `lines` more of the lines an edit left unsettled, in both
  // faces; true when none is left.
  bool Settle(LineLayout::Position lines) {
    Resolve();
    bool settled = current_.layout->Settle(lines);
    if (prepared_) {
      settled = prepared_->layout->Settle(lines) && settled;
    }
    return settled;
  }

  // All or nothing: the new lines are made before the old ones go.
  void Rebuild() {
    Face shown = wanted_ ? Make(wanted_->font, wanted_->wrap) : Make(current_.font, current_.wrap);
    // A long new text shows in one face first; the other is built when a
    // switch asks for it, so the text shows in half the time.
    std::optional<Face> prepared;
    std::optional<Wanted> toPrepare = toPrepare_;
    if (prepared_ && store_.Size() > kPreparedAtOnce) {
      toPrepare = Wanted{prepared_->font, prepared_->wrap};
    } else if (toPrepare_ && store_.Size() <= kPreparedAtOnce) {
      prepared = Make(toPrepare_->font, toPrepare_->wrap);
      toPrepare.reset();
    } else if (prepared_) {
      prepared = Make(prepared_->font, prepared_->wrap);
    }
    current_ = std::move(shown);
    prepared_ = std::move(prepared);
    toPrepare_ = std::move(toPrepare);
    wanted_.reset();
  }

 private:
  // A plain document's tab stops, where QTextOption's distance is unset.
  static constexpr qreal kTabStop = 80;
  // A few milliseconds of line breaking: a text up to this long has its
  // prepared face built with it.
  static constexpr TextStore::Position kPreparedAtOnce = TextStore::Position{1} << 18;

  struct Wanted {
    QFont font;
    QTextOption::WrapMode wrap;

    bool Is(const QFont& other, QTextOption::WrapMode otherWrap) const {
      return wrap == otherWrap && font == other && font.key() == other.key();
    }
  };

  void Resolve() {
    if (wanted_) {
      // Only a face asked for is kept ready: each costs a pass over the text.
      current_ = Make(wanted_->font, wanted_->wrap);
      wanted_.reset();
    }
  }

  struct Face {
    QFont font;
    QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere;
    int height = 1;
    qreal exactHeight = 1;
    std::unique_ptr<LineLayout> layout;

    bool Is(const QFont& other, QTextOption::WrapMode otherWrap) const {
      return wrap == otherWrap && font == other && font.key() == other.key();
    }
  };

  Face Make(const QFont& font, QTextOption::WrapMode wrap) const;

  const TextStore& store_;
  int width_;
  int margin_;
  Face current_;
  std::optional<Face> prepared_;
  std::optional<Wanted> wanted_;
  std::optional<Wanted> toPrepare_;  // a prepared face not built yet
};

}  // namespace dorvexa
