/*
 * Builds the window by hand and keeps three things in step: the document, the model that shows its
 * page list, and the check box and comment field of the selected page. Edits arrive as slots that
 * change the document through the model or its setters and then call SetModified, which also
 * refreshes the title. Two flags, changingList_ and showingEntry_, are raised while the program
 * itself moves the selection or fills the field, so that the resulting signals are not taken for
 * user input. New, Open, a recent file and closing the window first go through MayDropDocument.
 */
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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include "DocumentCaption.h"
#include "FolderChain.h"
#include "IndexReader.h"
#include "IndexWriter.h"
#include "KeyboardMenus.h"
#include "NamedWidget.h"
#include "PageListModel.h"
#include "Messages.h"
#include "Prompter.h"
#include "RememberedSettings.h"
#include "SaveProgressDialog.h"
#include "Unit22.h"
#include "Unit4.h"
#include "UnsavedWork.h"

namespace {

constexpr int kBottomStripHeight = 193;
constexpr int kRightColumnWidth = 54;
const QString kLastFolderKey = QStringLiteral("lastFolder");

// A column of controls placed top to bottom, without gaps.
QWidget* Column(QWidget* parent, int width) {
  auto* column = new QWidget(parent);
  column->setFixedWidth(width);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return column;
}

// The file dialog of Open and of a Save that has no index file yet: HTML pages.
TFileDialogRequest IndexFileDialogRequest(bool forSaving) {
  TFileDialogRequest request;
  request.defaultExtension = "html";
  request.filters = {{"*.html *.htm", {"*.html", "*.htm"}}};
  request.forSaving = forSaving;
  return request;
}

}  // namespace

namespace vestrel {

// The order of the steps matters: the model exists before the list view takes it, the bottom strip
// makes addAll_ before CreateMenus uses it, and the strip's selector and lists exist before the
// folder chain is given them.
TForm1::TForm1(const TFilePlaces& places, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), places_(places), prompter_(prompter) {
  Named(this, "TForm1");
  setWindowTitle(QStringLiteral("Vestrel"));
  QFont small = QApplication::font();
  small.setPixelSize(11);
  setFont(small);
  resize(557, 368);

  pageModel_ = new TPageListModel(document_.Pages, this);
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
                                   listArea_->minimumSizeHint().width() + kRightColumnWidth),
                          kBottomStripHeight + std::max(rightColumn_->minimumSizeHint().height(),
                                                        listArea_->minimumSizeHint().height()));
  CreateMenus();
  chain_ = new TFolderChain(DriveComboBox1, DirectoryListBox1, FileListBox1, prompter_, this);
  // The folder of the last run, when it is still there.
  const QString lastFolder = RememberedValue(kLastFolderKey);
  // The empty test is needed on its own: QDir of an empty string means the current folder, which
  // exists, so Enter would be called with an empty path.
  if (!lastFolder.isEmpty() && QDir(lastFolder).exists())
    chain_->Enter(QFile::encodeName(lastFolder).toStdString());
  RestoreGeometry(*this);
  templateWindow_ = new TForm22(places_, this);
}

TForm1::~TForm1() = default;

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
  ListBox1 = Named(new QListView(listArea_), "ListBox1");
  ListBox1->setAccessibleName(QStringLiteral("Pages in the index"));
  ListBox1->setAccessibleDescription(
      QStringLiteral("The pages that the index page describes, in their order"));
  ListBox1->setModel(pageModel_);
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Rows of one height: placing 10000 rows needs no measuring of each path.
  ListBox1->setUniformItemSizes(true);
  ListBox1->setTextElideMode(Qt::ElideLeft);
  layout->addWidget(ListBox1);

  auto* commentStrip = new QWidget(listArea_);
  commentStrip->setFixedHeight(25);
  auto* commentLayout = new QHBoxLayout(commentStrip);
  commentLayout->setContentsMargins(2, 0, 0, 0);
  Comment = Named(new QLabel(QStringLiteral("Comment"), commentStrip), "Comment");
  Edit2 = Named(new QLineEdit(commentStrip), "Edit2");
  Comment->setBuddy(Edit2);
  Edit2->setAccessibleName(Comment->text());
  Edit2->setAccessibleDescription(
      QStringLiteral("The comment of the selected page, shown in the index's list of entries"));
  Edit2->hide();
  commentLayout->addWidget(Comment);
  commentLayout->addWidget(Edit2, 1);
  layout->addWidget(commentStrip);

  // setModel gives the view a new selection model, so this connection has to come after it.
  connect(ListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TForm1::ListBox1Click);
  ListBox1->installEventFilter(this);
  Edit2->installEventFilter(this);
  // A comment being changed, by typing or otherwise (a paste, a drop, an assistive
  // tool setting the text), is a change before it is stored.
  connect(Edit2, &QLineEdit::textChanged, this, [this] {
    if (!showingEntry_) SetModified(true);
  });
}

