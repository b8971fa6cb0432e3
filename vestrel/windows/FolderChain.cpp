/*
 * Lets the user walk the file system through three linked widgets. A chosen place or an activated
 * folder line ends in Enter, which reads the folder, refills both lists and has ShowPlaceOf set
 * the selector to match. Paths are kept as bytes and decoded for display. Row n of the file list
 * is entry n of fileNames_, so the two must be filled together and the list must stay unsorted.
 */
#include "FolderChain.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QStorageInfo>
#include <filesystem>

#include "FolderListing.h"
#include "Prompter.h"

namespace {

QString Show(const std::string& bytes) {
  return QFile::decodeName(QByteArray::fromStdString(bytes));
}
std::string Bytes(const QString& text) { return QFile::encodeName(text).toStdString(); }

// Where an item of the folder list leads.
constexpr int kPathRole = Qt::UserRole;

std::vector<std::string> Places() {
  std::vector<std::string> places{"/", Bytes(QDir::homePath())};
  for (const auto& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    const auto root = Bytes(volume.rootPath());
    // The root is itself a volume and home may be a mount point; without this test they would
    // stand twice in the selector.
    if (std::find(places.begin(), places.end(), root) == places.end()) places.push_back(root);
  }
  return places;
}

// Subfolders of `folder`, sorted without regard to case; nothing when it cannot be read.
std::optional<QStringList> ListFolders(const std::string& folder) {
  const QDir dir(Show(folder));
  if (!dir.exists() || !dir.isReadable()) return std::nullopt;
  return dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

// Cuts off the last name as text: "/srv/docs" gives "/srv", and "/srv" gives "/". A lone relative
// name such as "docs" has an empty parent, which becomes "/" too.
std::string Parent(const std::string& folder) {
  const auto parent = std::filesystem::path(folder).parent_path().string();
  return parent.empty() ? "/" : parent;
}

}  // namespace

TFolderChain::TFolderChain(QComboBox* places, QListWidget* folders, QListWidget* files,
                           Prompter& prompter, QObject* parent)
    : QObject(parent), places_(places), folders_(folders), files_(files), prompter_(prompter) {
  for (const auto& place : Places())
    places_->addItem(Show(place), QByteArray::fromStdString(place));
  // A deep folder's path is cut at its front: its own name stays in view.
  folders_->setTextElideMode(Qt::ElideLeft);
  folders_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The activated signal comes from the user's choice, so the setCurrentIndex in ShowPlaceOf does
  // not lead back into PlaceChosen.
  connect(places_, &QComboBox::activated, this, &TFolderChain::PlaceChosen);
  connect(folders_, &QListWidget::itemActivated, this, &TFolderChain::FolderActivated);
  files_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  connect(files_, &QListWidget::itemActivated, this, &TFolderChain::FilesChosen);
  std::error_code gone;  // the working directory may have been removed
  const auto start = std::filesystem::current_path(gone);
  Enter(gone ? std::string("/") : start.string());
}

bool TFolderChain::Enter(const std::string& folder) {
  // Both lists are read before a member or widget is touched, so a folder that cannot be read
  // leaves the old one on show.
  const auto subfolders = ListFolders(folder);
  auto names = ListFiles(folder, {"*.htm", "*.html"});
  if (!subfolders || !names) {
    prompter_.Error("Canot open !!!", folder);
    return false;
  }
  folder_ = folder;
  fileNames_ = std::move(*names);

  folders_->clear();
  // The first line says where the list is; it is not a folder to choose.
  auto* here = new QListWidgetItem(Show(folder_), folders_);
  // Enabled but not selectable; it also carries no kPathRole data, so FolderActivated ignores it.
  here->setFlags(Qt::ItemIsEnabled);
  here->setToolTip(here->text());
  QFont bold = here->font();
  bold.setBold(true);
  here->setFont(bold);
  if (folder_ != "/") {
    auto* up = new QListWidgetItem(QStringLiteral(".."), folders_);
    up->setData(kPathRole, QByteArray::fromStdString(Parent(folder_)));
  }
  for (const auto& name : *subfolders) {
    auto* item = new QListWidgetItem(name, folders_);
    item->setData(kPathRole, QByteArray::fromStdString(JoinPath(folder_, Bytes(name))));
  }

  files_->clear();
  QStringList shown;
  shown.reserve(static_cast<qsizetype>(fileNames_.size()));
  for (const auto& name : fileNames_) shown << Show(name);
  files_->addItems(shown);
  ShowPlaceOf(folder_);
  return true;
}

void TFolderChain::ShowPlaceOf(const std::string& folder) {
  // The place that holds the folder: the longest place that is a prefix of it.
  int best = -1;
  std::size_t bestLength = 0;
  for (int i = 0; i < places_->count(); ++i) {
    const auto place = places_->itemData(i).toByteArray().toStdString();
    // The slash after the place keeps "/srv/a" from holding "/srv/ab". For "/srv/a/docs" both "/"
    // (length 1) and "/srv/a" (length 6) hold, and the longer wins.
    const bool holds = folder == place || folder.rfind(JoinPath(place, ""), 0) == 0;
    if (holds && place.size() >= bestLength) best = i, bestLength = place.size();
  }
  places_->setCurrentIndex(best);
}

void TFolderChain::PlaceChosen(int index) {
  // The selector already shows the new choice; when Enter fails it goes back to the place of the
  // folder still listed.
  if (!Enter(places_->itemData(index).toByteArray().toStdString())) ShowPlaceOf(folder_);
}

void TFolderChain::FolderActivated(QListWidgetItem* item) {
  // Copied out first, because Enter clears the list and so deletes the item.
  const auto path = item->data(kPathRole).toByteArray();
  if (!path.isEmpty()) Enter(path.toStdString());
}

// Goes by row number instead of the shown text, since decoding a name may not give its bytes back.
std::vector<std::string> TFolderChain::SelectedFiles() const {
  std::vector<std::string> paths;
  for (int row = 0; row < files_->count(); ++row)
    if (files_->item(row)->isSelected())
      paths.push_back(JoinPath(folder_, fileNames_[static_cast<std::size_t>(row)]));
  return paths;
}

std::vector<std::string> TFolderChain::AllFiles() const {
  std::vector<std::string> paths;
  paths.reserve(fileNames_.size());
  for (const auto& name : fileNames_) paths.push_back(JoinPath(folder_, name));
  return paths;
}

void TFolderChain::SelectLastFile() {
  if (files_->count() > 0) files_->setCurrentRow(files_->count() - 1);
}
