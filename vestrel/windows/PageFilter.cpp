/*
 * Narrows the page list to the typed text and translates row numbers between the rows shown and
 * the source model.
 */
#include "PageFilter.h"

#include "PageListModel.h"

void TPageFilter::SetText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  invalidateFilter();
}

int TPageFilter::SourceRow(int row) const { return mapToSource(index(row, 0)).row(); }

int TPageFilter::ShownRow(int sourceRow) const {
  return mapFromSource(sourceModel()->index(sourceRow, 0)).row();
}

bool TPageFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  if (text_.isEmpty()) return true;
  const auto* pages = sourceModel();
  const auto holds = [&](int column) {
    return pages->index(sourceRow, column, sourceParent)
        .data()
        .toString()
        .contains(text_, Qt::CaseInsensitive);
  };
  // The title is asked for only when the path does not match, as the model may have to read the
  // page for it.
  return holds(TPageListModel::PathColumn) || holds(TPageListModel::TitleColumn);
}