void TForm1::CreateRightColumn(QWidget* parent) {
  rightColumn_ = Column(parent, kRightColumnWidth);
  AddButton(rightColumn_, "Button4", QStringLiteral("Up"), &TForm1::Button4Click);
  AddButton(rightColumn_, "Button8", QStringLiteral("Sort"), &TForm1::Button8Click);
  AddButton(rightColumn_, "Button3", QStringLiteral("Down"), &TForm1::Button3Click);
  CheckBox1 = Named(new QCheckBox(QStringLiteral("Index"), rightColumn_), "CheckBox1");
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
  // One action serves both the pop-up and the Edit menu. Two actions with the same keys would be
  // ambiguous, and Qt would then trigger neither.
  addAll_ = Named(new QAction(QStringLiteral("Add all"), FileListBox1), "Addall1");
  auto* addAll = addAll_;
  // Also in the Edit menu, with a short cut: not only a right-click away.
  addAll->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
  connect(addAll, &QAction::triggered, this, &TForm1::Addall1Click);
  FileListBox1->addAction(addAll);
  strip->addWidget(FileListBox1);

  auto* buttons = Column(bottomStrip_, 137);
  AddButton(buttons, "Button1", QStringLiteral("Add"), &TForm1::Button1Click);
  AddButton(buttons, "Button2", QStringLiteral("Remove"), &TForm1::Button2Click);
  AddButton(buttons, "Button9", QStringLiteral("Reset to template"), &TForm1::Button9Click);
  AddButton(buttons, "Button7", QStringLiteral("New"), &TForm1::Button7Click);
  AddButton(buttons, "Button6", QStringLiteral("Open"), &TForm1::Button6Click);
  AddButton(buttons, "Button5", QStringLiteral("Save"), &TForm1::Button5Click);
  static_cast<QVBoxLayout*>(buttons->layout())->addStretch();
  AddButton(buttons, "Button12", QStringLiteral("About"), &TForm1::Button12Click, 17);
  strip->addWidget(buttons);
  strip->addStretch();
}

void TForm1::CreateMenus() {
  // Menu commands leave the focus where it is: a comment being typed is not stored.
  const auto add = [this](QWidget* menu, const char* name, const QString& caption,
                          void (TForm1::*handler)()) {
    auto* action = Named(new QAction(caption, menu), name);
    connect(action, &QAction::triggered, this, handler);
    menu->addAction(action);
  };
  auto* file = Named(menuBar()->addMenu(QStringLiteral("&File")), "File1");
  add(file, "New1", QStringLiteral("&New"), &TForm1::Button7Click);
  add(file, "Open1", QStringLiteral("&Open"), &TForm1::Button6Click);
  recentFiles_ = new TRecentFiles(file, [this](const std::string& path) { OpenRecent(path); });
  add(file, "Save1", QStringLiteral("&Save"), &TForm1::Button5Click);
  add(file, "SaveAs1", QStringLiteral("Save &As..."), &TForm1::SaveAs1Click);
  // The helper returns nothing, so the new action is fetched as the menu's last one; this line
  // must stay directly after the Save As entry.
  file->actions().constLast()->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  add(file, "Resettotemplate1", QStringLiteral("Reset to template"), &TForm1::Button9Click);
  add(file, "EXIT1", QStringLiteral("EXIT"), &TForm1::EXIT1Click);
  auto* edit = Named(menuBar()->addMenu(QStringLiteral("&Edit")), "Edit1");
  add(edit, "Add1", QStringLiteral("&Add"), &TForm1::Button1Click);
  edit->addAction(addAll_);
  add(edit, "Remove1", QStringLiteral("&Remove"), &TForm1::Button2Click);
  add(edit, "Up1", QStringLiteral("&Up"), &TForm1::Button4Click);
  add(edit, "Down1", QStringLiteral("&Down"), &TForm1::Button3Click);
  add(edit, "Sort1", QStringLiteral("&Sort"), &TForm1::Button8Click);
  add(menuBar(), "About1", QStringLiteral("About"), &TForm1::Button12Click);
}

