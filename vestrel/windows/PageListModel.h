#pragma once
// The rows of the page list (ListBox1): each page's path, its title and its mark,
// read from a TPageList where they lie. The window changes the page list only through
// this model, so that the view hears of exactly the rows that changed and never
// refills itself per entry.

#include <QAbstractTableModel>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "PageList.h"
#include "SearchSettings.h"
#include "TextCodec.h"

class TPageListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TColumn { PathColumn, TitleColumn, MarkColumn, ColumnCount };
  // The texts that type-ahead and the filter look at: the file name and the title.
  static constexpr int kFileNameRole = Qt::UserRole + 1;

  // `pages` and `codec` must outlive the model.
  TPageListModel(TPageList& pages, const TTextCodec& codec, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDropActions() const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

  // Titles are read with these rules (prepared here), each page once, when first shown.
  void SetTitleSettings(TSearchSettings settings);
  // Pages may have changed on disk: their titles are read again when next shown.
  void ForgetTitles();

  // AddPage for each path in turn, shown as one insertion; returns how many were
  // refused because the list was full.
  int AddPages(const std::vector<std::string>& paths);
  std::vector<TRemovedPage> RemovePages(const std::vector<int>& rows);
  void RestorePages(const std::vector<TRemovedPage>& removed);
  // These return whether the list changed.
  bool MovePageUp();
  bool MovePageDown();
  // TPageList::ShiftPages and MovePages; the entries' new rows, nothing when none
  // moved.
  std::vector<int> ShiftPages(const std::vector<int>& rows, bool up);
  std::vector<int> MovePages(const std::vector<int>& rows, int before);
  void SortPages();
  void SortPagesKeepingMarks();
  // The mark of `row` changed.
  void MarkChanged(int row);
  // Runs `change`, which may replace the whole list (New, Open).
  void Replace(const std::function<void()>& change);

 signals:
  // A drop on the list: entries of the list itself to move, or files to add, before
  // the entry at `before` (the count for the end). The window carries it out.
  void RowsDropped(const std::vector<int>& rows, int before);
  void FilesDropped(const std::vector<std::string>& paths, int before);

 private:
  bool Exchanged(int before);
  void AllRowsChanged();
  QString Title(int row) const;
  // What marks a drag as one from this list.
  QString Mark() const;

  TPageList& pages_;
  const TTextCodec& codec_;
  TSearchSettings titleSettings_;
  mutable std::unordered_map<std::string, QString> titles_;  // by path; "" for none
};
