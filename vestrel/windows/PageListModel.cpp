/*
 * Presents a page list owned elsewhere as rows and announces each change to the view. Rows are
 * read straight from pages_, so there is no second copy to keep in step.
 */
#include "PageListModel.h"

#include <QFile>
#include <algorithm>

TPageListModel::TPageListModel(TPageList& pages, QObject* parent)
    : QAbstractListModel(parent), pages_(pages) {}

int TPageListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : pages_.Count();
}

QVariant TPageListModel::data(const QModelIndex& index, int role) const {
  // A message box of Open runs the event loop while the list is half read: the view
  // may ask for rows that are gone.
  if (!index.isValid() || index.row() >= pages_.Count()) return {};
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  return QFile::decodeName(
      QByteArray::fromStdString(pages_.Paths[static_cast<std::size_t>(index.row())]));
}

int TPageListModel::AddPages(const std::vector<std::string>& paths) {
  // With room for 2 and 5 paths, the first 2 are added and 3 is returned.
  const int room = TPageList::kMaxFiles - pages_.Count();
  const int accepted = std::min(room, static_cast<int>(paths.size()));
  if (accepted > 0) {
    beginInsertRows({}, pages_.Count(), pages_.Count() + accepted - 1);
    for (int i = 0; i < accepted; ++i) pages_.AddPage(paths[static_cast<std::size_t>(i)]);
    endInsertRows();
  }
  return static_cast<int>(paths.size()) - accepted;
}

bool TPageListModel::RemovePage() {
  const int at = pages_.Selected;
  if (at < 0 || at >= pages_.Count()) return false;
  // The announcement comes while the row still exists; listeners may react to it before the page
  // goes.
  beginRemoveRows({}, at, at);
  pages_.RemovePage();
  endRemoveRows();
  return true;
}

bool TPageListModel::Exchanged(int before) {
  if (pages_.Selected == before) return false;
  // A move shifts the page by one row, so the two rows that changed start at the smaller number:
  // from 3 to 2 gives rows 2 and 3.
  const int first = std::min(before, pages_.Selected);
  emit dataChanged(index(first), index(first + 1));
  return true;
}

bool TPageListModel::MovePageUp() {
  const int before = pages_.Selected;
  pages_.MovePageUp();
  return Exchanged(before);
}

bool TPageListModel::MovePageDown() {
  const int before = pages_.Selected;
  pages_.MovePageDown();
  return Exchanged(before);
}

void TPageListModel::SortPages() {
  pages_.SortPages();
  if (pages_.Count() > 0) emit dataChanged(index(0), index(pages_.Count() - 1));
}

void TPageListModel::Replace(const std::function<void()>& change) {
  beginResetModel();
  change();
  endResetModel();
}