// For an area of 557 by 340, top is 340 - 193 = 147: the strip starts at y 147, the column at x
// 503, and the list gets 503 by 147. The zero limits keep the upper height and the list's width
// from going negative in a smaller area.
void TForm1::ArrangeAreas() {
  const QSize area = centralWidget()->size();
  const int top = std::max(0, area.height() - kBottomStripHeight);
  bottomStrip_->setGeometry(0, area.height() - kBottomStripHeight, area.width(),
                            kBottomStripHeight);
  rightColumn_->setGeometry(area.width() - kRightColumnWidth, 0, kRightColumnWidth, top);
  listArea_->setGeometry(0, 0, std::max(0, area.width() - kRightColumnWidth), top);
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

void TForm1::SetModified(bool modified) {
  modified_ = modified;
  ShowCaption();
}

void TForm1::ShowCaption() {
  setWindowTitle(DocumentCaption(QStringLiteral("Vestrel"), document_.IndexFileName, modified_));
}

// The pending comment must reach the document before Save writes it, because a menu command leaves
// the focus in the field and no FocusOut has stored the text.
bool TForm1::MayDropDocument() {
  return MayDropWork(modified_, prompter_, [this] {
    ListBox1Exit();  // a comment being typed is saved with the rest
    return Save();
  });
}

// A refused close stores nothing; the geometry and the folder are remembered only once the window
// really closes.
void TForm1::closeEvent(QCloseEvent* event) {
  if (!MayDropDocument()) {
    event->ignore();
    return;
  }
  StoreGeometry(*this);
  Remember(kLastFolderKey, QFile::decodeName(chain_->Folder().c_str()));
  event->accept();
}

// Qt sends this event each time the window is shown, so shown_ limits the start-up work to the
// first time. It is set before FormShow, so a show event nested in that work cannot start it
// again.
void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  KeepOnScreen(*this);  // again: only now is the frame around the window known
  FormShow();
}

// While SilentNew is still true, this New asks for no template and clears the flag, so the next
// New does ask.
void TForm1::FormShow() {
  Button7Click();
  ShowSettingsRead(ReadSearchSettings(settings_, SetfindFile(places_)), prompter_);
}

// The binding of the page list.

void TForm1::SelectRow(int row) {
  // The rollback restores the earlier value, not false, so this can be nested in callers that
  // already raised the flag. While it is true, ListBox1Click ignores the selection signals made
  // here.
  const QScopedValueRollback changing(changingList_, true);
  if (row < 0) {
    ListBox1->clearSelection();
  } else {
    const auto index = pageModel_->index(row);
    ListBox1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    ListBox1->scrollTo(index);
  }
}

// Selected must be set before this runs. setChecked can fire CheckBox1Click, which finds the
// stored flag already equal and just shows or hides the field. setText can fire textChanged, which
// showingEntry_ keeps from marking the document modified.
void TForm1::ShowSelectedEntry() {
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
  const auto rows = ListBox1->selectionModel()->selectedRows();
  // An empty selection leaves Selected as it was, so the commands keep working on the last chosen
  // page.
  if (rows.isEmpty()) return;
  document_.Pages.Selected = rows.constFirst().row();
  ShowSelectedEntry();
}

void TForm1::ListBox1KeyPress() { ShowSelectedEntry(); }

// Runs for user clicks and for setChecked calls alike, so it marks the document modified only when
// the stored flag differs. With no page selected it still sets the field's visibility.
void TForm1::CheckBox1Click() {
  const bool on = CheckBox1->isChecked();
  const int at = document_.Pages.Selected;
  if (at >= 0 && document_.Pages.IndexFlag(at) != on) {
    document_.Pages.SetIndexFlag(at, on);
    SetModified(true);
  }
  Edit2->setVisible(on);
}

// Stores the field's text in the selected page, but only while the box is on, since a hidden field
// may hold old text. The encoded bytes are compared first, so leaving an unchanged comment does
// not count as a change.
void TForm1::ListBox1Exit() {
  const int at = document_.Pages.Selected;
  if (at < 0 || !CheckBox1->isChecked()) return;
  auto comment = codec_.Encode(Edit2->text());
  if (comment == document_.Pages.Comments[static_cast<std::size_t>(at)]) return;
  document_.Pages.SetComment(at, std::move(comment));
  SetModified(true);
}

// If 5 paths meet room for 2, refused is 3: the selection follows the list and the message appears
// three times. If all are refused, the controls and the modified mark stay as they were.
void TForm1::AddFiles(const std::vector<std::string>& paths) {
  const QScopedValueRollback changing(changingList_, true);
  const int refused = pageModel_->AddPages(paths);
  if (refused < static_cast<int>(paths.size())) {
    SetModified(true);
    SelectRow(document_.Pages.Selected);
    const QScopedValueRollback showing(showingEntry_, true);
    CheckBox1->setChecked(false);
    Edit2->clear();
    // The box is off by now, so if this takes the focus from the comment field, ListBox1Exit
    // returns early and does not store the cleared text.
    ListBox1->setFocus();
  }
  for (int i = 0; i < refused; ++i) prompter_.ErrorOk("Maximum files");
}

