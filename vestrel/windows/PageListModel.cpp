#include "PageListModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <numeric>

#include "PageScanner.h"
#include "PageTitle.h"

namespace {

// The rows of a drag within the list, as text after the list's own mark: "MARK 3 17
// 42". A drag from another list (another window, another run) carries another mark
// and moves nothing here.
const QString kRowsType = QStringLiteral("application/x-vestrel-page-rows");

QString Show(const std::string& bytes) {
  return QFile::decodeName(QByteArray::fromStdString(bytes));
}

// Runs of adjacent rows in `rows` (ascending), as (first, last), the last run first.
std::vector<std::pair<int, int>> RunsFromTheEnd(const std::vector<int>& rows) {
  std::vector<std::pair<int, int>> runs;
  for (const int row : rows) {
    if (!runs.empty() && runs.back().second + 1 == row)
      runs.back().second = row;
    else
      runs.emplace_back(row, row);
  }
  std::reverse(runs.begin(), runs.end());
  return runs;
}

}  // namespace

TPageListModel::TPageListModel(TPageList& pages, const TTextCodec& codec, QObject* parent)
    : QAbstractTableModel(parent), pages_(pages), codec_(codec) {
  PrepareSearch(titleSettings_);
}

int TPageListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : pages_.Count();
}

int TPageListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QString TPageListModel::Title(int row) const {
  const auto& path = pages_.Paths[static_cast<std::size_t>(row)];
  auto known = titles_.find(path);
  if (known == titles_.end()) {
    const auto title = ReadPageTitle(titleSettings_, path);
    // A page in a Windows code page shows its title byte for byte, as its path.
    TTextCodec codec;
    if (title) codec.Notice(*title);
    known = titles_.emplace(path, title ? codec.Decode(*title) : QString()).first;
  }
  return known->second;
}

QVariant TPageListModel::data(const QModelIndex& index, int role) const {
  // A message box of Open runs the event loop while the list is half read: the view
  // may ask for rows that are gone.
  if (!index.isValid() || index.row() >= pages_.Count()) return {};
  const int row = index.row();
  const auto& path = pages_.Paths[static_cast<std::size_t>(row)];
  if (role == kFileNameRole) {
    if (index.column() == TitleColumn) return Title(row);
    return Show(path.substr(path.find_last_of('/') + 1));
  }
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  switch (index.column()) {
    case PathColumn:
      return Show(path);
    case TitleColumn:
      return Title(row);
    default:
      if (!pages_.IndexFlag(row)) return QString();
      const auto comment = codec_.Decode(pages_.Comments[static_cast<std::size_t>(row)]);
      return comment.isEmpty() ? QStringLiteral("Index") : QStringLiteral("Index: ") + comment;
  }
}

QVariant TPageListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case PathColumn:
      return QStringLiteral("Page");
    case TitleColumn:
      return QStringLiteral("Title");
    default:
      return QStringLiteral("Mark");
  }
}

Qt::ItemFlags TPageListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
         Qt::ItemNeverHasChildren;
}

QStringList TPageListModel::mimeTypes() const {
  return {kRowsType, QStringLiteral("text/uri-list")};
}

QMimeData* TPageListModel::mimeData(const QModelIndexList& indexes) const {
  QStringList rows{Mark()};
  for (const auto& index : indexes)
    if (index.column() == PathColumn) rows << QString::number(index.row());
  auto* data = new QMimeData;
  data->setData(kRowsType, rows.join(' ').toLatin1());
  return data;
}

QString TPageListModel::Mark() const {
  return QStringLiteral("%1/%2")
      .arg(QCoreApplication::applicationPid())
      .arg(reinterpret_cast<quintptr>(this));
}

Qt::DropActions TPageListModel::supportedDropActions() const {
  return Qt::MoveAction | Qt::CopyAction;
}

bool TPageListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                  const QModelIndex& parent) {
  if (action == Qt::IgnoreAction) return true;
  // Dropped on an entry: before it. Between entries or below the last: at that row.
  const int before = row >= 0 ? row : parent.isValid() ? parent.row() : pages_.Count();
  if (data->hasFormat(kRowsType)) {
    auto texts = QString::fromLatin1(data->data(kRowsType)).split(' ', Qt::SkipEmptyParts);
    if (texts.isEmpty() || texts.takeFirst() != Mark()) return false;
    std::vector<int> rows;
    for (const auto& text : texts) rows.push_back(text.toInt());
    emit RowsDropped(rows, before);
    return false;  // the view removes nothing: the window has moved the rows
  }
  std::vector<std::string> paths;
  for (const auto& url : data->urls())
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
      paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
  if (paths.empty()) return false;
  emit FilesDropped(paths, before);
  return true;
}

