#pragma once
// The rows of the page list (ListBox1): the paths of a TPageList, read where they
// lie. The window changes the page list only through this model, so that the view
// hears of exactly the rows that changed and never refills itself per entry.

#include <QAbstractListModel>
#include <functional>
#include <string>
#include <vector>

#include "PageList.h"

class TPageListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // `pages` must outlive the model.
  explicit TPageListModel(TPageList& pages, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // AddPage for each path in turn, shown as one insertion; returns how many were
  // refused because the list was full.
  int AddPages(const std::vector<std::string>& paths);
  // These return whether the list changed.
  bool RemovePage();
  bool MovePageUp();
  bool MovePageDown();
  void SortPages();
  // Runs `change`, which may replace the whole list (New, Open).
  void Replace(const std::function<void()>& change);

 private:
  bool Exchanged(int before);

  TPageList& pages_;
};