void TForm1::Button1Click() {
  if (const auto file = chain_->SelectedFile()) AddFiles({*file});
}

void TForm1::Addall1Click() {
  const auto files = chain_->AllFiles();
  if (files.empty()) return;
  chain_->SelectLastFile();
  AddFiles(files);
}

// The flag has to be up before the model is called. During a removal the view moves its selection
// before the row goes; without the flag ListBox1Click would copy that move into Selected, and a
// different page would be removed.
void TForm1::ChangeSelectedPage(bool (TPageListModel::*change)()) {
  const QScopedValueRollback changing(changingList_, true);
  if (!(pageModel_->*change)()) return;
  FollowSelection();
  SetModified(true);
}

void TForm1::Button2Click() { ChangeSelectedPage(&TPageListModel::RemovePage); }

void TForm1::Button4Click() { ChangeSelectedPage(&TPageListModel::MovePageUp); }

void TForm1::Button3Click() { ChangeSelectedPage(&TPageListModel::MovePageDown); }

void TForm1::Button8Click() {
  if (!prompter_.Question("Will be delete all coments and checked \"index\"\n Sort ?")) return;
  const QScopedValueRollback changing(changingList_, true);
  pageModel_->SortPages();
  SelectRow(document_.Pages.Selected);
  CheckBox1->setChecked(false);
  // Hidden explicitly, because setChecked emits no signal when the box was already off.
  Edit2->hide();
  // A list with pages counts as modified even when sorting leaves the order the same.
  if (pageModel_->rowCount() > 0) SetModified(true);
}

// Document commands.

void TForm1::ShowNewDocument() {
  // Callers replace the document first, because unchecking the box runs CheckBox1Click on whatever
  // page is selected at that moment.
  codec_.Reset();
  CheckBox1->setChecked(false);
  Edit2->hide();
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

void TForm1::Button6Click() {
  if (!MayDropDocument()) return;
  std::optional<std::string> path;
  {
    // The guard covers just the file dialog; ReadIndex raises the flag again for its own work.
    const QScopedValueRollback changing(changingList_, true);
    path = prompter_.AskFile(IndexFileDialogRequest(false));
  }
  if (path) ReadIndex(*path, true);  // cancelled: the document is as it was
}

// Asks nothing about unsaved work, so a caller with changes to keep has to ask first, as
// OpenRecent does.
bool TForm1::OpenFile(const std::string& path) { return ReadIndex(path, false); }

// Reading happens inside Replace, so the view resets once, around the whole read. After a failure,
// Open keeps the pages read so far, while OpenFile falls back to an empty document. The failure
// message waits until the reset has ended, and only a file read without failure joins the recent
// files.
bool TForm1::ReadIndex(const std::string& path, bool keepWhatWasRead) {
  std::optional<TSaveMessage> failure;
  {
    const QScopedValueRollback changing(changingList_, true);
    pageModel_->Replace([&] {
      failure = ReadIndexFile(document_, path);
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
  return true;
}

// The output: the index file, or a file chosen now (cancelled: nothing happens).
bool TForm1::Save() {
  // Cancelling the choice gives false just as a failed write does, so MayDropDocument can tell
  // that the work was not saved.
  if (!document_.IndexFileName.empty()) return SaveTo(document_.IndexFileName);
  const auto output = AskFileToSave(prompter_, IndexFileDialogRequest(true));
  return output && SaveTo(*output);
}

void TForm1::Button5Click() { Save(); }

// Save As: always a newly chosen file, which becomes the index file when written.
void TForm1::SaveAs1Click() {
  if (const auto output = AskFileToSave(prompter_, IndexFileDialogRequest(true))) SaveTo(*output);
}

// The source: the index file (its page around the update block), else the template.
bool TForm1::SaveTo(const std::string& output) {
  // Saving a document opened from a.html as b.html reads the surrounding page from a.html and
  // writes to b.html.
  const auto source = document_.IndexFileName.empty() ? templateWindow_->SelectedTemplatePath()
                                                      : document_.IndexFileName;
  TSaveProgressDialog progress(this, saveProgressDelayMs_);
  const auto outcome = SaveIndexTo(document_, settings_, source, output, &progress);
  ShowSaveOutcome(outcome, settings_.AllLinks ? TSaveReport::AllInOneBox : TSaveReport::EachInABox,
                  prompter_);
  // Refreshed before the outcome is tested, so the title shows the document's file name as the
  // save left it, whether or not it succeeded.
  ShowCaption();
  if (!outcome.saved) return false;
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
  if (!prompter_.Question("Reset to template ?")) return;
  // Without a file name the next Save asks for an output and takes its page from the selected
  // template. The pages, comments and modified mark stay as they are.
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
