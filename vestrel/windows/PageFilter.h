#pragma once
// The filter above the page list: only the pages whose path or title holds the
// typed text, without regard to case.

#include <QSortFilterProxyModel>

class TPageFilter : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  void SetText(const QString& text);
  // The source row of a row shown, and back (-1 when it is not shown).
  int SourceRow(int row) const;
  int ShownRow(int sourceRow) const;

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  QString text_;
};