void TPageListModel::SetTitleSettings(TSearchSettings settings) {
  titleSettings_ = std::move(settings);
  PrepareSearch(titleSettings_);
  ForgetTitles();
}

void TPageListModel::ForgetTitles() {
  titles_.clear();
  if (pages_.Count() > 0)
    emit dataChanged(index(0, TitleColumn), index(pages_.Count() - 1, TitleColumn));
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

std::vector<TRemovedPage> TPageListModel::RemovePages(const std::vector<int>& rows) {
  std::vector<int> valid;
  for (const int row : rows)
    if (row >= 0 && row < pages_.Count()) valid.push_back(row);
  std::sort(valid.begin(), valid.end());
  valid.erase(std::unique(valid.begin(), valid.end()), valid.end());
  std::vector<TRemovedPage> removed;
  // Each run of adjacent rows is one removal the view hears of, the last run first,
  // so that the rows of the runs before it keep their numbers.
  for (const auto& [first, last] : RunsFromTheEnd(valid)) {
    beginRemoveRows({}, first, last);
    std::vector<int> run(static_cast<std::size_t>(last - first + 1));
    std::iota(run.begin(), run.end(), first);
    auto gone = pages_.RemovePages(run);
    removed.insert(removed.begin(), gone.begin(), gone.end());
    endRemoveRows();
  }
  return removed;
}

void TPageListModel::RestorePages(const std::vector<TRemovedPage>& removed) {
  // Entries that stood side by side come back as one insertion the view hears of.
  for (auto run = removed.begin(); run != removed.end();) {
    auto end = run + 1;
    while (end != removed.end() && end->row == (end - 1)->row + 1) ++end;
    const int room = TPageList::kMaxFiles - pages_.Count();
    if (room <= 0) break;
    const std::vector<TRemovedPage> back(run, run + std::min<std::ptrdiff_t>(end - run, room));
    const int at = std::min(back.front().row, pages_.Count());
    beginInsertRows({}, at, at + static_cast<int>(back.size()) - 1);
    pages_.RestorePages(back);
    endInsertRows();
    run = end;
  }
}

bool TPageListModel::Exchanged(int before) {
  if (pages_.Selected == before) return false;
  const int first = std::min(before, pages_.Selected);
  emit dataChanged(index(first, 0), index(first + 1, ColumnCount - 1));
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

std::vector<int> TPageListModel::ShiftPages(const std::vector<int>& rows, bool up) {
  const auto moved = pages_.ShiftPages(rows, up);
  if (moved.empty()) return moved;
  // Only the rows from one before the first to one after the last can change.
  const int first =
      std::max(0, std::min(moved.front(), *std::min_element(rows.begin(), rows.end())) - 1);
  const int last = std::min(
      pages_.Count() - 1, std::max(moved.back(), *std::max_element(rows.begin(), rows.end())) + 1);
  emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
  return moved;
}

std::vector<int> TPageListModel::MovePages(const std::vector<int>& rows, int before) {
  const auto moved = pages_.MovePages(rows, before);
  if (moved.empty()) return moved;
  // Every row between the first one that moved and the last one that moved to changed.
  int first = std::min(moved.front(), before);
  int last = std::max(moved.back(), before - 1);
  for (const int row : rows) first = std::min(first, row), last = std::max(last, row);
  first = std::max(first, 0);
  last = std::min(last, pages_.Count() - 1);
  emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
  return moved;
}

void TPageListModel::AllRowsChanged() {
  if (pages_.Count() > 0) emit dataChanged(index(0, 0), index(pages_.Count() - 1, ColumnCount - 1));
}

void TPageListModel::SortPages() {
  pages_.SortPages();
  AllRowsChanged();
}

void TPageListModel::SortPagesKeepingMarks() {
  pages_.SortPagesKeepingMarks();
  AllRowsChanged();
}

void TPageListModel::MarkChanged(int row) {
  if (row >= 0 && row < pages_.Count())
    emit dataChanged(index(row, MarkColumn), index(row, MarkColumn));
}

void TPageListModel::Replace(const std::function<void()>& change) {
  beginResetModel();
  change();
  endResetModel();
}
