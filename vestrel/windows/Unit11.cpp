#include "Unit11.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>
#include <filesystem>
#include <numeric>

#include "FolderChain.h"
#include "IndexReader.h"
#include "IndexWriter.h"
#include "KeyboardMenus.h"
#include "Messages.h"
#include "NamedWidget.h"
#include "PageFilter.h"
#include "PageListModel.h"
#include "PageListView.h"
#include "Prompter.h"
#include "RememberedSettings.h"
#include "SaveProgressDialog.h"
#include "Unit22.h"
#include "Unit4.h"

namespace {

constexpr int kBottomStripHeight = 193;
constexpr int kRightColumnWidth = 54;  // at least: as wide as its widest caption
const QString kLastFolderKey = QStringLiteral("lastFolder");
const QString kLastDialogFolderKey = QStringLiteral("lastDialogFolder");

std::string FolderOfFile(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

// A column of controls placed top to bottom, without gaps.
QWidget* Column(QWidget* parent, int width) {
  auto* column = new QWidget(parent);
  column->setFixedWidth(width);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return column;
}

}  // namespace

namespace vestrel {

TForm1::TForm1(const TFilePlaces& places, Prompter& prompter, QWidget* parent)
    : TDocumentWindow(QStringLiteral("Vestrel"), prompter, parent),
      places_(places),
      prompter_(prompter) {
  Named(this, "TForm1");
  QFont small = QApplication::font();
  small.setPixelSize(11);
  setFont(small);
  pageModel_ = new TPageListModel(document_.Pages, codec_, this);
  filter_ = new TPageFilter(this);
  filter_->setSourceModel(pageModel_);
  auto* central = new QWidget(this);
  setCentralWidget(central);
  // The three areas are placed by hand, as the window's size changes: the strip and
  // the column keep their sizes, the page list takes the rest.
  central->installEventFilter(this);
  CreatePageListArea(central);
  CreateRightColumn(central);
  CreateBottomStrip(central);
  // No smaller than the strip and the column need: every control stays whole.
  central->setMinimumSize(std::max(bottomStrip_->minimumSizeHint().width(),
                                   listArea_->minimumSizeHint().width() + rightColumnWidth_),
                          kBottomStripHeight + std::max(rightColumn_->minimumSizeHint().height(),
                                                        listArea_->minimumSizeHint().height()));
  CreateMenus();
  Named(statusBar(), "StatusBar");
  chain_ = new TFolderChain(DriveComboBox1, DirectoryListBox1, FileListBox1, prompter_, this);
  connect(chain_, &TFolderChain::FilesChosen, this, &TForm1::Button1Click);
  SetTabOrder();
  lastDialogFolder_ = QFile::encodeName(RememberedValue(kLastDialogFolderKey)).toStdString();
  // The folder of the last run, when it is still there.
  const QString lastFolder = RememberedValue(kLastFolderKey);
  if (!lastFolder.isEmpty() && QDir(lastFolder).exists())
    chain_->Enter(QFile::encodeName(lastFolder).toStdString());
  PlaceWindow();
  templateWindow_ = new TForm22(places_, this);
}

// Room for a score of pages in the list on a 1280 x 800 screen, nine tenths of a
// smaller one, and never less than every control needs; centred.
void TForm1::PlaceWindow() {
  QSize size(880, 620);
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) size = size.boundedTo(screen->availableSize() * 0.9);
  resize(size.expandedTo(minimumSizeHint()));
  if (screen != nullptr) move(screen->availableGeometry().center() - rect().center());
  RestoreGeometry(*this);
}

// The view and the models go before the document they show: the window's last
// hiding may still lay out the list.
TForm1::~TForm1() {
  ListBox1->setModel(nullptr);
  delete filter_;
  delete pageModel_;
}

bool TForm1::HasTemplates() const { return templateWindow_->HasTemplates(); }

QPushButton* TForm1::AddButton(QWidget* column, const char* name, const QString& caption,
                               void (TForm1::*handler)(), int height) {
  auto* button = Named(new QPushButton(caption, column), name);
  button->setFixedHeight(height);
  // Clicking a button takes the focus from the comment field first, which stores
  // the comment before the button's operation runs.
  button->setFocusPolicy(Qt::StrongFocus);
  column->layout()->addWidget(button);
  connect(button, &QPushButton::clicked, this, handler);
  return button;
}

void TForm1::CreatePageListArea(QWidget* parent) {
  listArea_ = new QWidget(parent);
  auto* layout = new QVBoxLayout(listArea_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* filterStrip = new QWidget(listArea_);
  auto* filterLayout = new QHBoxLayout(filterStrip);
  filterLayout->setContentsMargins(2, 1, 0, 1);
  auto* filterLabel = Named(new QLabel(QStringLiteral("Fi&lter"), filterStrip), "FilterLabel");
  Filter1 = Named(new QLineEdit(filterStrip), "Filter1");
  filterLabel->setBuddy(Filter1);
  Filter1->setAccessibleName(QStringLiteral("Filter"));
  Filter1->setAccessibleDescription(
      QStringLiteral("Shows only the pages whose path or title holds this text"));
  Filter1->setClearButtonEnabled(true);
  connect(Filter1, &QLineEdit::textChanged, this, &TForm1::Filter1Change);
  filterLayout->addWidget(filterLabel);
  filterLayout->addWidget(Filter1, 1);
  layout->addWidget(filterStrip);

  ListBox1 = Named(new TPageListView(listArea_), "ListBox1");
  ListBox1->setAccessibleName(QStringLiteral("Pages in the index"));
  ListBox1->setAccessibleDescription(
      QStringLiteral("The pages that the index page describes, in their order"));
  ListBox1->setModel(filter_);
  ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListBox1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Entries are dragged within the list, and files dropped from a file manager.
  ListBox1->setDragDropMode(QAbstractItemView::DragDrop);
  ListBox1->setDefaultDropAction(Qt::MoveAction);
  ListBox1->setDragDropOverwriteMode(false);
  ListBox1->setDropIndicatorShown(true);
  auto* header = ListBox1->header();
  // The path shows its file name at least; the title takes the room that is left.
  header->setStretchLastSection(false);
  header->resizeSection(TPageListModel::PathColumn, 200);
  header->setSectionResizeMode(TPageListModel::TitleColumn, QHeaderView::Stretch);
  header->resizeSection(TPageListModel::MarkColumn, 90);
  connect(pageModel_, &TPageListModel::RowsDropped, this, &TForm1::MovePages);
  connect(pageModel_, &TPageListModel::FilesDropped, this,
          [this](const std::vector<std::string>& paths, int before) { AddFiles(paths, before); });
  layout->addWidget(ListBox1);

  auto* commentStrip = new QWidget(listArea_);
  commentStrip->setFixedHeight(25);
  auto* commentLayout = new QHBoxLayout(commentStrip);
  commentLayout->setContentsMargins(2, 0, 0, 0);
  Comment = Named(new QLabel(QStringLiteral("&Comment"), commentStrip), "Comment");
  Edit2 = Named(new QLineEdit(commentStrip), "Edit2");
  Comment->setBuddy(Edit2);
  Edit2->setAccessibleName(QStringLiteral("Comment"));
  Edit2->setAccessibleDescription(
      QStringLiteral("The comment of the selected page, shown in the index's list of entries"));
  Edit2->hide();
  commentLayout->addWidget(Comment);
  commentLayout->addWidget(Edit2, 1);
  layout->addWidget(commentStrip);

  connect(ListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TForm1::ListBox1Click);
  ListBox1->installEventFilter(this);
  Edit2->installEventFilter(this);
  // A comment being changed, by typing or otherwise (a paste, a drop, an assistive
  // tool setting the text), is stored as it changes: no command can miss it.
  connect(Edit2, &QLineEdit::textChanged, this, &TForm1::Edit2Change);
}

void TForm1::CreateRightColumn(QWidget* parent) {
  rightColumn_ = Column(parent, kRightColumnWidth);
  const QPushButton* buttons[] = {
      AddButton(rightColumn_, "MoveToTop", QStringLiteral("Move to to&p"),
                &TForm1::MoveToTop1Click),
      AddButton(rightColumn_, "Button4", QStringLiteral("&Up"), &TForm1::Button4Click),
      AddButton(rightColumn_, "Button8", QStringLiteral("Sor&t"), &TForm1::Button8Click),
      AddButton(rightColumn_, "Button3", QStringLiteral("&Down"), &TForm1::Button3Click),
      AddButton(rightColumn_, "MoveToBottom", QStringLiteral("Mo&ve to bottom"),
                &TForm1::MoveToBottom1Click)};
  rightColumnWidth_ = kRightColumnWidth;
  for (const auto* button : buttons)
    rightColumnWidth_ = std::max(rightColumnWidth_, button->sizeHint().width());
  rightColumn_->setFixedWidth(rightColumnWidth_);
  CheckBox1 = Named(new QCheckBox(QStringLiteral("&Index"), rightColumn_), "CheckBox1");
  CheckBox1->setAccessibleDescription(
      QStringLiteral("Marks the selected page as an entry of the index, with a comment"));
  // Every change of the box's state, also one the program makes.
  connect(CheckBox1, &QCheckBox::toggled, this, &TForm1::CheckBox1Click);
  auto* layout = static_cast<QVBoxLayout*>(rightColumn_->layout());
  layout->addWidget(CheckBox1);
  layout->addStretch();
}

void TForm1::CreateBottomStrip(QWidget* parent) {
  bottomStrip_ = new QWidget(parent);
  auto* strip = new QHBoxLayout(bottomStrip_);
  strip->setContentsMargins(0, 0, 0, 0);
  strip->setSpacing(0);

  auto* browse = Column(bottomStrip_, 201);
  DriveComboBox1 = Named(new QComboBox(browse), "DriveComboBox1");
  // A selector reads out the place it shows; the description says what it offers.
  DriveComboBox1->setAccessibleDescription(
      QStringLiteral("Places: the root folder, the home folder and the mounted volumes"));
  DirectoryListBox1 = Named(new QListWidget(browse), "DirectoryListBox1");
  DirectoryListBox1->setAccessibleName(QStringLiteral("Folders"));
  browse->layout()->addWidget(DriveComboBox1);
  browse->layout()->addWidget(DirectoryListBox1);
  strip->addWidget(browse);

  FileListBox1 = Named(new QListWidget(bottomStrip_), "FileListBox1");
  FileListBox1->setAccessibleName(QStringLiteral("Files"));
  FileListBox1->setAccessibleDescription(QStringLiteral("The help pages of the chosen folder"));
  FileListBox1->setFixedWidth(193);
  FileListBox1->setUniformItemSizes(true);
  FileListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
  FileListBox1->setAccessibleDescription(
      QStringLiteral("The help pages of the chosen folder; Enter adds the selected ones"));
  addAll_ = Named(new QAction(QStringLiteral("Add a&ll"), FileListBox1), "Addall1");
  auto* addAll = addAll_;
  // Also in the Edit menu, with a short cut: not only a right-click away.
  addAll->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
  connect(addAll, &QAction::triggered, this, &TForm1::Addall1Click);
  FileListBox1->addAction(addAll);
  strip->addWidget(FileListBox1);

  auto* buttons = Column(bottomStrip_, 137);
  AddButton(buttons, "Button1", QStringLiteral("&Add"), &TForm1::Button1Click);
  AddButton(buttons, "Button2", QStringLiteral("&Remove"), &TForm1::Button2Click);
  AddButton(buttons, "Button9", QStringLiteral("Reset to te&mplate"), &TForm1::Button9Click);
  AddButton(buttons, "Button7", QStringLiteral("&New"), &TForm1::Button7Click);
  AddButton(buttons, "Button6", QStringLiteral("&Open"), &TForm1::Button6Click);
  AddButton(buttons, "Button5", QStringLiteral("&Save"), &TForm1::Button5Click);
  static_cast<QVBoxLayout*>(buttons->layout())->addStretch();
  AddButton(buttons, "Button12", QStringLiteral("About"), &TForm1::Button12Click, 17);
  strip->addWidget(buttons);
  strip->addStretch();
}

QAction* TForm1::AddAction(QWidget* menu, const char* name, const QString& caption,
                           void (TForm1::*handler)(), const QKeySequence& shortcut) {
  auto* action = Named(new QAction(caption, menu), name);
  action->setShortcut(shortcut);
  connect(action, &QAction::triggered, this, handler);
  menu->addAction(action);
  return action;
}

void TForm1::CreateMenus() {
  // Menu commands and short cuts leave the focus where it is; a comment being typed
  // is already in the document.
  auto* file = Named(menuBar()->addMenu(QStringLiteral("&File")), "File1");
  AddAction(file, "New1", QStringLiteral("&New"), &TForm1::Button7Click, QKeySequence::New);
  AddAction(file, "Open1", QStringLiteral("&Open"), &TForm1::Button6Click, QKeySequence::Open);
  recentFiles_ = new TRecentFiles(file, [this](const std::string& path) { OpenRecent(path); });
  AddAction(file, "Save1", QStringLiteral("&Save"), &TForm1::Button5Click, QKeySequence::Save);
  AddAction(file, "SaveAs1", QStringLiteral("Save &As..."), &TForm1::SaveAs1Click,
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  AddAction(file, "Resettotemplate1", QStringLiteral("Reset to &template"), &TForm1::Button9Click);
  AddAction(file, "EXIT1", QStringLiteral("E&XIT"), &TForm1::EXIT1Click,
            QKeySequence(Qt::CTRL | Qt::Key_Q));
  auto* edit = Named(menuBar()->addMenu(QStringLiteral("&Edit")), "Edit1");
  undo_ =
      AddAction(edit, "Undo1", QStringLiteral("U&ndo"), &TForm1::Undo1Click, QKeySequence::Undo);
  undo_->setEnabled(false);
  edit->addSeparator();
  AddAction(edit, "Add1", QStringLiteral("&Add"), &TForm1::Button1Click);
  edit->addAction(addAll_);
  // Delete removes in the page list only: the fields keep it for their text.
  auto* remove = AddAction(edit, "Remove1", QStringLiteral("&Remove"), &TForm1::Button2Click,
                           QKeySequence::Delete);
  remove->setShortcutContext(Qt::WidgetShortcut);
  ListBox1->addAction(remove);
  // The moving keys act where the pages are: in the list, its filter and comment,
  // and the column of buttons beside it. Elsewhere Alt+Up and Alt+Down keep their
  // own meaning (they open the places selector).
  const std::pair<QAction*, QKeySequence> moves[] = {
      {AddAction(edit, "Up1", QStringLiteral("&Up"), &TForm1::Button4Click), Qt::ALT | Qt::Key_Up},
      {AddAction(edit, "Down1", QStringLiteral("&Down"), &TForm1::Button3Click),
       Qt::ALT | Qt::Key_Down},
      {AddAction(edit, "MoveToTop1", QStringLiteral("Move to &top"), &TForm1::MoveToTop1Click),
       Qt::ALT | Qt::Key_Home},
      {AddAction(edit, "MoveToBottom1", QStringLiteral("Move to &bottom"),
                 &TForm1::MoveToBottom1Click),
       Qt::ALT | Qt::Key_End}};
  for (const auto& [action, keys] : moves) {
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    listArea_->addAction(action);
    rightColumn_->addAction(action);
    ListBox1->addAction(action);  // the list's pop-up menu: Remove and the moves
  }
  ListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
  edit->addSeparator();
  AddAction(edit, "Sort1", QStringLiteral("&Sort"), &TForm1::Button8Click);
  AddAction(edit, "SortKeepingMarks1", QStringLiteral("Sort &keeping marks"),
            &TForm1::SortKeepingMarks1Click);
  AddAction(menuBar(), "About1", QStringLiteral("A&bout"), &TForm1::Button12Click);
}

// The order of the layout: the filter and the list, the column beside it (the
// comment, shown under the list, comes right after the "Index" box that shows it),
// then the bottom strip from left to right.
void TForm1::SetTabOrder() {
  const QStringList order = {"Filter1", "ListBox1",       "MoveToTop",         "Button4",
                             "Button8", "Button3",        "MoveToBottom",      "CheckBox1",
                             "Edit2",   "DriveComboBox1", "DirectoryListBox1", "FileListBox1",
                             "Button1", "Button2",        "Button9",           "Button7",
                             "Button6", "Button5",        "Button12"};
  for (int i = 0; i + 1 < order.size(); ++i)
    setTabOrder(findChild<QWidget*>(order[i]), findChild<QWidget*>(order[i + 1]));
}

void TForm1::ArrangeAreas() {
  const QSize area = centralWidget()->size();
  const int top = std::max(0, area.height() - kBottomStripHeight);
  bottomStrip_->setGeometry(0, area.height() - kBottomStripHeight, area.width(),
                            kBottomStripHeight);
  rightColumn_->setGeometry(area.width() - rightColumnWidth_, 0, rightColumnWidth_, top);
  listArea_->setGeometry(0, 0, std::max(0, area.width() - rightColumnWidth_), top);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  if (!OpenPopupByKey(*this, *event)) QMainWindow::keyPressEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == centralWidget() && event->type() == QEvent::Resize) {
    ArrangeAreas();
  } else if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
    const auto text = static_cast<QKeyEvent*>(event)->text();
    // Arrow keys carry no text and Enter a control character, so neither passes. The list has not
    // handled the key yet; a row change it causes arrives later through ListBox1Click.
    if (!text.isEmpty() && text.front().isPrint()) ListBox1KeyPress();
  } else if ((watched == ListBox1 || watched == Edit2) && event->type() == QEvent::FocusOut) {
    // Only a move of the focus inside the window leaves the control: opening a menu
    // or a box, or switching to another window, does not.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) ListBox1Exit();
  }
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::ForgetRemovals() {
  removals_.clear();
  undo_->setEnabled(false);
}

void TForm1::Changed() {
  ForgetRemovals();
  SetModified(true);
}

void TForm1::ModifiedChanging(bool modified) {
  if (!modified) ForgetRemovals();
}

void TForm1::Closing() { Remember(kLastFolderKey, QFile::decodeName(chain_->Folder().c_str())); }

void TForm1::FormShow() {
  Button7Click();
  ShowSettingsRead(ReadSearchSettings(settings_, SetfindFile(places_)), prompter_);
  pageModel_->SetTitleSettings(settings_);
}

// The binding of the page list.

void TForm1::SelectRow(int row) {
  SelectRows(row < 0 ? std::vector<int>{} : std::vector<int>{row});
}

// The rows are of the page list; those the filter hides stay unselected. The
// current row is the page list's selected entry.
void TForm1::SelectRows(const std::vector<int>& rows) {
  const QScopedValueRollback changing(changingList_, true);
  auto* selection = ListBox1->selectionModel();
  std::vector<int> at;
  for (const int row : rows)
    if (const int shownAt = filter_->ShownRow(row); shownAt >= 0) at.push_back(shownAt);
  std::sort(at.begin(), at.end());
  // Rows side by side as one range: selecting ten thousand rows one by one is slow.
  QItemSelection shown;
  for (std::size_t i = 0; i < at.size();) {
    std::size_t end = i + 1;
    while (end < at.size() && at[end] == at[end - 1] + 1) ++end;
    shown.select(filter_->index(at[i], 0), filter_->index(at[end - 1], 0));
    i = end;
  }
  const int current = filter_->ShownRow(document_.Pages.Selected);
  if (current >= 0) {
    const auto index = filter_->index(current, 0);
    selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    ListBox1->scrollTo(index);
  }
  selection->select(shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

std::vector<int> TForm1::SelectedRows() const {
  std::vector<int> rows;
  for (const auto& index : ListBox1->selectionModel()->selectedRows())
    rows.push_back(filter_->SourceRow(index.row()));
  // The entry the "Index" box shows, unless the filter hides it: a command acts only
  // on pages in view.
  const int shown = document_.Pages.Selected;
  if (rows.empty() && shown >= 0 && filter_->ShownRow(shown) >= 0) rows.push_back(shown);
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The "Index" box and the comment change the entry they show: they take input only
// while that entry is in view, so that nothing changes a page the filter hides, or
// none at all.
void TForm1::EnableEntry() {
  const int at = document_.Pages.Selected;
  const bool inView = at >= 0 && filter_->ShownRow(at) >= 0;
  CheckBox1->setEnabled(inView);
  Edit2->setEnabled(inView);
}

void TForm1::ShowSelectedEntry() {
  EnableEntry();
  const int at = document_.Pages.Selected;
  if (at < 0) return;  // the box and the field keep what they show
  const QScopedValueRollback showing(showingEntry_, true);
  CheckBox1->setChecked(document_.Pages.IndexFlag(at));
  Edit2->setText(codec_.Decode(document_.Pages.Comments[static_cast<std::size_t>(at)]));
}

void TForm1::FollowSelection() {
  SelectRow(document_.Pages.Selected);
  ShowSelectedEntry();
}

void TForm1::ListBox1Click() {
  if (changingList_) return;
  auto* selection = ListBox1->selectionModel();
  if (!selection->hasSelection()) return;
  // The entry shown is the one the keyboard or the mouse came to last.
  auto current = selection->currentIndex();
  if (!current.isValid() || !selection->isRowSelected(current.row(), {}))
    current = selection->selectedRows().constFirst();
  document_.Pages.Selected = filter_->SourceRow(current.row());
  ShowSelectedEntry();
}

void TForm1::ListBox1KeyPress() { ShowSelectedEntry(); }

void TForm1::CheckBox1Click() {
  const bool on = CheckBox1->isChecked();
  const int at = document_.Pages.Selected;
  if (at >= 0 && document_.Pages.IndexFlag(at) != on) {
    document_.Pages.SetIndexFlag(at, on);
    pageModel_->MarkChanged(at);
    Changed();
  }
  Edit2->setVisible(on);
}

void TForm1::StoreComment() {
  const int at = document_.Pages.Selected;
  if (at < 0 || !CheckBox1->isChecked()) return;
  auto comment = codec_.Encode(Edit2->text());
  if (comment == document_.Pages.Comments[static_cast<std::size_t>(at)]) return;
  document_.Pages.SetComment(at, std::move(comment));
  pageModel_->MarkChanged(at);
  Changed();
}

// The comment is stored as it is typed; leaving the field finds nothing left to store.
void TForm1::ListBox1Exit() { StoreComment(); }

void TForm1::Edit2Change() {
  if (!showingEntry_) StoreComment();
}

void TForm1::Filter1Change() {
  const auto rows = SelectedRows();
  {
    const QScopedValueRollback changing(changingList_, true);
    filter_->SetText(Filter1->text());
  }
  SelectRows(rows);
  EnableEntry();
}

void TForm1::AddFiles(const std::vector<std::string>& paths, int before) {
  const QScopedValueRollback changing(changingList_, true);
  const int first = document_.Pages.Count();
  const int refused = pageModel_->AddPages(paths);
  if (refused < static_cast<int>(paths.size())) {
    std::vector<int> added(static_cast<std::size_t>(document_.Pages.Count() - first));
    std::iota(added.begin(), added.end(), first);
    if (before >= 0) {
      const auto moved = pageModel_->MovePages(added, before);
      if (!moved.empty()) document_.Pages.Selected = moved.back();
    }
    Changed();
    SelectRow(document_.Pages.Selected);  // the last one added, as one Add after another
    const QScopedValueRollback showing(showingEntry_, true);
    CheckBox1->setChecked(false);
    Edit2->clear();
    EnableEntry();
    ListBox1->setFocus();
  }
  for (int i = 0; i < refused; ++i) prompter_.ErrorOk(kMaximumFilesMessage);
}

void TForm1::Button1Click() {
  if (const auto files = chain_->SelectedFiles(); !files.empty()) AddFiles(files);
}

void TForm1::Addall1Click() {
  const auto files = chain_->AllFiles();
  if (files.empty()) return;
  chain_->SelectLastFile();
  AddFiles(files);
}

void TForm1::ChangeSelectedPage(bool (TPageListModel::*change)()) {
  const QScopedValueRollback changing(changingList_, true);
  if (!(pageModel_->*change)()) return;
  FollowSelection();
  Changed();
}

void TForm1::Moved(const std::vector<int>& rows) {
  if (rows.empty()) return;
  SelectRows(rows);
  ShowSelectedEntry();
  Changed();
}

void TForm1::MovePages(const std::vector<int>& rows, int before) {
  const QScopedValueRollback changing(changingList_, true);
  Moved(pageModel_->MovePages(rows, before));
}

void TForm1::ShiftSelectedPages(bool up) {
  const QScopedValueRollback changing(changingList_, true);
  Moved(pageModel_->ShiftPages(SelectedRows(), up));
}

void TForm1::MoveToTop1Click() { MovePages(SelectedRows(), 0); }

void TForm1::MoveToBottom1Click() { MovePages(SelectedRows(), document_.Pages.Count()); }

// Remove takes every selected entry; Undo brings them back, until another kind of
// change or a Save.
void TForm1::Button2Click() {
  std::vector<TRemovedPage> removed;
  {
    const QScopedValueRollback changing(changingList_, true);
    removed = pageModel_->RemovePages(SelectedRows());
    if (removed.empty()) return;
    FollowSelection();
  }
  SetModified(true);
  removals_.push_back(std::move(removed));
  undo_->setEnabled(true);
}

void TForm1::Undo1Click() {
  if (removals_.empty()) return;
  const auto removed = std::move(removals_.back());
  removals_.pop_back();
  undo_->setEnabled(!removals_.empty());
  const QScopedValueRollback changing(changingList_, true);
  pageModel_->RestorePages(removed);
  std::vector<int> rows;
  for (const auto& page : removed) rows.push_back(page.row);
  SelectRows(rows);
  ShowSelectedEntry();
  SetModified(true);
}

void TForm1::Button4Click() {
  const auto count = SelectedRows().size();
  if (count > 1)
    ShiftSelectedPages(true);
  else if (count == 1)
    ChangeSelectedPage(&TPageListModel::MovePageUp);
}

void TForm1::Button3Click() {
  const auto count = SelectedRows().size();
  if (count > 1)
    ShiftSelectedPages(false);
  else if (count == 1)
    ChangeSelectedPage(&TPageListModel::MovePageDown);
}

void TForm1::Button8Click() {
  if (!prompter_.Question(kSortQuestion)) return;
  const QScopedValueRollback changing(changingList_, true);
  pageModel_->SortPages();
  SelectRow(document_.Pages.Selected);
  CheckBox1->setChecked(false);
  Edit2->hide();
  if (pageModel_->rowCount() > 0) Changed();
}

void TForm1::SortKeepingMarks1Click() {
  if (pageModel_->rowCount() == 0) return;
  const QScopedValueRollback changing(changingList_, true);
  pageModel_->SortPagesKeepingMarks();
  FollowSelection();
  Changed();
}

// Document commands.

// Also the start of an Open: the status line's news were of the document before.
void TForm1::ShowNewDocument() {
  statusBar()->clearMessage();
  codec_.Reset();
  CheckBox1->setChecked(false);
  Edit2->hide();
  EnableEntry();
}

void TForm1::ShowTemplateWindow() { templateWindow_->exec(); }

void TForm1::Button7Click() {
  if (!MayDropDocument()) return;
  const QScopedValueRollback changing(changingList_, true);
  pageModel_->Replace([this] { document_.New(); });
  ShowNewDocument();
  // Comes after the controls are reset, since unchecking the box can mark the document modified,
  // and after New, since the title reads the document's file name.
  SetModified(false);
  if (!SilentNew) ShowTemplateWindow();
  SilentNew = false;
}

TFileDialogRequest TForm1::DialogRequest(bool forSaving) const {
  TFileDialogRequest request;
  request.defaultExtension = "html";
  request.filters = {{"*.html *.htm", {"*.html", "*.htm"}}};
  request.forSaving = forSaving;
  std::error_code error;
  // A new index goes beside its pages, wherever the last one went.
  const auto pagesFolder = forSaving ? document_.Pages.FolderOfPages() : std::string();
  if (!document_.IndexFileName.empty())
    request.folder = FolderOfFile(document_.IndexFileName);
  else if (!pagesFolder.empty() && std::filesystem::is_directory(pagesFolder, error))
    request.folder = pagesFolder;
  else if (!lastDialogFolder_.empty() && std::filesystem::is_directory(lastDialogFolder_, error))
    request.folder = lastDialogFolder_;
  else
    request.folder = chain_->Folder();
  if (forSaving) {
    const auto named = document_.IndexFileName.empty() ? templateWindow_->SelectedTemplatePath()
                                                       : document_.IndexFileName;
    request.name = std::filesystem::path(named).filename().string();
  }
  return request;
}

void TForm1::Chosen(const std::string& path) {
  lastDialogFolder_ = FolderOfFile(path);
  Remember(kLastDialogFolderKey, QFile::decodeName(lastDialogFolder_.c_str()));
}

void TForm1::Button6Click() {
  if (!MayDropDocument()) return;
  std::optional<std::string> path;
  {
    const QScopedValueRollback changing(changingList_, true);
    path = prompter_.AskFile(DialogRequest(false));
  }
  if (!path) return;  // cancelled: the document is as it was
  Chosen(*path);
  ReadIndex(*path, true);
}

// Asks nothing about unsaved work, so a caller with changes to keep has to ask first, as
// OpenRecent does.
bool TForm1::OpenFile(const std::string& path) { return ReadIndex(path, false); }

bool TForm1::ReadIndex(const std::string& path, bool keepWhatWasRead) {
  std::optional<TSaveMessage> failure;
  bool withoutBlock = false;
  TPagesLeftOut leftOut;
  {
    const QScopedValueRollback changing(changingList_, true);
    pageModel_->Replace([&] {
      failure = ReadIndexFile(document_, path, &withoutBlock, &leftOut);
      if (failure && !keepWhatWasRead) document_.New();
    });
    ShowOpenedDocument();
    CheckBox1Click();  // the "Index" box applied again
  }
  if (failure) {
    ShowSaveMessage(*failure, prompter_);
    return false;
  }
  recentFiles_->Add(path);
  // The list holds what fits; a Save would write no more of it.
  if (leftOut.count > 0) ShowSaveMessage(PagesLeftOutMessage(leftOut, path), prompter_);
  // Said once, without a box: the page is what the user meant to make an index of.
  if (withoutBlock)
    statusBar()->showMessage(QFile::decodeName(PageWithoutIndexText(path).c_str()));
  else
    statusBar()->clearMessage();
  return true;
}

std::optional<std::string> TForm1::AskOutput() {
  auto output = AskFileToSave(prompter_, DialogRequest(true));
  if (output) Chosen(*output);
  return output;
}

// The output: the index file, or a file chosen now (cancelled: nothing happens).
bool TForm1::Save() {
  if (!document_.IndexFileName.empty()) return SaveTo(document_.IndexFileName);
  const auto output = AskOutput();
  return output && SaveTo(*output);
}

void TForm1::Button5Click() { Save(); }

// Save As: always a newly chosen file, which becomes the index file when written.
void TForm1::SaveAs1Click() {
  if (const auto output = AskOutput()) SaveTo(*output);
}

// The source: the index file (its page around the update block), else the template.
bool TForm1::SaveTo(const std::string& output) {
  const auto source = document_.IndexFileName.empty() ? templateWindow_->SelectedTemplatePath()
                                                      : document_.IndexFileName;
  TSaveProgressDialog progress(this, saveProgressDelayMs_);
  const auto outcome = SaveIndexTo(document_, settings_, source, output, &progress);
  ShowSaveOutcome(outcome, settings_.AllLinks ? TSaveReport::AllInOneBox : TSaveReport::EachInABox,
                  prompter_);
  ShowCaption();
  const auto home = QFile::encodeName(QDir::homePath()).toStdString();
  statusBar()->showMessage(
      QFile::decodeName(SaveStatusText(outcome, output, document_.Pages.Count(), home).c_str()));
  if (!outcome.saved) return false;
  pageModel_->ForgetTitles();  // the pages were read again
  SetModified(false);
  recentFiles_->Add(document_.IndexFileName);
  return true;
}

void TForm1::OpenRecent(const std::string& path) {
  if (MayDropDocument()) OpenFile(path);
}

// The codec is reset before it is given the new comments, so none of an earlier document's count.
// The modified mark is cleared last, because unchecking the box may have set it.
void TForm1::ShowOpenedDocument() {
  // The rest of the New inside Open (the core ran the document's part); it asks
  // for no template and, as every New, leaves SilentNew false.
  ShowNewDocument();
  SilentNew = false;
  for (const auto& comment : document_.Pages.Comments) codec_.Notice(comment);
  SetModified(false);
}

void TForm1::Button9Click() {
  if (!prompter_.Question(kResetQuestion)) return;
  document_.IndexFileName.clear();
  ShowCaption();
  ShowTemplateWindow();
}

void TForm1::Button12Click() {
  TAboutBox box(this);
  box.exec();
}

// close() sends a close event, so EXIT asks about unsaved work just as the window's own close
// button does.
void TForm1::EXIT1Click() { close(); }

}  // namespace vestrel
