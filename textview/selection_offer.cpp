/*
 * Serves a range of the owner's text as plain text, read through the owner's reader on each
 * request until Detach stores a copy and drops the reader; after that Keep changes nothing.
 */
#include "textview/selection_offer.h"

#include <utility>

namespace textview {

namespace {

const QString kTextPlain = QStringLiteral("text/plain");

}  // namespace

SelectionOffer::SelectionOffer(Position start, Position end, Reader reader)
    : start_(start), end_(end), reader_(std::move(reader)) {}

void SelectionOffer::Keep(Position position, Position removed, Position added) {
  if (copied_ || position >= end_) {
    return;
  }
  // Both ends move by the same difference: replacing 2 units at 0 by 5 turns [10, 20) into [13,
  // 23).
  if (position + removed <= start_) {
    start_ += added - removed;
    end_ += added - removed;
    return;
  }
  Detach();
}

void SelectionOffer::Detach() {
  if (!copied_) {
    copied_ = reader_(start_, end_);
    reader_ = nullptr;
  }
}

QStringList SelectionOffer::formats() const { return {kTextPlain}; }

bool SelectionOffer::hasFormat(const QString& mimeType) const { return mimeType == kTextPlain; }

QVariant SelectionOffer::retrieveData(const QString& mimeType, QMetaType) const {
  if (mimeType != kTextPlain) {
    return {};
  }
  return copied_ ? *copied_ : reader_(start_, end_);
}

}  // namespace textview
