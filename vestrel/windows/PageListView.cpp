/*
 * Shows the pages as a flat table. Keys typed in quick succession gather in typed_, and
 * keyboardSearch goes round the rows from the current one until Matches finds a file name or title
 * that starts with them.
 */
#include "PageListView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QStyledItemDelegate>

#include "PageListModel.h"

namespace {

// Cuts a text at its end, whatever the view's own way of cutting.
class TCutAtTheEnd : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = Qt::ElideRight;
  }
};

}  // namespace

TPageListView::TPageListView(QWidget* parent) : QTreeView(parent) {
  // Paths are cut at the front so that the file name stays in view; the title and mark columns
  // need their beginning, hence their own delegate.
  setTextElideMode(Qt::ElideLeft);
  auto* cutAtTheEnd = new TCutAtTheEnd(this);
  setItemDelegateForColumn(TPageListModel::TitleColumn, cutAtTheEnd);
  setItemDelegateForColumn(TPageListModel::MarkColumn, cutAtTheEnd);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setAllColumnsShowFocus(true);
  // Rows of one height: placing 10000 rows needs no measuring of each path.
  setUniformRowHeights(true);
}

void TPageListView::focusInEvent(QFocusEvent* event) {
  QTreeView::focusInEvent(event);
  // A click picks its own row and an existing selection is kept; otherwise the current row is
  // selected below.
  if (event->reason() == Qt::MouseFocusReason || selectionModel()->hasSelection()) return;
  if (const auto current = currentIndex(); current.isValid())
    selectionModel()->select(current, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

bool TPageListView::Matches(int row) const {
  for (const int column : {TPageListModel::PathColumn, TPageListModel::TitleColumn}) {
    const auto text = model()->index(row, column).data(TPageListModel::kFileNameRole).toString();
    if (text.startsWith(typed_, Qt::CaseInsensitive)) return true;
  }
  return false;
}

void TPageListView::keyboardSearch(const QString& search) {
  if (search.isEmpty() || model() == nullptr || model()->rowCount() == 0) return;
  const bool goesOn =
      sinceTyped_.isValid() && sinceTyped_.elapsed() < QApplication::keyboardInputInterval();
  // "a" then "b" within the interval looks for "ab"; after a pause "b" starts a new word.
  typed_ = goesOn ? typed_ + search : search;
  sinceTyped_.start();
  // A word being typed may still fit the current row; a new one looks past it.
  const int count = model()->rowCount();
  const int current = std::max(0, currentIndex().row());
  const int start = goesOn ? current : current + 1;
  for (int i = 0; i < count; ++i) {
    // Wraps at the end: with 3 rows and a new word typed on row 2, start is 3 and rows 0, 1, 2 are
    // tried, the current one last.
    const int row = (start + i) % count;
    if (!Matches(row)) continue;
    const auto found = model()->index(row, 0);
    selectionModel()->setCurrentIndex(
        found, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(found);
    return;
  }
}
