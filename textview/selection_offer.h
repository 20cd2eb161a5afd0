#pragma once

#include <QMimeData>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "textview/text_store.h"

namespace textview {

// A range of a text offered as the X selection, read only when a program
// asks for it: a selection that changes with every key is not copied with
// every key. The offer is the text as it was when made, as Qt's box offers
// it: the owner shifts the range as edits before it move it, and hands over
// a copy of the range before an edit changes it (`Keep`).
class SelectionOffer : public QMimeData {
  Q_OBJECT

 public:
  using Position = TextStore::Position;
  // Reads units [start, end) of the owner's text as an offer carries it.
  using Reader = std::function<QString(Position start, Position end)>;

  SelectionOffer(Position start, Position end, Reader reader);

  // Before `removed` units at `position` are replaced by `added`.
  void Keep(Position position, Position removed, Position added);
  // Before the owner goes: the text is copied now.
  void Detach();

  QStringList formats() const override;
  bool hasFormat(const QString& mimeType) const override;

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

 private:
  Position start_;
  Position end_;
  Reader reader_;
  std::optional<QString> copied_;
};

}  // namespace textview
